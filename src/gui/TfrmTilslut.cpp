/*
 * Builds and runs the connections window as a thin view over TilslutModel: clicks and edits go
 * down to the model, and the model renders back through the nested Skaerm, which writes to the
 * controls or passes status output on to the status window. The controls are made at the first
 * show, not in the constructor, so lavet_ guards the rendering code until then and LavKontroller
 * afterwards replays what the models hold. Dial notifications take a separate path: a callback
 * posts an OpkaldsEvent, and event() hands its values to the model from the event loop. The
 * destructor cuts the link to the program first and the notification target second.
 */
#include "gui/TfrmTilslut.h"

#include <algorithm>

#include <mutex>
#include <optional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Adgang.h"
#include "app/Koersel.h"
#include "app/VinduesGeometri.h"
#include "common/Programnavn.h"
#include "gui/Dialogenheder.h"
#include "gui/KmBilleder.h"
#include "gui/Placering.h"
#include "gui/StatusFelt.h"
#include "gui/TfrmKM.h"
#include "metering/ProgramValues.h"
#include "platform/qt/QtText.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km::gui {

namespace {

using platform::Q;

// The dial's notification as the window receives it; the states reach the program through the tracer, a
// failure is the model's to show.
class OpkaldsEvent : public QEvent {
public:
    // The number 52429 lies between QEvent::User (1000) and QEvent::MaxUser (65535), so it cannot
    // meet one of Qt's own types. event() knows this class by that number alone and then casts, so
    // no other event sent to the window may use it. The three values are copies, so the event
    // needs nothing from the notifier once posted.
    OpkaldsEvent(unsigned opkald, std::uint32_t state, std::uint32_t error)
        : QEvent(static_cast<QEvent::Type>(kOpkaldsNotifikation)), opkald_(opkald), state_(state),
          error_(error) {}
    unsigned opkald_;
    std::uint32_t state_;
    std::uint32_t error_;
};

// The password field shows "*" for every character.
class StjerneStil : public QProxyStyle {
public:
    // The hint's return value is the code of the echo character, so '*' is returned as an int.
    // Other hints fall through to the wrapped style, which keeps the rest of the field's look.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The list's images: item 0 a sheet with a plus, an entry a telephone line to a screen.
QIcon NyIkon() {
    QPixmap p(32, 32);
    // A new pixmap has undefined content, so it is cleared before the painter starts.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::white);
    g.drawRect(6, 3, 18, 24);
    g.setPen(QPen(QColor(0, 128, 0), 3));
    // The strokes cross at (22, 23) and reach 7 pixels each way: 16 to 30 down and 15 to 29
    // across.
    g.drawLine(22, 16, 22, 30);
    g.drawLine(15, 23, 29, 23);
    return QIcon(p);
}

QIcon ForbindelsesIkon() {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(0, 128, 128));
    g.drawRect(4, 4, 22, 16);
    g.setBrush(Qt::lightGray);
    g.drawRect(10, 21, 10, 3);
    g.setPen(QPen(QColor(160, 0, 0), 2));
    // The line leaves the screen's right edge (4 + 22 = 26), runs to x 30, down to y 28 and back
    // left beneath the screen.
    g.drawLine(26, 14, 30, 14);
    g.drawLine(30, 14, 30, 28);
    g.drawLine(30, 28, 4, 28);
    return QIcon(p);
}

} // namespace

// Shared by the window and the model's notification callback through a shared_ptr, so the mutex
// stays valid for a callback that outlasts the window. A null maal means the window is gone; both
// fields are used under the lock once the callback has been handed out.
struct TfrmTilslut::NotifikationsMaal {
    std::mutex m;
    QObject* maal = nullptr;
};

// What the model drives: this window's controls and the status window's operations.
class TfrmTilslut::Skaerm : public TilslutSkaerm {
public:
    // Made while the window is still under construction, so it only keeps the reference here and
    // touches nothing through it.
    explicit Skaerm(TfrmTilslut& w) : w_(w) {}
    void VisStatus(const std::string& t) override { w_.ctx_.frmKM.VisStatus(t); }
    void HoldPaaSkaermen() override { w_.ctx_.frmKM.HoldPaaSkaermen(); }
    void VisStatuslinje() override { w_.ctx_.frmKM.VisStatuslinje(); }
    void SaetStatusKaldOp(bool aktiv) override { w_.ctx_.frmKM.SaetKaldOpAktiv(aktiv); }
    void SaetEmner(const std::vector<std::string>& navne) override {
        if (!w_.lavet_) {
            return; // shown whole at the first show
        }
        QListWidget* lw = w_.lwForbindelser_;
        // Row 0 is the item LavFlade adds for a new connection, and it stays. Going from the end
        // keeps the remaining row numbers valid: with 4 items, rows 3, 2 and 1 go. takeItem gives
        // up ownership, hence the delete.
        for (int i = lw->count() - 1; i >= 1; --i) {
            delete lw->takeItem(i);
        }
        // Removing rows can leave another item current or selected, so both are cleared before the
        // new names come in. Unless the list's signals are blocked, a lost selection reaches the
        // model as kIngen.
        lw->selectionModel()->clear();
        const QIcon ikon = ForbindelsesIkon();
        for (const std::string& navn : navne) {
            // Naming the list as parent appends the item and makes the list its owner, so navne[0]
            // lands in row 1.
            new QListWidgetItem(ikon, Q(navn), lw);
        }
    }
    void VaelgEmne(int i) override {
        if (!w_.lavet_) {
            return;
        }
        // In single selection the current row also becomes the selected one, so a change here
        // comes back to the model through itemSelectionChanged.
        w_.lwForbindelser_->setCurrentRow(i);
    }
    void SaetForbindelseValgt(bool valgt) override {
        if (!w_.lavet_) {
            return;
        }
        w_.btnKaldOp_->setEnabled(valgt);
        // The tariff button needs both a chosen connection and a command the program allows. It is
        // set here and not by OpdaterMenuer, which handles the menu items.
        w_.btnTakst_->setEnabled(valgt && w_.HarKommando("mnuTakst"));
        w_.panAdgangsopl_->setEnabled(valgt);
        w_.OpdaterMenuer();
    }
    void SaetStatuspanel(const std::string& t) override {
        if (!w_.lavet_) {
            return;
        }
        w_.panel0_->setText(Q(t));
    }
    void SaetAdgangsfelter(const std::string& bruger, const std::string& kode, bool gemKode) override {
        if (!w_.lavet_) {
            return;
        }
        // setText and setChecked emit their change signals when the value differs, so the model
        // hears its own values back through the handlers made in LavFlade. LavKontroller blocks
        // this during the first rendering.
        w_.txtBrugerNavn_->setText(Q(bruger));
        w_.txtAdgangskode_->setText(Q(kode));
        w_.chkKode_->setChecked(gemKode);
    }
    void Luk() override { w_.close(); }

private:
    TfrmTilslut& w_;
};

// The initialiser list makes skaerm_ and notifikationer_ first because the model and its callback
// need them. The callbacks are then set before TilknytTilslut and Opret, so they are in place when
// the creation steps run.
TfrmTilslut::TfrmTilslut(TilslutVindueKontekst context, QWidget* parent)
    : QMainWindow(parent), ctx_(context), dialogs_(ctx_.dialogs, this),
      skaerm_(std::make_unique<Skaerm>(*this)), notifikationer_(std::make_shared<NotifikationsMaal>()) {
    setObjectName(QStringLiteral("frmTilslut"));
    notifikationer_->maal = this;
    // Members are destroyed in reverse order of declaration, so the model goes before the skaerm_
    // and dialogs_ it is given here.
    model_ = std::make_unique<TilslutModel>(TilslutPorte{ctx_.store, ctx_.files, ctx_.defaults, ctx_.secrets,
                                                         ctx_.network, dialogs_, ctx_.shell, ctx_.values,
                                                         ctx_.koersel.Maaling(), *skaerm_});
    model_->HarAdgang = [this](int ret) { return ctx_.koersel.HarAdgang(ret); };
    // Captures the shared target and not the window. The lock is held across postEvent, so the
    // destructor cannot clear the target between the test and the post. Qt takes over the event
    // and deletes it after delivery.
    model_->OpkaldsNotifikation = [maal = notifikationer_](unsigned opkald, std::uint32_t state,
                                                           std::uint32_t error) {
        const std::lock_guard lock(maal->m);
        if (maal->maal != nullptr) {
            QCoreApplication::postEvent(maal->maal, new OpkaldsEvent(opkald, state, error));
        }
    };
    telefonbogLytter_ = ctx_.koersel.TelefonbogAendret.Lyt([this] { model_->TelefonbogAendret(); });
    model_->AnvendPlacering = [this](const TilslutPlacering& p) {
        // Never narrower or lower than its texts need.
        const QSize mindst = minimumSizeHint();
        // A stored width of 200 against a minimum of 350 becomes 350, while a stored 500 is kept;
        // the height follows the same rule.
        setGeometry(p.Venstre, p.Top, std::max(p.Bredde, mindst.width()),
                    std::max(p.Hoejde, mindst.height()));
        // Before the controls exist this only stores the flag, which LavKontroller applies later.
        VisAdgangsopl(p.Adgangsopl);
    };
    // KoerKommando looks the name up in KommandoAf, so this runs Kommando::NulstilForbrug. The
    // menu item of the same name goes to the model's NulstilForbrug instead.
    model_->VisIndstillingerGenerelt = [this] { KoerKommando("mnuNulstil"); };
    kommandoLytter_ = ctx_.koersel.KommandoerAendret.Lyt([this] { OpdaterMenuer(); });

    // 1. Glyphs and caption.
    setWindowTitle(tr("%1 - Forbindelser").arg(QString::fromUtf8(kProgramnavn)));
    // The window is passed twice because it fills two roles, as TilslutPort and as TilslutVisning.
    // Calls may arrive from here on, before there are controls, which is why SaetListeAktiv and
    // SaetKaldOpTekst test lavet_.
    tilknyttet_ = ctx_.koersel.TilknytTilslut(*this, *this);
    // 2. to 7.
    model_->Opret();
}

TfrmTilslut::~TfrmTilslut() {
    // By the time the base class destructor hides the window, this class's hideEvent can no longer
    // run, so the place must be saved here. A window already hidden saved its place then, and one
    // never shown leaves the stored place as it was.
    if (isVisible()) {
        // The program ends with the window open: its place is kept as when it is hidden.
        GemPlacering();
    }
    tilknyttet_.Opsig();
    {
        // Waits for a notification that is being posted; later ones find null and are dropped.
        // Events already queued for the window are removed by QObject's destructor.
        const std::lock_guard lock(notifikationer_->m);
        notifikationer_->maal = nullptr;
    }
}

// Searches the window's whole object tree by object name and gives null when nothing matches.
// Callers use the result unchecked, so a name must first have been set by Punkt, which means after
// LavMenu has made that item.
QAction* TfrmTilslut::A(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

QToolButton* TfrmTilslut::Knap(const char* name, const QString& hint, QAction* action, const QPixmap& glyph) {
    // A flat picture button; its hint is the tooltip and, while the mouse is over it, the status bar.
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setText(hint);
    b->setIcon(QIcon(glyph));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Copies the enabled state once. A button that must follow its action later needs its own
    // connection, as LavMenu makes for some of them.
    b->setEnabled(action->isEnabled());
    connect(b, &QToolButton::clicked, action, &QAction::trigger);
    return b;
}

void TfrmTilslut::LavKontroller() {
    // The flag is set before anything is built. A second call returns at once, and the lavet_
    // tests in OpdaterMenuer and Skaerm let the first rendering through.
    if (std::exchange(lavet_, true)) {
        return;
    }
    LavFlade();
    LavMenu();
    // The models hold all of it already: the controls' echo of it is no edit.
    const QSignalBlocker liste(lwForbindelser_);
    const QSignalBlocker bruger(txtBrugerNavn_);
    const QSignalBlocker kode(txtAdgangskode_);
    const QSignalBlocker gemKode(chkKode_);
    ctx_.koersel.Maaling().VisTilslut();
    model_->VisAlt();
    // Applies the flag stored before the controls existed to the panel and to the menu's check
    // mark.
    VisAdgangsopl(adgangsoplVist_);
    // An item chosen before the first show had no list to focus; the wish is met now.
    if (listeFokus_) {
        lwForbindelser_->setFocus();
    }
}

// show() and its variants end in this virtual method, so the controls are ready before the window
// first appears, however it is shown. Hiding does not create them.
void TfrmTilslut::setVisible(bool visible) {
    if (visible) {
        LavKontroller();
    }
    QMainWindow::setVisible(visible);
}

void TfrmTilslut::LavFlade() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    lwForbindelser_ = new QListWidget(central);
    lwForbindelser_->setObjectName(QStringLiteral("lwForbindelser"));
    lwForbindelser_->setViewMode(QListView::IconMode);
    lwForbindelser_->setIconSize(QSize(32, 32));
    lwForbindelser_->setMovement(QListView::Static);
    lwForbindelser_->setResizeMode(QListView::Adjust);
    lwForbindelser_->setWordWrap(true);
    lwForbindelser_->setSelectionMode(QAbstractItemView::SingleSelection);
    lwForbindelser_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lwForbindelser_->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette pal = lwForbindelser_->palette(); // the selection stays visible without the focus
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    lwForbindelser_->setPalette(pal);
    // This item must come first: SaetEmner keeps row 0 and rebuilds the rest, and the row numbers
    // are passed to the model as they are.
    new QListWidgetItem(NyIkon(), QString::fromStdString(OpretNyForbindelse()), lwForbindelser_);
    connect(lwForbindelser_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> valgte = lwForbindelser_->selectedItems();
        // Single selection leaves at most one item in the list, so the front one is the choice; an
        // empty list becomes kIngen.
        model_->ValgAendret(valgte.isEmpty() ? Forbindelsesliste::kIngen
                                             : lwForbindelser_->row(valgte.front()));
    });
    connect(lwForbindelser_, &QListWidget::itemDoubleClicked, this, [this] { model_->DobbeltKlik(); });
    connect(lwForbindelser_, &QListWidget::customContextMenuRequested, this, &TfrmTilslut::ListePopup);
    row->addWidget(lwForbindelser_, 1);

    panAdgangsopl_ = new QWidget(central);
    panAdgangsopl_->setObjectName(QStringLiteral("panAdgangsopl"));
    // Stays disabled until SaetForbindelseValgt reports a chosen connection.
    panAdgangsopl_->setEnabled(false);
    auto* pan = new QVBoxLayout(panAdgangsopl_);
    auto* hoved = new QHBoxLayout;
    auto* overskrift = new QLabel(tr(" Adgangsoplysninger"), panAdgangsopl_);
    overskrift->setObjectName(QStringLiteral("lblAdgangsopl"));
    overskrift->setAutoFillBackground(true);
    overskrift->setBackgroundRole(QPalette::Dark);
    overskrift->setForegroundRole(QPalette::BrightText);
    hoved->addWidget(overskrift, 1);
    auto* skjul = new QToolButton(panAdgangsopl_);
    skjul->setObjectName(QStringLiteral("btnSkjulAdgangsopl"));
    skjul->setAutoRaise(true);
    skjul->setText(QStringLiteral("×"));
    skjul->setToolTip(tr("Skjul adgangsoplysninger"));
    // Goes through VisAdgangsopl so that the stored flag and the menu's check mark follow the
    // panel.
    connect(skjul, &QToolButton::clicked, this, [this] { VisAdgangsopl(false); });
    hoved->addWidget(skjul);
    pan->addLayout(hoved);
    auto* form = new QFormLayout;
    txtBrugerNavn_ = new QLineEdit(panAdgangsopl_);
    txtBrugerNavn_->setObjectName(QStringLiteral("txtBrugerNavn"));
    txtAdgangskode_ = new QLineEdit(panAdgangsopl_);
    txtAdgangskode_->setObjectName(QStringLiteral("txtAdgangskode"));
    txtAdgangskode_->setEchoMode(QLineEdit::Password);
    auto* stil = new StjerneStil;
    // setStyle does not take ownership, so the field is made the parent and deletes the style with
    // itself.
    stil->setParent(txtAdgangskode_);
    txtAdgangskode_->setStyle(stil);
    connect(txtBrugerNavn_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_->BrugerNavnAendret(t.toStdString()); });
    connect(txtAdgangskode_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_->AdgangskodeAendret(t.toStdString()); });
    form->addRow(tr("&Brugernavn:"), txtBrugerNavn_);
    form->addRow(tr("&Adgangskode:"), txtAdgangskode_);
    pan->addLayout(form);
    chkKode_ = new QCheckBox(tr("&Gem adgangskode"), panAdgangsopl_);
    chkKode_->setObjectName(QStringLiteral("chkKode"));
    connect(chkKode_, &QCheckBox::toggled, this, [this](bool gem) { model_->GemKodeAendret(gem); });
    pan->addWidget(chkKode_);
    auto* gemRaekke = new QHBoxLayout;
    auto* gemTekst = new QLabel(tr("Gem adgangsoplysninger:"), panAdgangsopl_);
    gemTekst->setObjectName(QStringLiteral("lblGem"));
    auto* gem = new QPushButton(panAdgangsopl_);
    gem->setObjectName(QStringLiteral("cmdGem"));
    gem->setIcon(QIcon(SmaaBillede(15)));
    gem->setToolTip(tr("Gem adgangsoplysninger"));
    // The button shows only a picture, so screen readers need a name set separately.
    gem->setAccessibleName(tr("Gem adgangsoplysninger"));
    gemTekst->setBuddy(gem);
    connect(gem, &QPushButton::clicked, this, [this] { model_->GemAdgangsoplysninger(); });
    gemRaekke->addWidget(gemTekst, 1);
    gemRaekke->addWidget(gem);
    pan->addLayout(gemRaekke);
    pan->addStretch(1);
    row->addWidget(panAdgangsopl_);
    setCentralWidget(central);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    HoldStatuslinjenBred(*bar);
    bar->setSizeGripEnabled(true);
    panel0_ = new QLabel(bar);
    panel0_->setObjectName(QStringLiteral("StatusBar1Panel0"));
    panel0_->setMinimumWidth(Dialogenheder(*this).X(110));
    // The hint is never shortened: the window is at least as wide as it needs.
    panel1_ = new QLabel(tr("Dobbeltklik på en forbindelse for at kalde op"), bar);
    panel1_->setObjectName(QStringLiteral("StatusBar1Panel1"));
    bar->addWidget(panel0_);
    bar->addWidget(panel1_, 1);
    setStatusBar(bar);
}

void TfrmTilslut::VisAdgangsopl(bool vis) {
    // The flag is kept even without controls, since both LavKontroller and GemPlacering read it.
    adgangsoplVist_ = vis;
    if (!lavet_) {
        return;
    }
    panAdgangsopl_->setVisible(vis);
    // setChecked emits toggled but not triggered, and the menu handler listens to triggered, so
    // this does not call back into VisAdgangsopl.
    A("mnuAdgangsopl")->setChecked(vis);
}

void TfrmTilslut::VisOm() {
    QMessageBox om(this);
    om.setObjectName(QStringLiteral("frmOm"));
    om.setWindowTitle(tr("Om Kaldometer"));
    om.setIconPixmap(StortBillede(2));
    om.setText(Q(kProgramnavn));
    om.setInformativeText(tr("Version %1\n\nTarnvig's Software").arg(QString::fromLatin1(kProgramVersion)));
    om.setStandardButtons(QMessageBox::Ok);
    om.exec();
}

void TfrmTilslut::ForbindVedOpstart() {
    model_->ForbindVedOpstart();
}

bool TfrmTilslut::event(QEvent* e) {
    if (e->type() == static_cast<QEvent::Type>(kOpkaldsNotifikation)) {
        const auto* n = static_cast<OpkaldsEvent*>(e);
        model_->Notifikation(n->opkald_, n->state_, n->error_);
        return true;
    }
    return QMainWindow::event(e);
}

void TfrmTilslut::GemPlacering() {
    const QRect g = geometry();
    // The km:: prefix is needed because this method hides the free function of the same name.
    // geometry() leaves out the window frame and setGeometry expects the same measure, so the
    // window does not drift between runs.
    km::GemPlacering(ctx_.store, TilslutPlacering{g.top(), g.left(), g.width(), g.height(), adgangsoplVist_});
}

void TfrmTilslut::hideEvent(QHideEvent* e) {
    GemPlacering();
    QMainWindow::hideEvent(e);
}

// --- TilslutPort

std::vector<std::string> TfrmTilslut::ListeTekster() const {
    // Answered by the model and not by the list widget, so it also works before the first show.
    return model_->Liste().Tekster();
}

int TfrmTilslut::ValgtIndeks() const {
    return model_->ValgtEmne();
}

void TfrmTilslut::VaelgEmne(int index) {
    model_->VaelgEmne(index);
    if (!lavet_) {
        // Without a list there is nothing to focus yet, so LavKontroller does it at the first
        // show.
        listeFokus_ = true;
        return;
    }
    lwForbindelser_->setFocus();
}

std::array<ProgramPunkt, 6> TfrmTilslut::Programmer() const {
    std::array<ProgramPunkt, 6> punkter;
    for (std::size_t i = 0; i < punkter.size(); ++i) {
        punkter[i] = ProgramPunkt{model_->Programmer()[i].Beskriv, model_->Programmer()[i].Sti};
    }
    return punkter;
}

void TfrmTilslut::KoerProgram(int n) {
    // The window's own menu calls the same model method with 1 to 6, so n counts from 1 although
    // Programmer() is indexed from 0.
    model_->KoerProgram(n);
}

void TfrmTilslut::KaldOp() {
    // Plain dialing; the menu item mnuKaldOp, and with it the button and the pop-up, uses
    // KaldOpOgLuk instead.
    model_->KaldOp();
}

void TfrmTilslut::Afbryd() {
    model_->Afbryd();
}

void TfrmTilslut::SikkerhedskopierOpkald() {
    ctx_.koersel.Maaling().SikkerhedskopiNu();
}

RasHandle TfrmTilslut::RasConn() const {
    // The handle is kept by the metering, not by the window, so this and SetRasConn work on the
    // same value.
    return ctx_.koersel.Maaling().Tilstand().RasConn;
}

void TfrmTilslut::SetRasConn(RasHandle conn) {
    ctx_.koersel.Maaling().SetRasConn(conn);
}

void TfrmTilslut::Vis() {
    setWindowState(windowState() & ~Qt::WindowMinimized); // a minimised window is restored
    show();
    HoldRammenPaaSkaermen(*this);
    // raise() changes only the stacking order; activateWindow() asks for the keyboard focus.
    raise();
    activateWindow();
}

void TfrmTilslut::Praesentation() {
    model_->Praesentation();
}

// --- TilslutVisning

void TfrmTilslut::SaetListeAktiv(bool aktiv) {
    if (lavet_) {
        lwForbindelser_->setEnabled(aktiv);
    }
    // The queued call waits for the event loop, so the phonebook is not read inside the meter's
    // own call. With this window as context, the call is dropped if the window goes first.
    if (aktiv && model_ && model_->TelefonbogVenter()) {
        // The call is ending right now; the phonebook is read again once that is done.
        QMetaObject::invokeMethod(
            this, [this] { model_->TelefonbogAendret(); }, Qt::QueuedConnection);
    }
}

void TfrmTilslut::SaetKaldOpTekst(const std::string& tekst) {
    if (!lavet_) {
        return;
    }
    // Changes only the pop-up's caption; mnuKaldOp keeps its own text and still does the work when
    // popKaldOp is chosen.
    A("popKaldOp")->setText(Q(tekst));
}

void TfrmTilslut::SkjulHvisSynlig() {
    if (isVisible()) {
        hide();
    }
}

} // namespace km::gui
