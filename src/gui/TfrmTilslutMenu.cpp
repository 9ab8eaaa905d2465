// The menus of the connections window, its tool bar and the enabling computed as a menu opens.

#include <optional>
#include <string_view>
#include <utility>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "app/Adgang.h"
#include "app/Koersel.h"
#include "gui/KmBilleder.h"
#include "gui/TfrmKM.h"
#include "gui/TfrmTilslut.h"
#include "platform/qt/QtText.h"

namespace km::gui {

namespace {

using platform::Q;

// The items that run one of the program's commands.
std::optional<Kommando> KommandoAf(std::string_view item) {
    // The one link between item names and the program's commands. Names are compared by content
    // and must match exactly. An item missing here is disabled where HarKommando decides, and
    // KoerKommando ignores it, so a new command item needs a row here as well as in LavMenu and in
    // the enabling code.
    static constexpr std::pair<std::string_view, Kommando> kPunkter[] = {
        {"mnuTakst", Kommando::Takst},
        {"mnuNulstil", Kommando::NulstilForbrug},
        {"mnuPrissammenligning", Kommando::Prissammenligning},
        {"mnuMaaned", Kommando::Maanedsoversigt},
        {"mnuOversigt", Kommando::Opkaldsoversigt},
        {"mnuImport", Kommando::Import},
        {"mnuOpdater", Kommando::OpdaterDataformat},
        {"mnuSikkerhedskopi", Kommando::Sikkerhedskopi},
        {"mnuBrugere", Kommando::Brugere},
        {"mnuIndstillinger", Kommando::Indstillinger},
    };
    for (const auto& [navn, k] : kPunkter) {
        if (navn == item) {
            return k;
        }
    }
    return std::nullopt;
}

} // namespace

// The menu owns the action. The object name is the key by which A() finds it again, so it must be
// unique in the window: findChild returns a single match, and a duplicate could be the wrong one.
// An empty shortcut is left unset.
QAction* TfrmTilslut::Punkt(QMenu* menu, const char* name, const QString& caption,
                            const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
    }
    return a;
}

// The order matters. The main menus come first because the pop-up and the tool bar fetch their
// actions with A(), which gives null for an item not yet made. OpdaterMenuer comes last because it
// touches items in all of them.
void TfrmTilslut::LavMenu() {
    QMenuBar* bar = menuBar();
    mnuForbindelse_ = bar->addMenu(tr("&Forbindelse"));
    mnuForbindelse_->setObjectName(QStringLiteral("mnuForbindelse"));
    connect(Punkt(mnuForbindelse_, "mnuKaldOp", tr("&Kald op"), QKeySequence(Qt::CTRL | Qt::Key_T)),
            &QAction::triggered, this, [this] { model_->KaldOpOgLuk(); });
    connect(Punkt(mnuForbindelse_, "mnuNy", tr("&Ny"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { model_->OpretForbindelse(); });
    connect(
        Punkt(mnuForbindelse_, "mnuGem", tr("&Gem adgangsoplysninger"), QKeySequence(Qt::CTRL | Qt::Key_S)),
        &QAction::triggered, this, [this] { model_->GemAdgangsoplysninger(); });
    connect(Punkt(mnuForbindelse_, "mnuSlet", tr("&Slet")), &QAction::triggered, this,
            [this] { model_->SletForbindelse(); });
    mnuForbindelse_->addSeparator();
    connect(Punkt(mnuForbindelse_, "mnuTakst", tr("&Takst og programmer...")), &QAction::triggered, this,
            [this] {
                // The access check sits in the action itself, so the pop-up's popTakst and the
                // button btnTakst, which both trigger this action, pass through it too.
                if (ctx_.koersel.HarAdgang(retTakstWizard)) {
                    KoerKommando("mnuTakst");
                }
            });
    connect(Punkt(mnuForbindelse_, "mnuNulstil", tr("N&ulstil forbrug")), &QAction::triggered, this,
            [this] { model_->NulstilForbrug(); });
    connect(
        Punkt(mnuForbindelse_, "mnuEgenskaber", tr("&Egenskaber"), QKeySequence(Qt::ALT | Qt::Key_Return)),
        &QAction::triggered, this, [this] { model_->RedigerForbindelse(); });
    mnuForbindelse_->addSeparator();
    connect(Punkt(mnuForbindelse_, "mnuLuk", tr("Luk"), QKeySequence(Qt::Key_Escape)), &QAction::triggered,
            this, &QWidget::close);
    // Closes the status window, where mnuLuk above closes only this one.
    connect(Punkt(mnuForbindelse_, "mnuAfslut", tr("&Afslut")), &QAction::triggered, this,
            [this] { ctx_.frmKM.close(); });
    // Recomputed just before the menu opens, so it shows the present selection and command state
    // even if no change was announced.
    connect(mnuForbindelse_, &QMenu::aboutToShow, this, &TfrmTilslut::ForbindelseMenuPopup);

    QMenu* vis = bar->addMenu(tr("&Vis"));
    vis->setObjectName(QStringLiteral("mnuVis"));
    QAction* adgangsopl = Punkt(vis, "mnuAdgangsopl", tr("&Adgangsoplysninger"));
    adgangsopl->setCheckable(true);
    // Matches the initial value of adgangsoplVist_; LavKontroller then sets the real state through
    // VisAdgangsopl.
    adgangsopl->setChecked(true);
    // triggered comes from the user's choice and carries the new check state, while a setChecked
    // from VisAdgangsopl does not emit it, so the two do not call each other in a circle.
    connect(adgangsopl, &QAction::triggered, this, [this](bool vist) { VisAdgangsopl(vist); });
    connect(Punkt(vis, "mnuOpstil", tr("Opstil i&koner på række")), &QAction::triggered, this,
            [this] { lwForbindelser_->doItemsLayout(); });

    mnuFunktioner_ = bar->addMenu(tr("F&unktioner"));
    mnuFunktioner_->setObjectName(QStringLiteral("mnuFunktioner"));
    // Six fixed places for programs, made empty and hidden. FunktionerMenuPopup gives them
    // captions and shows those in use. The digit keys follow one another, so n = 3 gives Key_3 and
    // the shortcut Ctrl+3.
    for (int n = 1; n <= 6; ++n) {
        const QByteArray name = "mnuProgram" + QByteArray::number(n);
        QAction* a = Punkt(mnuFunktioner_, name.constData(), QString(),
                           QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + n)));
        a->setVisible(false);
        // n is captured by value, since the loop variable is gone when the item is chosen.
        connect(a, &QAction::triggered, this, [this, n] { model_->KoerProgram(n); });
    }
    QAction* skille = mnuFunktioner_->addSeparator();
    skille->setObjectName(QStringLiteral("mnuSkille"));
    skille->setVisible(false);
    struct Punktdef {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    // QT_TR_NOOP only marks the captions for translation; the tr() in the loop below fetches the
    // translated text. An empty shortcut makes Punkt set none.
    const Punktdef kommandoer[] = {
        {"mnuPrissammenligning", QT_TR_NOOP("&Prissammenligning..."), QKeySequence(Qt::Key_F8)},
        {"mnuMaaned", QT_TR_NOOP("&Månedsoversigt"), QKeySequence(Qt::Key_F9)},
        {"mnuOversigt", QT_TR_NOOP("&Opkaldsoversigt"), QKeySequence(Qt::Key_F11)},
        {"mnuImport", QT_TR_NOOP("Import &af .log-filer..."), {}},
        {"mnuOpdater", QT_TR_NOOP("Opdater dataformat..."), {}},
        {"mnuSikkerhedskopi", QT_TR_NOOP("&Sikkerhedskopi..."), {}},
        {"mnuBrugere", QT_TR_NOOP("&Brugere..."), {}},
        {"mnuIndstillinger", QT_TR_NOOP("&Indstillinger..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
    };
    for (const Punktdef& k : kommandoer) {
        QAction* a = Punkt(mnuFunktioner_, k.name, tr(k.caption), k.shortcut);
        // The array ends with this method, but the captured pointer refers to a string literal,
        // which lasts as long as the program.
        connect(a, &QAction::triggered, this, [this, item = k.name] { KoerKommando(item); });
    }
    connect(mnuFunktioner_, &QMenu::aboutToShow, this, &TfrmTilslut::FunktionerMenuPopup);

    QMenu* hjaelp = bar->addMenu(tr("&Hjælp"));
    hjaelp->setObjectName(QStringLiteral("mnuHjaelpMenu"));
    connect(Punkt(hjaelp, "mnuHjaelp", tr("&Hjælp"), QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            [this] { model_->Hjaelp(); });
    connect(Punkt(hjaelp, "mnuPraesentation", tr("&Præsentation")), &QAction::triggered, this,
            [this] { model_->Praesentation(); });
    connect(Punkt(hjaelp, "mnuOm", tr("&Om Kaldometer")), &QAction::triggered, this, &TfrmTilslut::VisOm);

    popForbindelser_ = new QMenu(this);
    popForbindelser_->setObjectName(QStringLiteral("popForbindelser"));
    QAction* popKaldOp = Punkt(popForbindelser_, "popKaldOp", tr("&Kald op"));
    popForbindelser_->setDefaultAction(popKaldOp);
    // The pop-up's items hold no logic of their own but trigger the main menu's actions.
    // Triggering a disabled action does nothing, so the enabling done for the main menu also holds
    // here.
    connect(popKaldOp, &QAction::triggered, A("mnuKaldOp"), &QAction::trigger);
    connect(Punkt(popForbindelser_, "popSlet", tr("&Slet")), &QAction::triggered, A("mnuSlet"),
            &QAction::trigger);
    connect(Punkt(popForbindelser_, "popTakst", tr("&Takst og programmer...")), &QAction::triggered,
            A("mnuTakst"), &QAction::trigger);
    connect(Punkt(popForbindelser_, "popEgenskaber", tr("&Egenskaber")), &QAction::triggered,
            A("mnuEgenskaber"), &QAction::trigger);

    auto* tools = addToolBar(tr("Værktøjslinje"));
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    btnKaldOp_ = Knap("btnKaldOp", tr("Kald op"), A("mnuKaldOp"), SmaaBillede(2));
    // Knap copied the state of a menu item that is still enabled, but no connection has been
    // reported as chosen yet. From here SaetForbindelseValgt controls this button and btnTakst_.
    btnKaldOp_->setEnabled(false);
    btnTakst_ = Knap("btnTakst", tr("Takst og programmer"), A("mnuTakst"), SmaaBillede(11));
    btnTakst_->setEnabled(false);
    tools->addWidget(btnKaldOp_);
    tools->addWidget(btnTakst_);
    tools->addSeparator();
    // Pairs each button with the item it must follow. The name is kept because the loop looks the
    // action up again to connect its changes.
    const std::pair<const char*, QToolButton*> knapper[] = {
        {"mnuOversigt", Knap("btnOversigt", tr("Opkaldsoversigt"), A("mnuOversigt"), SmaaBillede(12))},
        {"mnuMaaned", Knap("btnMaaned", tr("Månedsforbrug"), A("mnuMaaned"), SmaaBillede(4))},
        {"mnuPrissammenligning",
         Knap("btnPrissammenligning", tr("Prissammenligning"), A("mnuPrissammenligning"), SmaaBillede(5))},
        {"mnuIndstillinger",
         Knap("btnIndstillinger", tr("Indstillinger"), A("mnuIndstillinger"), SmaaBillede(13))},
        {"mnuBrugere", Knap("btnBrugere", tr("Brugere"), A("mnuBrugere"), SmaaBillede(10))},
    };
    for (const auto& [item, knap] : knapper) {
        tools->addWidget(knap);
        // A button is as usable as its menu item.
        QAction* a = A(item);
        // changed is also emitted for a new caption or visibility, so the handler reads the
        // enabled state afresh. With the button as context, the connection ends when the button is
        // destroyed.
        connect(a, &QAction::changed, knap, [knap, a] { knap->setEnabled(a->isEnabled()); });
    }
    tools->addSeparator();
    // Needs no such connection, because the enabling code below leaves mnuAfslut alone.
    tools->addWidget(Knap("btnAfslut", tr("Afslut Kaldometer"), A("mnuAfslut"), SmaaBillede(14)));
    // Gives the new items their first state. It takes effect because LavKontroller set lavet_
    // before calling this method, and the connections above carry the result on to the buttons.
    OpdaterMenuer();
}

bool TfrmTilslut::HarKommando(const char* item) const {
    const std::optional<Kommando> k = KommandoAf(item);
    // An unknown name gives false, and the test of k comes first so that an empty optional is not
    // read.
    return k && ctx_.koersel.KommandoAktiv(*k);
}

void TfrmTilslut::KoerKommando(const char* item) {
    // An unknown name does nothing. Whether the command is enabled is not tested here; the items'
    // enabled state or the caller sees to that.
    if (const std::optional<Kommando> k = KommandoAf(item)) {
        ctx_.koersel.KoerKommando(*k);
    }
}

// The enabling that the menus compute as they open; also run after each change of the selection, so
// that the shortcuts of visible items work without opening the menu first.
void TfrmTilslut::OpdaterMenuer() {
    if (!lavet_) {
        return; // the menus are made with the controls
    }
    ForbindelseMenuPopup();
    FunktionerMenuPopup();
    const bool entry = PopupSynligVed(ValgtIndeks());
    // The pop-up's items are shown or hidden together, by the same test that ListePopup uses to
    // decide whether to open the menu.
    for (const char* name : {"popKaldOp", "popSlet", "popTakst", "popEgenskaber"}) {
        A(name)->setVisible(entry);
    }
    // Follows the command alone. The selection still counts, because choosing this item triggers
    // mnuTakst, which ForbindelseMenuPopup enables only when both agree.
    A("popTakst")->setEnabled(HarKommando("mnuTakst"));
}

void TfrmTilslut::ForbindelseMenuPopup() {
    // The selection decides what is possible for the chosen row. The two items tied to commands
    // also need the program's consent: with m.Takst true and the command inactive, mnuTakst stays
    // disabled. The other two rest on the selection alone.
    const ForbindelseMenuTilstand m = ForbindelseMenuVed(ValgtIndeks());
    A("mnuEgenskaber")->setEnabled(m.Egenskaber);
    A("mnuTakst")->setEnabled(m.Takst && HarKommando("mnuTakst"));
    A("mnuNulstil")->setEnabled(m.Nulstil && HarKommando("mnuNulstil"));
    A("mnuSlet")->setEnabled(m.Slet);
}

void TfrmTilslut::FunktionerMenuPopup() {
    const FunktionerMenuTilstand m =
        FunktionerMenuVed(model_ ? model_->Programmer() : std::array<ProgramSlot, 6>{}, ValgtIndeks());
    A("mnuSkille")->setVisible(m.Skille);
    for (int n = 1; n <= 6; ++n) {
        QAction* a = findChild<QAction*>(QStringLiteral("mnuProgram%1").arg(n));
        // Item names count from 1 and the arrays from 0, so mnuProgram3 reads element 2.
        a->setVisible(m.Program[static_cast<std::size_t>(n - 1)]);
        a->setText(Q(m.Caption[static_cast<std::size_t>(n - 1)]));
    }
    // These depend on the command alone. A changed state makes the action emit changed, which also
    // updates the tool bar buttons tied to four of them.
    for (const char* item : {"mnuPrissammenligning", "mnuMaaned", "mnuImport", "mnuOpdater",
                             "mnuSikkerhedskopi", "mnuOversigt", "mnuBrugere"}) {
        A(item)->setEnabled(HarKommando(item));
    }
    // Kept out of the loop because it needs a second condition, m.Indstillinger, besides the
    // command.
    A("mnuIndstillinger")->setEnabled(m.Indstillinger && HarKommando("mnuIndstillinger"));
}

void TfrmTilslut::ListePopup(const QPoint& pos) {
    // Brings the items up to date first, since the selection or the commands decide what the menu
    // may show.
    OpdaterMenuer();
    if (PopupSynligVed(ValgtIndeks())) {
        // The list reports the position in its viewport's coordinates, so the viewport must do the
        // mapping to the screen. popup() returns at once, and the choice arrives later through the
        // actions.
        popForbindelser_->popup(lwForbindelser_->viewport()->mapToGlobal(pos));
    }
}

} // namespace km::gui
