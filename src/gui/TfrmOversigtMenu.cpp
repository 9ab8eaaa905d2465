// The call overview's main menu, its context menu and the sort entries built at creation.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include "app/Hjaelp.h"
#include "app/Koersel.h"
#include "common/Shell.h"
#include "gui/DelteBogstaver.h"
#include "gui/TfrmOversigt.h"

namespace km::gui {

// Adds the item and gives it the object name by which A() and AnvendKommandoer find it later, so a
// name must be used once in this window. Without a shortcut argument the key sequence stays empty,
// and the loop at the end of LavMenu passes the item over.
QAction* TfrmOversigt::Punkt(QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    return a;
}

// Searches the whole tree of children, so items in submenus and in the context menu are found too.
// The result is null for an unknown name or before LavMenu has run, and the callers here that use
// it directly rely on neither happening.
QAction* TfrmOversigt::A(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

namespace {

// The caption with "&" before its first letter that no earlier item of the menu took, so that "Dato" and
// "Data" each have a letter of their own.
QString MedEgetBogstav(const QString& tekst, QString& brugte) {
    // With nothing taken, "Dato" gives "&Dato" and brugte becomes "d". "Data" then finds its D
    // taken and gives "D&ata", leaving "da". Lower case is used for the comparison, so D and d
    // count as the same letter.
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i].toLower();
        if (c.isLetter() && !brugte.contains(c)) {
            brugte += c;
            return tekst.left(i) + QLatin1Char('&') + tekst.mid(i);
        }
    }
    // Every letter was taken, or there was none: the caption goes without a mnemonic and brugte is
    // unchanged.
    return tekst;
}

} // namespace

// Called once for the menu bar and once for the context menu. Each gets its own exclusive group,
// since in a shared one checking a column in one menu would uncheck its twin in the other.
void TfrmOversigt::LavSorteringsmenu(QMenu* menu, const char* prefix, QActionGroup*& gruppe) {
    gruppe = new QActionGroup(this);
    gruppe->setExclusive(true);
    QString brugte;
    for (int k = 0; k < kOversigtKolonner; ++k) {
        // The column index is part of the name: prefix "mnuSorter" and column 2 give "mnuSorter2".
        const std::string name = prefix + std::to_string(k);
        const QString kolonne =
            MedEgetBogstav(QString::fromStdString(Overskrift(KolonneAf(k).kolonne)), brugte);
        QAction* a = Punkt(menu, name.c_str(), tr("efter %1").arg(kolonne));
        a->setCheckable(true);
        // Only the initial check mark, on the first column; nothing is sorted here.
        a->setChecked(k == 0);
        gruppe->addAction(a);
        // The triggered signal comes from activating the item, not from setChecked, so moving the
        // check mark in code does not start another sort.
        connect(a, &QAction::triggered, this, [this, k] { model_->Sorter(k); });
    }
}

// The tool buttons "btnMaaned" and "btnPrissammenligning" must already exist, because the last
// loop looks them up and uses them without a null check.
void TfrmOversigt::LavMenu() {
    DelteBogstaverSkifter(*menuBar()); // "&Filer" and "&Funktioner"
    menuFiler_ = menuBar()->addMenu(tr("&Filer"));
    menuFiler_->setObjectName(QStringLiteral("menuFiler"));
    connect(Punkt(menuFiler_, "mnuAabn", tr("Å&bn..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &TfrmOversigt::AabnFil);
    // Import and the data-format repair belong to windows of their own; they stay off until those exist.
    for (QAction* a : {Punkt(menuFiler_, "mnuImport", tr("Import &af .log-filer...")),
                       Punkt(menuFiler_, "mnuOpdaterDataformat", tr("Opdater dataformat..."))}) {
        a->setEnabled(false);
        // Disabling alone would not last once rights are applied to the menus; the property marks
        // the item as one to leave off.
        a->setProperty(kAltidFra, true);
    }
    QMenu* eksport = menuFiler_->addMenu(tr("&Eksporter poster"));
    eksport->setObjectName(QStringLiteral("mnuEksporter"));
    connect(Punkt(eksport, "mnuEksportKomma", tr("til &kommasepareret tekstfil...")), &QAction::triggered,
            this, [this] { EksporterSepareret(EksportStil::Komma); });
    connect(Punkt(eksport, "mnuEksportSemikolon", tr("til &semikolonsepareret tekstfil...")),
            &QAction::triggered, this, [this] { EksporterSepareret(EksportStil::Semikolon); });
    connect(Punkt(eksport, "mnuEksportTabulator", tr("til &tabulatorsepareret tekstfil...")),
            &QAction::triggered, this, [this] { EksporterSepareret(EksportStil::Tabulator); });
    connect(Punkt(eksport, "mnuEksportLog", tr("til &Kaldometer 1 .log-fil...")), &QAction::triggered, this,
            &TfrmOversigt::EksporterLog);
    connect(Punkt(menuFiler_, "mnuUdskriv", tr("&Udskriv"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &TfrmOversigt::UdskrivMedDialog);
    menuFiler_->addSeparator();
    connect(Punkt(menuFiler_, "mnuLuk", tr("&Luk"), QKeySequence(Qt::Key_Escape)), &QAction::triggered, this,
            &QWidget::close);

    menuRediger_ = menuBar()->addMenu(tr("&Rediger"));
    menuRediger_->setObjectName(QStringLiteral("menuRediger"));
    connect(Punkt(menuRediger_, "mnuKopier", tr("&Kopier"), QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, this, &TfrmOversigt::Kopier);
    connect(Punkt(menuRediger_, "mnuNyt", tr("&Nyt..."), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &TfrmOversigt::NytOpkald);
    connect(Punkt(menuRediger_, "mnuRedigerOpkald", tr("&Rediger..."), QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, &TfrmOversigt::Rediger);
    connect(Punkt(menuRediger_, "mnuSlet", tr("Sl&et")), &QAction::triggered, this, &TfrmOversigt::Slet);
    connect(Punkt(menuRediger_, "mnuMarkerAlt", tr("&Marker alt"), QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, &TfrmOversigt::MarkerAlt);
    // The caption depends on the model's state, so it is fetched each time the menu is about to
    // open.
    connect(menuRediger_, &QMenu::aboutToShow, this,
            [this] { A("mnuSlet")->setText(QString::fromStdString(model_->SletMenuTekst())); });

    QMenu* vis = menuBar()->addMenu(tr("&Vis"));
    vis->setObjectName(QStringLiteral("menuVis"));
    QAction* udv = Punkt(vis, "mnuOpkaldsUdv", tr("Op&kaldsudvælgelse"));
    udv->setCheckable(true);
    // The signal carries the new check state, which becomes the argument telling the panel to show
    // or hide.
    connect(udv, &QAction::triggered, this, &TfrmOversigt::VisUdvaelgelse);
    QAction* stat = Punkt(vis, "mnuStatistik", tr("&Statistik"));
    stat->setCheckable(true);
    connect(stat, &QAction::triggered, this, &TfrmOversigt::VisStatistikpanel);
    QMenu* sorter = vis->addMenu(tr("S&orter opkald"));
    sorter->setObjectName(QStringLiteral("mnuSorter"));
    LavSorteringsmenu(sorter, "mnuSorter", mnuSortering_);

    QMenu* funktioner = menuBar()->addMenu(tr("&Funktioner"));
    funktioner->setObjectName(QStringLiteral("menuFunktioner"));
    QAction* indlaes =
        Punkt(funktioner, "mnuIndlaes", tr("I&ndlæs udvalgte opkald"), QKeySequence(Qt::Key_Return));
    connect(indlaes, &QAction::triggered, this, &TfrmOversigt::Indlaes);
    connect(Punkt(funktioner, "mnuToem", tr("&Tøm opkaldsoversigt")), &QAction::triggered, this,
            [this] { model_->Toem(); });
    connect(Punkt(funktioner, "mnuMaaned", tr("&Månedsoversigt")), &QAction::triggered, this,
            [this] { KoerKommando(Kommando::Maanedsoversigt); });
    connect(Punkt(funktioner, "mnuPrissammenligning", tr("&Prissammenligning...")), &QAction::triggered, this,
            [this] { KoerKommando(Kommando::PrissammenligningFraOversigt); });

    QMenu* hjaelp = menuBar()->addMenu(tr("&Hjælp"));
    hjaelp->setObjectName(QStringLiteral("menuHjaelp"));
    QAction* h = Punkt(hjaelp, "mnuHjaelp", tr("&Hjælp"));
    // Tested once, when the menu is built; help pages that appear later do not enable the item in
    // this window.
    h->setEnabled(HjaelpFindes(ctx_.programmappe));
    connect(h, &QAction::triggered, this, [this] { ctx_.shell.OpenDocument(HjaelpFil(ctx_.programmappe)); });

    popOversigt_ = new QMenu(this);
    popOversigt_->setObjectName(QStringLiteral("popOversigt"));
    connect(Punkt(popOversigt_, "popSlet", tr("&Slet")), &QAction::triggered, this, &TfrmOversigt::Slet);
    connect(Punkt(popOversigt_, "popRediger", tr("&Rediger...")), &QAction::triggered, this,
            &TfrmOversigt::Rediger);
    connect(Punkt(popOversigt_, "popNyt", tr("&Nyt...")), &QAction::triggered, this,
            &TfrmOversigt::NytOpkald);
    QMenu* popSorter = popOversigt_->addMenu(tr("S&orter opkald"));
    popSorter->setObjectName(QStringLiteral("popSorterMenu"));
    // KontekstMenu hides the whole submenu through A("popSorter"), which finds actions only, so
    // the name has to sit on the submenu's action and not on the menu itself.
    popSorter->menuAction()->setObjectName(QStringLiteral("popSorter"));
    LavSorteringsmenu(popSorter, "popSorter", popSortering_);

    // Has to follow the creation of all items: one made later with a shortcut would not be added
    // to the window.
    for (QAction* a : findChildren<QAction*>()) {
        if (!a->shortcut().isEmpty()) {
            addAction(a); // the shortcuts work with the menus closed
        }
    }
    // Both commands start disabled, whatever was set earlier, so AnvendKommandoer has to run after
    // this method to turn them on.
    for (const char* name : {"mnuMaaned", "mnuPrissammenligning"}) {
        A(name)->setEnabled(false);
    }
    for (const char* name : {"btnMaaned", "btnPrissammenligning"}) {
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(false);
    }
}

void TfrmOversigt::KontekstMenu(const QPoint& pos) {
    if (!kontekstMenu_) {
        return;
    }
    // With no call selected the menu offers a new call and sorting; with one or more it offers
    // delete and edit instead.
    const bool valgt = model_->AntalValgte() > 0;
    A("popNyt")->setVisible(!valgt);
    A("popSorter")->setVisible(!valgt);
    A("popSlet")->setVisible(valgt);
    A("popRediger")->setVisible(valgt);
    A("popSlet")->setText(QString::fromStdString(model_->SletPopTekst()));
    // The position is relative to the list's viewport, so it is mapped from there and not from the
    // window. popup returns at once, without waiting for a choice.
    popOversigt_->popup(lwOversigt_->viewport()->mapToGlobal(pos));
}

void TfrmOversigt::AnvendKommandoer() {
    // The items and tool buttons of the program's commands.
    static constexpr struct {
        const char* punkt;
        const char* knap;
        Kommando kommando;
    } kPunkter[] = {
        // "mnuImport" and "mnuOpdaterDataformat" stay off here (kAltidFra).
        {"mnuMaaned", "btnMaaned", Kommando::Maanedsoversigt},
        {"mnuPrissammenligning", "btnPrissammenligning", Kommando::PrissammenligningFraOversigt},
    };
    for (const auto& p : kPunkter) {
        // Without a Koersel both commands are off; otherwise it decides for each, and the menu
        // item and its button get the same state.
        const bool har = koersel_ != nullptr && koersel_->KommandoAktiv(p.kommando);
        // The lookups tolerate missing controls, so this can run before the menus and buttons are
        // made; it then changes nothing.
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(p.punkt))) {
            a->setEnabled(har);
        }
        if (QWidget* b = p.knap != nullptr ? findChild<QWidget*>(QString::fromLatin1(p.knap)) : nullptr) {
            b->setEnabled(har);
        }
    }
}

void TfrmOversigt::KoerKommando(Kommando k) {
    // Before Tilknyt has supplied a Koersel, the command is silently dropped.
    if (koersel_ != nullptr) {
        koersel_->KoerKommando(k);
    }
}

} // namespace km::gui
