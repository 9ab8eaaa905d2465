// The status window's popup menu popFunktioner: its items, their commands and the visibility and captions
// computed as a menu opens.

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolButton>

#include "app/Hjaelp.h"
#include "app/Koersel.h"
#include "app/TilslutPort.h"
#include "gui/TfrmKM.h"
#include "platform/qt/QtText.h"

namespace km::gui {

namespace {

using platform::Q;

// The items that run one of the program's commands.
struct KommandoPunkt {
    const char* navn;
    Kommando kommando;
};
// Each navn must equal an object name that LavMenu gives an item: LavMenu and AktiverKommandoer
// look the items up by it and use the result without a null check. A new row therefore needs its
// Punkt call too.
constexpr KommandoPunkt kKommandoPunkter[] = {
    {"popPrissammenligning", Kommando::Prissammenligning},
    {"popMaaned", Kommando::Maanedsoversigt},
    {"popOversigt", Kommando::Opkaldsoversigt},
    {"mnuForbindelser1", Kommando::Forbindelser},
    {"popBrugere", Kommando::Brugere},
    {"popIndstil", Kommando::Indstillinger},
    {"popPraesentation", Kommando::Praesentation},
};

// A caption that shows "&" as itself.
QString MenuTekst(const std::string& s) {
    // A single "&" in a menu text marks the next letter as the mnemonic and is not drawn, so "A &
    // B" has to become "A && B" to show as written.
    return Q(s).replace(u'&', QStringLiteral("&&"));
}

} // namespace

// The object name is what the rest of the class finds the item by, so changing one here means
// changing its lookups.
QAction* TfrmKM::Punkt(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    if (!shortcut.isEmpty()) {
        addAction(a); // the shortcut works while the strip has the focus
    }
    return a;
}

QAction* TfrmKM::Skille(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Runs once, from the constructor, before the tray icon is handed popFunktioner_. Items whose text
// or visibility depends on the connections window start hidden and are filled in as their menu
// opens.
void TfrmKM::LavMenu() {
    popFunktioner_ = new QMenu(this);
    popFunktioner_->setObjectName(QStringLiteral("popFunktioner"));
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "pop" + std::to_string(n);
        // The digit keys have consecutive codes, so n = 3 gives Ctrl+3.
        QAction* a = Punkt(popFunktioner_, name.c_str(), QString(),
                           QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + n)));
        a->setProperty("tag", n);
        a->setVisible(false);
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, n] { KoerProgram(n); });
    }
    Skille(popFunktioner_, "N1")->setVisible(false);

    forbindelse1_ = popFunktioner_->addMenu(tr("&Kald op"));
    forbindelse1_->setObjectName(QStringLiteral("Forbindelse1Menu"));
    forbindelse1_->menuAction()->setObjectName(QStringLiteral("Forbindelse1"));
    forbindelse1_->menuAction()->setEnabled(false);
    for (int n = 1; n <= kKaldOpPunkter; ++n) {
        const std::string name = "popF" + std::to_string(n);
        // The number in the name is the position in the list: KaldOpPopup fills popF1 from its
        // first caption, and VaelgKaldOp(n) reads popFn back.
        QAction* a = Punkt(forbindelse1_, name.c_str(), QString(),
                           n == 9 ? QKeySequence(Qt::CTRL | Qt::Key_T) : QKeySequence());
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, n] { VaelgKaldOp(n); });
    }
    connect(forbindelse1_, &QMenu::aboutToShow, this, &TfrmKM::KaldOpPopup);

    // This separator and popAfbryd below it are shown and hidden by SaetOpkaldsknapper, together
    // with the strip's own hang-up button.
    Skille(popFunktioner_, "N6")->setVisible(false);
    QAction* afbryd = Punkt(popFunktioner_, "popAfbryd", tr("&Læg på"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    afbryd->setVisible(false);
    connect(afbryd, &QAction::triggered, this, [this] {
        // The port is asked for at each click and not kept, since the connections window can come
        // and go while the menu lives on.
        if (TilslutPort* t = Tilslut()) {
            t->Afbryd();
        }
    });
    Skille(popFunktioner_, "N7");
    Punkt(popFunktioner_, "popPrissammenligning", tr("&Prissammenligning..."), QKeySequence(Qt::Key_F8));
    Punkt(popFunktioner_, "popMaaned", tr("M&ånedsoversigt"), QKeySequence(Qt::Key_F9));
    Punkt(popFunktioner_, "popOversigt", tr("&Opkaldsoversigt"), QKeySequence(Qt::Key_F11));
    Punkt(popFunktioner_, "mnuForbindelser1", tr("&Forbindelser"), QKeySequence(Qt::Key_F12));
    Skille(popFunktioner_, "N2");
    Punkt(popFunktioner_, "popBrugere", tr("&Brugere..."));
    Punkt(popFunktioner_, "popIndstil", tr("&Indstillinger..."),
          QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_I));
    Skille(popFunktioner_, "N4");
    QAction* hjaelp = Punkt(popFunktioner_, "mnuHjaelp", tr("&Hjælp"), QKeySequence(Qt::Key_F1));
    connect(hjaelp, &QAction::triggered, this, &TfrmKM::Hjaelp);
    Punkt(popFunktioner_, "popPraesentation", tr("Præsentation"));
    Skille(popFunktioner_, "N3");
    QAction* minimer =
        Punkt(popFunktioner_, "mnuMinimer", tr("&Minimer"), QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(minimer, &QAction::triggered, this, &TfrmKM::Minimer);
    Skille(popFunktioner_, "N5");
    QAction* afslut = Punkt(popFunktioner_, "mnuAfslut", tr("&Afslut"));
    connect(afslut, &QAction::triggered, this, &QWidget::close);

    for (const KommandoPunkt& k : kKommandoPunkter) {
        QAction* a = popFunktioner_->findChild<QAction*>(QString::fromLatin1(k.navn));
        connect(a, &QAction::triggered, this,
                [this, kommando = k.kommando] { ctx_.koersel.KoerKommando(kommando); });
    }
    connect(popFunktioner_, &QMenu::aboutToShow, this, &TfrmKM::PopFunktionerPopup);
    // Last, because it looks up the items by name and all of them must exist by then.
    AktiverKommandoer();
}

// Runs again whenever the connections window comes or goes, and when the program reports that its
// commands changed. It sets only whether items are enabled; their visibility is decided elsewhere.
void TfrmKM::AktiverKommandoer() {
    const bool harTilslut = Tilslut() != nullptr;
    for (int n = 1; n <= 6; ++n) {
        popFunktioner_->findChild<QAction*>(QStringLiteral("pop%1").arg(n))->setEnabled(harTilslut);
    }
    forbindelse1_->menuAction()->setEnabled(harTilslut);
    popFunktioner_->findChild<QAction*>(QStringLiteral("popAfbryd"))->setEnabled(harTilslut);
    popFunktioner_->findChild<QAction*>(QStringLiteral("mnuHjaelp"))
        ->setEnabled(HjaelpFindes(ctx_.values.Programmappe));
    for (const KommandoPunkt& k : kKommandoPunkter) {
        popFunktioner_->findChild<QAction*>(QString::fromLatin1(k.navn))
            ->setEnabled(ctx_.koersel.KommandoAktiv(k.kommando));
    }
}

void TfrmKM::PopFunktionerPopup() {
    std::array<ProgramPunkt, 6> programmer{};
    // With no connections window the six entries stay empty and the selection stays -1.
    int valgt = -1;
    if (const TilslutPort* t = Tilslut()) {
        programmer = t->Programmer();
        valgt = t->ValgtIndeks();
    }
    const FunktionsMenu m = PopFunktionerVed(programmer, valgt);
    popFunktioner_->findChild<QAction*>(QStringLiteral("N1"))->setVisible(m.N1);
    for (int n = 1; n <= 6; ++n) {
        QAction* a = popFunktioner_->findChild<QAction*>(QStringLiteral("pop%1").arg(n));
        // Items count from 1 and the arrays from 0: pop1 takes element 0, pop6 element 5.
        a->setVisible(m.pop[static_cast<std::size_t>(n - 1)]);
        a->setText(Q(m.caption[static_cast<std::size_t>(n - 1)]));
    }
}

void TfrmKM::KaldOpPopup() {
    const TilslutPort* t = Tilslut();
    if (t == nullptr) {
        return;
    }
    // Needs at most kKaldOpPunkter captions, as LavMenu made only that many items to find.
    const auto captions = KaldOpPunkter(t->ListeTekster());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        QAction* a = forbindelse1_->findChild<QAction*>(QStringLiteral("popF%1").arg(i + 1));
        a->setText(MenuTekst(captions[i]));
        // The caption is kept without the doubled "&", so VaelgKaldOp can look it up in the list
        // again.
        a->setData(Q(captions[i]));
        a->setVisible(true);
    }
}

void TfrmKM::VaelgKaldOp(int n) {
    TilslutPort* t = Tilslut();
    if (t == nullptr) {
        return;
    }
    const QAction* a = forbindelse1_->findChild<QAction*>(QStringLiteral("popF%1").arg(n));
    // The entry is found by its text, not by n: if the list was reordered after the menu was
    // filled, the entry the user read is still the one dialled.
    const int emne = KaldOpEmne(t->ListeTekster(), a->data().toString().toStdString());
    if (emne < 0) {
        return; // a left-over item that names no entry any more
    }
    // KaldOp takes no argument, so the entry has to be selected first.
    t->VaelgEmne(emne);
    t->KaldOp();
}

void TfrmKM::KoerProgram(int n) {
    if (TilslutPort* t = Tilslut()) {
        t->KoerProgram(n);
    }
}

void TfrmKM::AabnMenuVedKnap() {
    // The button's position is relative to panKnapper_, so the panel's x is added to reach the
    // strip's coordinates: at 96 dpi the menu opens at (146, 17).
    const QPoint hjoerne(panKnapper_->x() + btnTilForm_->x(), btnTilForm_->y() + btnTilForm_->height());
    popFunktioner_->popup(mapToGlobal(hjoerne));
}

void TfrmKM::Hjaelp() {
    ctx_.shell.ShowHelp(HjaelpFil(ctx_.values.Programmappe));
}

void TfrmKM::contextMenuEvent(QContextMenuEvent* e) {
    // popup returns at once; aboutToShow then runs PopFunktionerPopup, so the program items are
    // brought up to date here as well.
    popFunktioner_->popup(e->globalPos());
}

} // namespace km::gui
