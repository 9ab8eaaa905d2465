/*
 * Shows the calls in a table with a selection panel, a statistics panel and a status bar, and
 * passes clicks and keys on to an Oversigt model, which holds the rows and calls back through the
 * view methods here. The window is made in two stages: the constructor sets up the model with
 * foerKontroller_ as its view, and LavKontroller later builds the widgets and switches the model
 * over to the window. The selection is held both by the model and by the table, with
 * synkroniserer_ stopping echoes between them. Tilknyt connects the window to a run, its commands
 * and its new calls.
 */
#include "gui/TfrmOversigt.h"

#include <string_view>
#include <utility>

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Adgang.h"
#include "app/Koersel.h"
#include "app/TilslutPort.h"
#include "gui/AutoKombi.h"
#include "gui/DatoTastning.h"
#include "gui/KmBilleder.h"
#include "gui/OversigtListe.h"
#include "gui/Placering.h"
#include "gui/QtDato.h"
#include "gui/StatusFelt.h"
#include "gui/TfrmRedOpkald.h"
#include "platform/qt/QtText.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km::gui {

namespace {

// Widths of the status sections, scaled by du_.X. The first is just a lower limit, as
// OpdaterPanelVisning widens that section to the selection panel.
constexpr int kStatusBredde[7] = {110, 100, 120, 70, 80, 100, 50};
// Between so many records the interface handles its pending events while a long period loads.
constexpr int kPosterMellemHaendelser = 512;

// Returns the pointer with its own type, so that a widget can be made, named and stored in one
// expression.
template <class W> W* Navngiv(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

using platform::Q;

} // namespace

// The title and the wait cursor need no child widgets, so they reach the window even before
// LavKontroller has run.
void TfrmOversigt::FoerKontroller::VisTitel(const std::string& titel) {
    w_.VisTitel(titel);
}

void TfrmOversigt::FoerKontroller::VisVenter(bool venter) {
    w_.VisVenter(venter);
}

// Prepares the model and its data but no widgets, so a window that is made and not shown costs
// little. Code that touches a control has to make sure that LavKontroller has run.
TfrmOversigt::TfrmOversigt(OversigtVindueKontekst ctx, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), data_(ctx.store, ctx.files, ctx.defaults.Text("Opkaldsmappe")),
      dialogs_(ctx.dialogs, this) {
    setObjectName(QStringLiteral("frmOversigt"));
    model_ = std::make_unique<Oversigt>(OversigtPorte{data_, dialogs_, ctx_.clock, foerKontroller_});
    // The count lives in the lambda, which is why it is mutable, and it runs on from one load to
    // the next. User input is left out of the event handling, so that a click cannot start
    // something new in the middle of a load.
    model_->Mellem = [n = 0]() mutable {
        if (++n % kPosterMellemHaendelser == 0) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    };
    // Has to come before the selection below, which takes its dates from these settings. The two
    // functions let the model scale sizes without knowing du_.
    model_->LaesIndstillinger(
        ctx_.store, ctx_.defaults,
        Skalering{[this](int px) { return du_.X(px); }, [this](int px) { return du_.Y(px); }});
    // The selection panel as it is made: today, every connection and user, active.
    Udvaelgelse idag;
    idag.fra = model_->Indstillinger().fra;
    idag.til = model_->Indstillinger().til;
    model_->IndlaesIDag(idag);
}

void TfrmOversigt::LavKontroller() {
    // The flag is set before the building starts. LavFlade calls VisPrisHint, which calls this
    // method again; that inner call returns here instead of building everything twice.
    if (std::exchange(lavet_, true)) {
        return;
    }
    // The order matters: LavFlade attaches the table to liste_, and the switch of view further
    // down makes the model write to the status sections, the statistics labels and the sorting
    // marks, so these must exist by then.
    liste_ = new OversigtListe(*model_, this);
    LavFlade();
    LavMenu();
    AnvendKommandoer();
    // From now on the model renders here, all it holds at once.
    model_->SkiftVisning(*this);
    resize(size().expandedTo(minimumSizeHint())); // never narrower than its sections' texts
}

// Building here, ahead of the base call, means that showEvent finds the connection and user boxes
// ready to be filled.
void TfrmOversigt::setVisible(bool visible) {
    if (visible) {
        LavKontroller();
    }
    QMainWindow::setVisible(visible);
}

TfrmOversigt::~TfrmOversigt() = default;

// --- controls -----------------------------------------------------------------------------------

// The picture of each tool button: the program's own where it has one, else the desktop's.
QIcon Billede(const QWidget& w, std::string_view name) {
    const QStyle* s = w.style();
    if (name == "btnMaaned") {
        return QIcon(SmaaBillede(4));
    }
    if (name == "btnPrissammenligning") {
        return QIcon(SmaaBillede(5));
    }
    const std::pair<std::string_view, QStyle::StandardPixmap> kStandard[] = {
        {"btnAabn", QStyle::SP_DialogOpenButton},
        {"btnUdskriv", QStyle::SP_FileDialogContentsView},
        {"btnSlet", QStyle::SP_TrashIcon},
        {"btnOpkaldsUdv", QStyle::SP_FileDialogDetailedView},
        {"btnStatistik", QStyle::SP_FileDialogInfoView},
        {"btnToem", QStyle::SP_DialogResetButton},
        {"btnIndlaes2", QStyle::SP_BrowserReload}};
    for (const auto& [n, p] : kStandard) {
        if (n == name) {
            // The printer picture comes from the desktop's icon theme, with the style's picture as
            // fallback where the theme has none.
            return name == "btnUdskriv"
                       ? QIcon::fromTheme(QStringLiteral("document-print"), s->standardIcon(p))
                       : s->standardIcon(p);
        }
    }
    // A name without an entry gives an empty icon.
    return {};
}

// The name serves twice: as the object name and as the key by which Billede picks the picture. The
// button belongs to the bar.
QToolButton* Knap(QToolBar* bar, const char* name, const QString& hint, bool toggle = false) {
    auto* b = Navngiv(new QToolButton(bar), name);
    b->setIcon(Billede(*bar, name));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setToolTip(hint);
    b->setText(hint);
    b->setCheckable(toggle);
    bar->addWidget(b);
    return b;
}

void TfrmOversigt::LavFlade() {
    auto* bar = Navngiv(addToolBar(tr("Værktøjer")), "ToolBar1");
    bar->setMovable(false);
    // Pictures with the hints as tips: the nine hints side by side are wider than the window.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(Knap(bar, "btnAabn", tr("Åbn logfil")), &QToolButton::clicked, this, &TfrmOversigt::AabnFil);
    connect(Knap(bar, "btnUdskriv", tr("Udskriv oversigt")), &QToolButton::clicked, this,
            &TfrmOversigt::UdskrivMedDialog);
    btnSlet_ = Knap(bar, "btnSlet", tr("Slet markerede opkald"));
    connect(btnSlet_, &QToolButton::clicked, this, &TfrmOversigt::Slet);
    // toggled is also emitted when the program changes the check mark, so VisIndstillinger can
    // open a panel by checking its button. OpdaterPanelVisning blocks the signal where it would
    // run in a circle.
    btnOpkaldsUdv_ = Knap(bar, "btnOpkaldsUdv", tr("Vis opkaldsudvælgelse"), true);
    connect(btnOpkaldsUdv_, &QToolButton::toggled, this, &TfrmOversigt::VisUdvaelgelse);
    btnStatistik_ = Knap(bar, "btnStatistik", tr("Statistik"), true);
    connect(btnStatistik_, &QToolButton::toggled, this, &TfrmOversigt::VisStatistikpanel);
    connect(Knap(bar, "btnToem", tr("Tøm oversigt")), &QToolButton::clicked, this,
            [this] { model_->Toem(); });
    connect(Knap(bar, "btnMaaned", tr("Månedsoversigt")), &QToolButton::clicked, this,
            [this] { KoerKommando(Kommando::Maanedsoversigt); });
    connect(Knap(bar, "btnPrissammenligning", tr("Prissammenligning")), &QToolButton::clicked, this,
            [this] { KoerKommando(Kommando::PrissammenligningFraOversigt); });
    connect(Knap(bar, "btnIndlaes2", tr("Indlæs udvalgte opkald")), &QToolButton::clicked, this,
            &TfrmOversigt::Indlaes);
    lblPrisHint_ = Navngiv(new QLabel(tr("Marker de opkald, du ønsker at lave prissammenligning på, og "
                                         "luk opkaldsoversigten igen."),
                                      bar),
                           "lblPrisHint");
    // A widget in a tool bar is shown and hidden through its action, not by itself. The action
    // gets a name here, by which VisPrisHint finds it.
    bar->addWidget(lblPrisHint_)->setObjectName(QStringLiteral("lblPrisHintAction"));
    VisPrisHint(false);

    lwOversigt_ = Navngiv(new QTableView(this), "lwOversigt");
    lwOversigt_->setModel(liste_);
    lwOversigt_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lwOversigt_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lwOversigt_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table does not sort by itself: a click on a heading goes to Sorter in the model, which
    // owns the order of the rows.
    lwOversigt_->setSortingEnabled(false);
    lwOversigt_->setWordWrap(false);
    lwOversigt_->verticalHeader()->hide();
    lwOversigt_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lwOversigt_->horizontalHeader()->setSectionsClickable(true);
    lwOversigt_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Keys arrive at the table but mouse events at its viewport, so eventFilter has to watch both.
    lwOversigt_->installEventFilter(this);
    lwOversigt_->viewport()->installEventFilter(this);
    // The signal also comes when the program sets a width. It counts as the user's doing if the
    // left button is down and TilpasKolonner is not at work; from then on the automatic fitting
    // stays off.
    connect(lwOversigt_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!tilpasser_ && (QApplication::mouseButtons() & Qt::LeftButton)) {
            brugerKolonner_ = true; // widths the user dragged stay
        }
    });
    connect(liste_, &QAbstractItemModel::modelReset, this, &TfrmOversigt::TilpasKolonnerSenere);
    connect(liste_, &QAbstractItemModel::layoutChanged, this, &TfrmOversigt::TilpasKolonnerSenere);
    connect(liste_, &QAbstractItemModel::rowsInserted, this, &TfrmOversigt::TilpasKolonnerSenere);
    connect(lwOversigt_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int k) { model_->Sorter(k); });
    connect(lwOversigt_, &QTableView::doubleClicked, this, [this] {
        // A double click bypasses the menu, so the right to edit is checked through the menu's
        // state, which SaetRettigheder sets.
        if (menuRediger_->isEnabled()) {
            Rediger();
        }
    });
    connect(lwOversigt_, &QTableView::clicked, this, &TfrmOversigt::Klik);
    connect(lwOversigt_, &QTableView::customContextMenuRequested, this, &TfrmOversigt::KontekstMenu);
    // setModel gives the table a new selection model, so this connection has to come after it.
    connect(lwOversigt_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmOversigt::ValgAendret);

    auto* midte = new QWidget(this);
    auto* h = new QHBoxLayout(midte);
    h->setContentsMargins(0, 0, 0, 0);
    // The selection panel takes the full height on the left; the table stands above the statistics
    // on the right.
    h->addWidget(LavUdvaelgelse());
    auto* v = new QVBoxLayout;
    v->addWidget(lwOversigt_, 1);
    v->addWidget(LavStatistik());
    h->addLayout(v, 1);
    setCentralWidget(midte);

    for (int i = 0; i < 7; ++i) {
        auto* l = new StatusFelt(du_.X(kStatusBredde[i]), statusBar());
        l->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
        l->setAlignment(i == 0 ? Qt::AlignCenter : (i == 6 ? Qt::AlignRight : Qt::AlignLeft));
        statusBar()->addWidget(l);
        statusfelter_.push_back(l);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    HoldStatuslinjenBred(*statusBar());
}

QWidget* TfrmOversigt::LavUdvaelgelse() {
    panOpkaldsUdv_ = Navngiv(new QWidget(this), "panOpkaldsUdv");
    auto* v = new QVBoxLayout(panOpkaldsUdv_);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr(" Opkaldsudvælgelse"), panOpkaldsUdv_), 1);
    auto* luk = Navngiv(new QToolButton(panOpkaldsUdv_), "btnLukOpkaldsUdv");
    luk->setText(QStringLiteral("×"));
    connect(luk, &QToolButton::clicked, this, [this] { VisUdvaelgelse(false); });
    top->addWidget(luk);
    v->addLayout(top);

    auto* grpPeriode = Navngiv(new QGroupBox(tr(" Periode "), panOpkaldsUdv_), "grpPeriode");
    auto* p = new QFormLayout(grpPeriode);
    optIDag_ = Navngiv(new QRadioButton(tr("i &dag"), grpPeriode), "optIDag");
    optMaaned_ = Navngiv(new QRadioButton(tr("denne &måned"), grpPeriode), "optMaaned");
    optPeriode_ = Navngiv(new QRadioButton(tr("udvalgt &periode"), grpPeriode), "optPeriode");
    // The period and the status checked here match what the constructor loads first: the active
    // calls of today.
    optIDag_->setChecked(true);
    p->addRow(optIDag_);
    p->addRow(optMaaned_);
    p->addRow(optPeriode_);
    dtpFra_ = Navngiv(new QDateEdit(grpPeriode), "dtpFra");
    dtpTil_ = Navngiv(new QDateEdit(grpPeriode), "dtpTil");
    TastMedSeparatorer(*dtpFra_);
    TastMedSeparatorer(*dtpTil_);
    dtpFra_->setCalendarPopup(true);
    dtpTil_->setCalendarPopup(true);
    p->addRow(tr("fr&a:"), dtpFra_);
    p->addRow(tr("&til:"), dtpTil_);
    // Changing a date chooses the free period by itself. When the program sets the dates, it has
    // to block this signal, as VisIndstillinger does.
    connect(dtpFra_, &QDateEdit::dateChanged, this, [this] { optPeriode_->setChecked(true); });
    connect(dtpTil_, &QDateEdit::dateChanged, this, [this] { optPeriode_->setChecked(true); });
    v->addWidget(grpPeriode);

    auto* f = new QFormLayout;
    cmbForbindelse_ = Navngiv(new AutoKombi(panOpkaldsUdv_), "cmbForbindelse");
    cmbBruger_ = Navngiv(new AutoKombi(panOpkaldsUdv_), "cmbBruger");
    f->addRow(tr("F&orbindelse:"), cmbForbindelse_);
    f->addRow(tr("&Bruger:"), cmbBruger_);
    v->addLayout(f);

    // Radio buttons with the same parent exclude each other, so a box of their own keeps the
    // status buttons apart from the period buttons.
    auto* grpStatus = Navngiv(new QGroupBox(tr(" Status "), panOpkaldsUdv_), "grpStatus");
    auto* s = new QVBoxLayout(grpStatus);
    optAktive_ = Navngiv(new QRadioButton(tr("A&ktive"), grpStatus), "optAktive");
    optSlettede_ = Navngiv(new QRadioButton(tr("&Slettede"), grpStatus), "optSlettede");
    optAktive_->setChecked(true);
    s->addWidget(optAktive_);
    s->addWidget(optSlettede_);
    v->addWidget(grpStatus);

    auto* cmdIndlaes = Navngiv(new QToolButton(panOpkaldsUdv_), "cmdIndlaes");
    cmdIndlaes->setText(tr("&Indlæs"));
    cmdIndlaes->setToolTip(tr("Indlæs udvalgte opkald"));
    connect(cmdIndlaes, &QToolButton::clicked, this, &TfrmOversigt::Indlaes);
    v->addWidget(cmdIndlaes);
    v->addStretch(1);
    return panOpkaldsUdv_;
}

QWidget* TfrmOversigt::LavStatistik() {
    panStatistik_ = Navngiv(new QWidget(this), "panStatistik");
    auto* v = new QVBoxLayout(panStatistik_);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr(" Statistik"), panStatistik_), 1);
    auto* luk = Navngiv(new QToolButton(panStatistik_), "btnLukStatistik");
    luk->setText(QStringLiteral("×"));
    connect(luk, &QToolButton::clicked, this, [this] { VisStatistikpanel(false); });
    top->addWidget(luk);
    v->addLayout(top);
    v->addWidget(new QLabel(tr("Marker de opkald, du ønsker at se statistik for."), panStatistik_));
    auto* h = new QHBoxLayout;
    // Makes one titled box of captions and value labels. Each label is stored in statistik_ under
    // its object name, and VisTal looks it up by the same text, so a name has to be changed in
    // both places.
    auto gruppe = [&](const QString& titel,
                      std::initializer_list<std::pair<const char*, const char*>> felter) {
        auto* g = new QGroupBox(titel, panStatistik_);
        auto* form = new QFormLayout(g);
        for (const auto& [navn, tekst] : felter) {
            auto* l = Navngiv(new QLabel(g), navn);
            form->addRow(tr(tekst), l);
            statistik_[navn] = l;
        }
        h->addWidget(g);
    };
    gruppe(tr("Gennemsnit pr. dag:"), {{"lblDagOpkald", QT_TR_NOOP("Opkald:")},
                                       {"lblDagTid", QT_TR_NOOP("Tid:")},
                                       {"lblDagKroner", QT_TR_NOOP("Kroner:")},
                                       {"lblDagData", QT_TR_NOOP("Data:")}});
    gruppe(tr("Gennemsnit pr. opkald:"), {{"lblOpkaldTid", QT_TR_NOOP("Tid:")},
                                          {"lblOpkaldKroner", QT_TR_NOOP("Kroner:")},
                                          {"lblOpkaldData", QT_TR_NOOP("Data:")}});
    gruppe(tr("Pris pr. minut:"), {{"lblMinutKroner", QT_TR_NOOP("Kroner:")}});
    v->addLayout(h);
    return panStatistik_;
}

// Applies stored settings to the window; GemIndstillinger is the counterpart that reads them back.
// A field added to one belongs in the other too.
void TfrmOversigt::VisIndstillinger(const OversigtIndstillinger& i) {
    move(i.venstre, i.top);
    resize(i.bredde, i.hoejde);
    for (int k = 0; k < kOversigtKolonner; ++k) {
        lwOversigt_->setColumnWidth(k, i.kolonner[static_cast<std::size_t>(k)]);
    }
    {
        // The accounting period's dates choose no period.
        const QSignalBlocker fra(dtpFra_);
        const QSignalBlocker til(dtpTil_);
        dtpFra_->setDate(TilQDate(i.fra));
        dtpTil_->setDate(TilQDate(i.til));
    }
    btnStatistik_->setChecked(i.statistik);
    btnOpkaldsUdv_->setChecked(i.opkaldsUdv);
    OpdaterPanelVisning();
    TilpasKolonner();
}

// Gathers many requests into one fitting. If 300 rows are inserted in one go, the first signal
// starts the timer and the other 299 find tilpasVenter_ set. The zero timer fires when control is
// back in the event loop, after the rows are in place.
void TfrmOversigt::TilpasKolonnerSenere() {
    if (!tilpasVenter_) {
        tilpasVenter_ = true;
        QTimer::singleShot(0, this, &TfrmOversigt::TilpasKolonner);
    }
}

// A column narrower than its heading or the rows' texts is widened to them, never narrowed, until the
// user sizes a column.
void TfrmOversigt::TilpasKolonner() {
    // Cleared before the early return, so that later changes can ask for a new fitting.
    tilpasVenter_ = false;
    if (lwOversigt_ == nullptr || brugerKolonner_) {
        return;
    }
    // Widening a column emits sectionResized. Without this flag, a fitting that runs while the
    // left button is down would be taken for a drag by the user.
    tilpasser_ = true;
    VidKolonnerTilIndhold(*lwOversigt_, *lwOversigt_->horizontalHeader());
    tilpasser_ = false;
}

void TfrmOversigt::GemIndstillinger() {
    // Starts from the model's settings, so that values not read from the window, such as fra and
    // til, are kept.
    OversigtIndstillinger nu = model_->Indstillinger();
    // x and y include the frame while width and height leave it out, just as move and resize do in
    // VisIndstillinger. Mixing in frameGeometry sizes would make the window grow from one run to
    // the next.
    nu.venstre = x();
    nu.top = y();
    nu.bredde = width();
    nu.hoejde = height();
    for (int k = 0; k < kOversigtKolonner; ++k) {
        nu.kolonner[static_cast<std::size_t>(k)] = lwOversigt_->columnWidth(k);
    }
    nu.statistik = btnStatistik_->isChecked();
    nu.opkaldsUdv = btnOpkaldsUdv_->isChecked();
    model_->GemIndstillinger(ctx_.store, nu);
}

// --- the view port ------------------------------------------------------------------------------

void TfrmOversigt::VisTitel(const std::string& titel) {
    setWindowTitle(Q(titel));
}

// The status texts go by position, the statistics by label name; both have to match what LavFlade
// and LavStatistik created.
void TfrmOversigt::VisTal(const OversigtTal& t) {
    for (int i = 0; i < 7; ++i) {
        statusfelter_[static_cast<std::size_t>(i)]->setText(Q(t.Statuslinje[static_cast<std::size_t>(i)]));
    }
    statistik_["lblDagOpkald"]->setText(Q(t.DagOpkald));
    statistik_["lblDagTid"]->setText(Q(t.DagTid));
    statistik_["lblDagKroner"]->setText(Q(t.DagKroner));
    statistik_["lblOpkaldTid"]->setText(Q(t.OpkaldTid));
    statistik_["lblOpkaldKroner"]->setText(Q(t.OpkaldKroner));
    statistik_["lblMinutKroner"]->setText(Q(t.MinutKroner));
    statistik_["lblDagData"]->setText(Q(t.DagData));
    statistik_["lblOpkaldData"]->setText(Q(t.OpkaldData));
}

// Qt keeps override cursors on a stack, so waits may be nested: two calls with true need two with
// false. venter_ counts those set here, and a surplus false is ignored instead of removing a
// cursor that other code has set.
void TfrmOversigt::VisVenter(bool venter) {
    if (venter) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++venter_;
    } else if (venter_ > 0) {
        QApplication::restoreOverrideCursor();
        --venter_;
    }
}

void TfrmOversigt::VisStatusfelt0(const std::string& tekst) {
    statusfelter_[0]->setText(Q(tekst));
    // Draws at once, since an ordinary update would wait for the event loop, which may stand still
    // while the model works.
    statusfelter_[0]->repaint();
}

// The list is told before and after each change, as a Qt item model has to announce a change on
// both sides of it.
void TfrmOversigt::FoerRaekker(RaekkeAendring a, int index) {
    liste_->Foer(a, index);
}

void TfrmOversigt::EfterRaekker(RaekkeAendring a, int index) {
    liste_->Efter(a, index);
    if (a == RaekkeAendring::Alle) {
        GenvaelgFraModel();
    }
}

void TfrmOversigt::MarkerSortering(int kolonne) {
    for (QActionGroup* g : {mnuSortering_, popSortering_}) {
        // The actions of both groups have to stand in column order, because the column number is
        // used directly as the index.
        g->actions().at(kolonne)->setChecked(true);
    }
}

// The selection the model holds, after the rows were replaced or reordered.
void TfrmOversigt::GenvaelgFraModel() {
    QItemSelection valg;
    const int n = model_->Antal();
    // Joins neighbouring selected rows into ranges: rows 2, 3, 4 and 7 become 2 to 4 and 7 to 7.
    // One range per row would make a large selection slow.
    for (int i = 0; i < n;) {
        if (!model_->Valgt(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && model_->Valgt(j + 1)) {
            ++j;
        }
        valg.select(liste_->index(i, 0), liste_->index(j, kOversigtKolonner - 1));
        i = j + 1;
    }
    // select emits selectionChanged, which leads to ValgAendret. The flag makes it return at once,
    // so the model is not handed back its own selection.
    synkroniserer_ = true;
    lwOversigt_->selectionModel()->select(valg, QItemSelectionModel::ClearAndSelect);
    synkroniserer_ = false;
}

void TfrmOversigt::ValgAendret() {
    if (synkroniserer_) {
        return;
    }
    std::vector<int> valgte;
    // By ranges: a selection of every row of a long list is one range, not a cell per row and column.
    for (const QItemSelectionRange& r : lwOversigt_->selectionModel()->selection()) {
        for (int i = r.top(); i <= r.bottom(); ++i) {
            valgte.push_back(i);
        }
    }
    // The model gets the whole selection each time, not the difference. The rows follow the order
    // of the ranges and need not be ascending.
    model_->VaelgRaekker(valgte);
}

// --- events -------------------------------------------------------------------------------------

Udvaelgelse TfrmOversigt::Valg() const {
    // Reads the panel as it stands. The dates are filled in for each choice of period, and today
    // is the result when neither of the other two buttons is checked.
    Udvaelgelse u;
    u.periode = optMaaned_->isChecked()
                    ? Periodevalg::DenneMaaned
                    : (optPeriode_->isChecked() ? Periodevalg::Udvalgt : Periodevalg::IDag);
    u.fra = FraQDate(dtpFra_->date());
    u.til = FraQDate(dtpTil_->date());
    u.forbindelse = cmbForbindelse_->Tekst();
    u.bruger = cmbBruger_->Tekst();
    u.aktive = optAktive_->isChecked();
    return u;
}

void TfrmOversigt::Indlaes() {
    model_->IndlaesOpkald(Valg());
}

void TfrmOversigt::IndlaesUdvalgte() {
    // The window may not have been shown yet, and the action needs its controls. Going through the
    // action instead of calling Indlaes means that nothing happens while the action is disabled.
    LavKontroller();
    A("mnuIndlaes")->trigger();
}

void TfrmOversigt::AabnFil() {
    const QString fil = QFileDialog::getOpenFileName(this, tr("Åbn opkaldsoversigt"), Q(data_.Mappe()),
                                                     tr("Opkaldsoversigter (*.dat)"));
    // A cancelled chooser gives an empty name, and the list stays as it is.
    if (!fil.isEmpty()) {
        model_->IndlaesOpkald(Valg(), true, fil.toStdString());
    }
}

void TfrmOversigt::Slet() {
    model_->SkiftStatus();
}

void TfrmOversigt::NytOpkald() {
    // The dialog is handed the two boxes of the selection panel, so the controls must exist before
    // this is called.
    RedOpkaldVindue dialog(this, *cmbForbindelse_, *cmbBruger_);
    model_->NytOpkald(dialog);
}

void TfrmOversigt::Rediger() {
    RedOpkaldVindue dialog(this, *cmbForbindelse_, *cmbBruger_);
    model_->Rediger(dialog);
}

void TfrmOversigt::MarkerAlt() {
    if (model_->Antal() > 0) {
        lwOversigt_->setFocus();
        lwOversigt_->selectAll();
    }
}

void TfrmOversigt::Klik() {
    // The argument is true for 0 or 1 selected rows and false from 2 on. The count is the model's,
    // so ValgAendret must have passed on the new selection first.
    model_->OpdaterStatistik(model_->AntalValgte() < 2);
}

bool TfrmOversigt::eventFilter(QObject* watched, QEvent* e) {
    // A click anywhere in the list recounts, also one on its empty part that clears the selection.
    if (watched == lwOversigt_->viewport() && e->type() == QEvent::MouseButtonRelease &&
        !lwOversigt_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid()) {
        // After the view has handled the release, which clears the selection; a click on a row is counted
        // by its clicked signal.
        QMetaObject::invokeMethod(this, &TfrmOversigt::Klik, Qt::QueuedConnection);
    }
    if (watched == lwOversigt_ && (e->type() == QEvent::KeyRelease || e->type() == QEvent::KeyPress)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (e->type() == QEvent::KeyPress && key == Qt::Key_Delete) {
            if (btnSlet_->isEnabled()) {
                Slet();
            }
            // The key is used up even when the button is disabled, so the table does not get it.
            return true;
        }
        // Waits for the release, because the table moves its selection on the press; counting then
        // would use the old rows. The event still goes on to the base class below.
        if (e->type() == QEvent::KeyRelease &&
            (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End || key == Qt::Key_Home ||
             key == Qt::Key_Up || key == Qt::Key_Down)) {
            Klik();
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// Also called by the close button in the panel, in which case the tool button and the menu mark
// have yet to follow; that is the second step.
void TfrmOversigt::VisUdvaelgelse(bool vis) {
    panOpkaldsUdv_->setVisible(vis);
    OpdaterPanelVisning();
}

void TfrmOversigt::VisStatistikpanel(bool vis) {
    panStatistik_->setVisible(vis);
    OpdaterPanelVisning();
}

// The toggle buttons, the check marks and the first status section follow the panels.
void TfrmOversigt::OpdaterPanelVisning() {
    // Asks isHidden, since isVisible is false for a panel as long as the window itself is not
    // shown, and this can run before that.
    const bool udv = !panOpkaldsUdv_->isHidden();
    const bool stat = !panStatistik_->isHidden();
    // Without the blockers a changed check mark would emit toggled and lead back here through
    // VisUdvaelgelse or VisStatistikpanel.
    const QSignalBlocker b1(btnOpkaldsUdv_);
    const QSignalBlocker b2(btnStatistik_);
    btnOpkaldsUdv_->setChecked(udv);
    btnStatistik_->setChecked(stat);
    if (QAction* a = A("mnuOpkaldsUdv")) {
        a->setChecked(udv);
    }
    if (QAction* a = A("mnuStatistik")) {
        a->setChecked(stat);
    }
    // As wide as the selection panel while it shows, and never narrower than its text; else out of sight.
    statusfelter_[0]->SaetBredde(std::max(panOpkaldsUdv_->sizeHint().width(), du_.X(kStatusBredde[0])));
    statusfelter_[0]->setVisible(udv);
}

void TfrmOversigt::VisPrisHint(bool vis) {
    LavKontroller();
    if (QAction* a = findChild<QAction*>(QStringLiteral("lblPrisHintAction"))) {
        a->setVisible(vis);
    }
}

void TfrmOversigt::SaetRettigheder(bool aendre) {
    LavKontroller();
    // A disabled menu leaves its items' shortcuts working: each item follows the right. "&Luk" is no
    // change and stays, as do the items that are always off.
    for (QMenu* menu : {menuFiler_, menuRediger_}) {
        menu->setEnabled(aendre);
        menu->menuAction()->setEnabled(aendre);
        for (QAction* a : menu->findChildren<QAction*>()) {
            if (a->objectName() != QStringLiteral("mnuLuk")) {
                // An action without the property yields an invalid QVariant, which reads as false,
                // so just the items that are always off need the mark.
                a->setEnabled(aendre && !a->property(kAltidFra).toBool());
            }
        }
    }
    // The Delete key follows along, as eventFilter asks this button before it calls Slet.
    btnSlet_->setEnabled(aendre);
    kontekstMenu_ = aendre;
}

void TfrmOversigt::Vis() {
    // A change of modality has no effect on a window that is already visible, so it is set before
    // show.
    setWindowModality(Qt::ApplicationModal);
    setWindowState(windowState() & ~Qt::WindowMinimized); // a minimised window is restored
    show();
    HoldRammenPaaSkaermen(*this);
    raise();
    activateWindow();
}

// Also runs when the desktop restores the minimised window, so what is done here has to bear
// repeating. Brugere and Forbindelser may be unset, and their boxes then keep what they have.
void TfrmOversigt::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (Brugere) {
        const std::vector<std::string> brugere = Brugere();
        if (brugere.size() != cmbBruger_->Liste().size()) {
            cmbBruger_->SaetListe(brugere);
        }
    }
    if (Forbindelser) {
        cmbForbindelse_->SaetListe(Forbindelser());
    }
    model_->VedVisning();
}

void TfrmOversigt::closeEvent(QCloseEvent* e) {
    LavKontroller(); // its settings are written as they are shown
    // While the model has this mark, closing is turned into the price comparison command: the
    // window is not closed, no settings are saved and Lukket is not emitted. The mark must be
    // cleared through SaetPrissammenligningsretur before the window can close.
    if (model_->Prissammenligningsretur()) {
        e->ignore();
        KoerKommando(Kommando::PrissammenligningFraOversigt);
        return;
    }
    VisPrisHint(false);
    GemIndstillinger();
    QMainWindow::closeEvent(e);
    // Comes last, when the settings are stored, because it ends the waiting loop in AabnModal.
    emit Lukket();
}

std::vector<ValgtOpkald> TfrmOversigt::ValgteOpkald() const {
    return model_->ValgteOpkald();
}

std::string TfrmOversigt::SamletVarighed() const {
    return model_->SamletVarighed();
}

bool TfrmOversigt::ErAaben() const {
    return isVisible();
}

void TfrmOversigt::VisHint(const std::string& hint) {
    LavKontroller();
    lblPrisHint_->setText(Q(hint));
    VisPrisHint(true);
}

void TfrmOversigt::AabnModal() {
    // With a run attached the window opens through its command, so that the handler from Tilknyt
    // sets the rights first. Without one it is simply shown.
    if (koersel_ != nullptr) {
        koersel_->KoerKommando(Kommando::Opkaldsoversigt);
    } else {
        Vis();
    }
    // If the window did not open, no Lukket would come to end the loop, and the caller would wait
    // forever.
    if (isVisible()) {
        // Holds the caller here while events are still handled, until closeEvent emits Lukket.
        QEventLoop loop;
        connect(this, &TfrmOversigt::Lukket, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void TfrmOversigt::SaetPrissammenligningsretur(bool sat) {
    model_->SaetPrissammenligningsretur(sat);
}

void TfrmOversigt::Tilknyt(Koersel& koersel) {
    // The run is kept as a pointer, and the lambdas below hold it and its Maaler by reference, so
    // both must exist for as long as the handlers can be called.
    koersel_ = &koersel;
    // "&Opkaldsoversigt" of the other windows opens this one, read-only without the right to edit.
    oversigtKommando_ = koersel.SaetKommando(Kommando::Opkaldsoversigt, [this] {
        // The right is looked up at each opening, so a change since the last one takes effect.
        SaetRettigheder(koersel_->HarAdgang(retOversigt));
        Vis();
    });
    kommandoLytter_ = koersel.KommandoerAendret.Lyt([this] { AnvendKommandoer(); });
    // The listener hears of later changes alone, so the present state is applied once by hand.
    AnvendKommandoer();
    Maaler& maaler = koersel.Maaling();
    raekkeLytter_ = maaler.TilfoejRaekke.Lyt([this](const TOpkald& o) {
        // The row goes in first, so that the statistics are worked out with the new call in the
        // list.
        model_->TilfoejRaekke(o);
        model_->OpdaterStatistik(true);
    });
    maanedLytter_ = koersel.Opkald().TomOversigt.Lyt([this] { model_->TomListe(); });
    // This one runs the other way: the window's model gives the signal, and the run reads its
    // consumption again.
    forbrugLytter_ = model_->GenberegnForbrug.Lyt([&maaler] { maaler.GenlaesForbrug(); });
    // Asks the run at each call, so showEvent gets the connections as they are then. Without a
    // TilslutPort the list is empty.
    Forbindelser = [&koersel] {
        const TilslutPort* tilslut = koersel.Tilslut();
        std::vector<std::string> navne =
            tilslut != nullptr ? tilslut->ListeTekster() : std::vector<std::string>{};
        // erase on an empty vector's begin is undefined, hence the test. Of three texts the last
        // two remain.
        if (!navne.empty()) {
            navne.erase(navne.begin()); // "Opret ny forbindelse"
        }
        return navne;
    };
}

} // namespace km::gui
