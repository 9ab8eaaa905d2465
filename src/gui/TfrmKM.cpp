#include "gui/TfrmKM.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "app/StatusEvent.h"
#include "app/TilslutPort.h"
#include "calllog/Datafiler.h"
#include "common/Text.h"
#include "gui/KmBilleder.h"
#include "gui/ProgramTitel.h"
#include "gui/TrayIcon.h"
#include "gui/WavePlay.h"

namespace km::gui {

namespace {

constexpr const char* kTitel = "Tarnvig's Kaldometer";
constexpr int kGemtBredde96 = 402;    // the strip with totals: lblSamForbrug ends at 398
constexpr int kVenstreInderst96 = 19; // shpVenstreInderst ends above the two bottom lines
constexpr int kLabelHoejde96 = 13;
constexpr int kMaxTelefonbog = 16;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A caption that shows "&" as itself.
QString MenuTekst(const std::string& s) {
    return Q(s).replace(u'&', QStringLiteral("&&"));
}

struct LabelDef {
    const char* name;
    int left, top, width; // width 0: as wide as its text
    int tag;
    const char* text;
    bool vaerdi;
};

// The two rows. The quota row is designed at top 40 and moved onto the main row at creation.
constexpr LabelDef kLabels[] = {
    {"lbl1", 4, 4, 0, 1, "Tid:", false},
    {"lblTid", 24, 4, 46, 1, "00:00:00", true},
    {"lbl2", 74, 4, 0, 1, "Beløb:", false},
    {"lblForbrug", 106, 4, 37, 1, "0,00", true},
    {"lbl3", 189, 4, 0, 1, "Samlet tid:", false},
    {"lblSamletTid", 240, 4, 46, 1, "00:00:00", true},
    {"lbl4", 289, 4, 0, 1, "Samlet beløb:", false},
    {"lblSamForbrug", 355, 4, 43, 1, "0,00", true},
    {"lblI1", 2, 40, 0, 2, "Dag:", false},
    {"lblITid", 25, 40, 44, 2, "00:00:00", true},
    {"lblI2", 72, 40, 0, 2, "Aften:", false},
    {"lblITidNT", 100, 40, 44, 2, "00:00:00", true},
    {"lblI3", 194, 40, 0, 2, "Rest, dag:", false},
    {"lblIRTid", 246, 40, 45, 2, "00:00:00", true},
    {"lblI4", 296, 40, 0, 2, "Rest, aften:", false},
    {"lblIRTidNT", 353, 40, 45, 2, "00:00:00", true},
};

// The pixel size at which text fits into room pixels (the design font is narrower than ours).
void Tilpas(QLabel* label, int pixelSize, int room) {
    QFont f = label->font();
    for (int px = pixelSize; px >= 7; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(label->text()) <= room) {
            break;
        }
    }
    label->setFont(f);
}

QWidget* Linje(QWidget* parent, const char* name, QPalette::ColorRole role) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, parent->palette().color(role));
    w->setPalette(p);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

} // namespace

TfrmKM::TfrmKM(StatusWindowContext context, QWidget* parent)
    : QWidget(parent), ctx_(std::move(context)),
      lukning_(ctx_.values, ctx_.store, ctx_.defaults, ctx_.dialogs, ctx_.network),
      heltalsfejl_(ctx_.store, ctx_.dialogs) {
    setObjectName(QStringLiteral("frmKM"));
    setWindowTitle(QString::fromUtf8(kTitel));
    if (const QScreen* s = screen()) {
        ppi_ = static_cast<int>(std::lround(s->logicalDotsPerInch()));
    }
    // The single call site of the access check for closing.
    lukning_.HarAdgangTilAfslut = [this] { return HarAdgang(5 /* retAfslut */); };

    SaetStier(ctx_.values, ctx_.defaults.context().programmappe,
              ctx_.defaults.ReadString(ctx_.store, "Opkaldsmappe"), ctx_.clock.Today());
    LavKontroller();
    LavMenu();
    gemtBredde_ = S(kGemtBredde96);

    ctx_.values.OpkaldMeldt = false;
    ctx_.values.Afslutter = false;
    ctx_.values.EgetOpkald = false;

    trace_ = std::make_unique<TRasConnTrace>(ctx_.network, ctx_.ui, ctx_.traceOptions);
    trace_->OnStateChange = [this](TRasConnTrace&, RasHandle h, int oldState, int newState) {
        StateChange(h, oldState, newState);
    };
    trace_->OnConnectionLost = [this](TRasConnTrace&, RasHandle) { ForbindelseVaek(); };
    trace_->OnError = [this](TRasConnTrace&, const std::string& message) { VisStatus(message); };

    trayIcon1_ = new TTrayIcon(this, this);
    trayIcon1_->setObjectName(QStringLiteral("TrayIcon1"));
    trayIcon1_->SetSeparateIcon(true);
    trayIcon1_->SetPopupMenu(popFunktioner_);
    connect(trayIcon1_, &TTrayIcon::OnClick, this, &TfrmKM::GendanFraAndenStart);
    trayIcon1_->SetActive(ctx_.defaults.ReadBool(ctx_.store, "Tray"));
    playerWave1_ = new TPlayerWave(this);
    playerWave1_->setObjectName(QStringLiteral("PlayerWave1"));
    playerWave1_->Loop = false;
    playerWave1_->Async = false;
    setWindowFlag(Qt::WindowStaysOnTopHint, ctx_.defaults.ReadBool(ctx_.store, "Topvindue"));

    SaetTitellinje(ctx_.defaults.ReadBool(ctx_.store, "Titel"),
                   ctx_.defaults.ReadBool(ctx_.store, "VisSamletData"));
    AnvendFarver();
    timRoeretLoeftes_->setInterval(ctx_.defaults.ReadInteger(ctx_.store, "RoeretLoeftes") * 1000);

    if (TrayAktiv()) {
        Minimer();
    } else {
        show();
        raise();
        activateWindow();
    }
}

TfrmKM::~TfrmKM() {
    trace_.reset(); // stops polling before the handlers' objects go
}

void TfrmKM::LavKontroller() {
    QFont grund = font();
    grund.setPixelSize(S(11)); // 8 point at 96 dpi

    for (const LabelDef& d : kLabels) {
        auto* l = new QLabel(QString::fromUtf8(d.text), this);
        l->setObjectName(QString::fromLatin1(d.name));
        l->setProperty("tag", d.tag);
        l->setFont(grund);
        // Creation moves the quota row onto the main row; VaelgRaekke chooses which shows.
        const int top = S(4);
        if (d.vaerdi) {
            l->setGeometry(S(d.left), top, S(d.width), S(kLabelHoejde96));
            l->setAlignment(Qt::AlignCenter);
            Tilpas(l, S(12), S(d.width) - 2); // 9 point
            l->setAutoFillBackground(true);
            vaerdiLabels_.push_back(l);
        } else {
            // Room up to the value label that follows it.
            const auto* next = std::find_if(std::begin(kLabels), std::end(kLabels),
                                            [&](const LabelDef& o) { return &o == &d + 1; });
            const int room = next != std::end(kLabels) ? S(next->left - d.left) - 1 : S(60);
            // The text starts one pixel in, as the design font's glyphs do: the strip without totals ends
            // one pixel into "Samlet tid:", and without the drawn frame nothing of it may show there.
            l->setContentsMargins(1, 0, 0, 0);
            Tilpas(l, S(11), room - 1);
            l->setGeometry(S(d.left), top, std::min(room, l->fontMetrics().horizontalAdvance(l->text()) + 2),
                           S(kLabelHoejde96));
        }
        l->setVisible(d.tag == 1);
        if (QString::fromLatin1(d.name) == QStringLiteral("lbl3")) {
            lbl3_ = l;
        }
    }

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setProperty("tag", 0);
    lblStatus_->setFont(grund);
    lblStatus_->setGeometry(S(8), S(20), S(kGemtBredde96 - 16), S(kLabelHoejde96));
    lblStatus_->hide();

    panKnapper_ = new QWidget(this);
    panKnapper_->setObjectName(QStringLiteral("panKnapper"));
    panKnapper_->setGeometry(S(146), S(2), S(42), S(17));
    auto knap = [this](const char* name, int left) {
        auto* b = new QToolButton(panKnapper_);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setGeometry(S(left), 0, S(21), S(17));
        b->setIconSize(QSize(S(16), S(16)) - QSize(2, 2));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnTilForm_ = knap("btnTilForm", 0);
    btnTilForm_->setToolTip(QStringLiteral("Menu"));
    btnTilForm_->setArrowType(Qt::DownArrow);
    connect(btnTilForm_, &QToolButton::clicked, this, &TfrmKM::AabnMenuVedKnap);
    btnTilslut_ = knap("btnTilslut", 21);
    btnTilslut_->setIcon(QIcon(SmaaBillede(2)));
    btnTilslut_->setEnabled(false); // until the connections window enables it
    btnTilslut_->installEventFilter(this);
    connect(btnTilslut_, &QToolButton::clicked, this, [this] {
        if (tilslut_ != nullptr) {
            tilslut_->KaldOp();
        }
    });
    btnAfbryd_ = knap("btnAfbryd", 21);
    btnAfbryd_->setToolTip(QStringLiteral("Læg på"));
    btnAfbryd_->setIcon(QIcon(SmaaBillede(3)));
    btnAfbryd_->hide();
    connect(btnAfbryd_, &QToolButton::clicked, this, [this] {
        if (tilslut_ != nullptr) {
            tilslut_->Afbryd();
        }
    });

    shpTopInderst_ = Linje(this, "shpTopInderst", QPalette::Light);
    shpVenstreInderst_ = Linje(this, "shpVenstreInderst", QPalette::Light);
    shpBundInderst_ = Linje(this, "shpBundInderst", QPalette::Mid);
    shpHoejreInderst_ = Linje(this, "shpHoejreInderst", QPalette::Mid);
    shpHoejre_ = Linje(this, "shpHoejre", QPalette::Shadow);
    shpBund_ = Linje(this, "shpBund", QPalette::Shadow);
    shpVenstreInderst_->setGeometry(0, 0, 1, S(kVenstreInderst96));

    timForbundet_ = new QTimer(this);
    timForbundet_->setObjectName(QStringLiteral("timForbundet"));
    timForbundet_->setInterval(2000);
    timForbundet_->setSingleShot(true);
    timRoeretLoeftes_ = new QTimer(this);
    timRoeretLoeftes_->setObjectName(QStringLiteral("timRoeretLoeftes"));
    timRoeretLoeftes_->setInterval(12000);
    timRoeretLoeftes_->setSingleShot(true);
}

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

void TfrmKM::LavMenu() {
    popFunktioner_ = new QMenu(this);
    popFunktioner_->setObjectName(QStringLiteral("popFunktioner"));
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "pop" + std::to_string(n);
        QAction* a = Punkt(popFunktioner_, name.c_str(), QString(),
                           QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + n)));
        a->setProperty("tag", n);
        a->setVisible(false);
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, n] { KoerProgram(n); });
    }
    Skille(popFunktioner_, "N1")->setVisible(false);

    forbindelse1_ = popFunktioner_->addMenu(QStringLiteral("&Kald op"));
    forbindelse1_->setObjectName(QStringLiteral("Forbindelse1Menu"));
    forbindelse1_->menuAction()->setObjectName(QStringLiteral("Forbindelse1"));
    forbindelse1_->menuAction()->setEnabled(false);
    for (int n = 1; n <= kKaldOpPunkter; ++n) {
        const std::string name = "popF" + std::to_string(n);
        QAction* a = Punkt(forbindelse1_, name.c_str(), QString(),
                           n == 9 ? QKeySequence(Qt::CTRL | Qt::Key_T) : QKeySequence());
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, n] { VaelgKaldOp(n); });
    }
    connect(forbindelse1_, &QMenu::aboutToShow, this, &TfrmKM::KaldOpPopup);

    Skille(popFunktioner_, "N6")->setVisible(false);
    QAction* afbryd =
        Punkt(popFunktioner_, "popAfbryd", QStringLiteral("&Læg på"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    afbryd->setVisible(false);
    connect(afbryd, &QAction::triggered, this, [this] {
        if (tilslut_ != nullptr) {
            tilslut_->Afbryd();
        }
    });
    Skille(popFunktioner_, "N7");
    Punkt(popFunktioner_, "popPrissammenligning", QStringLiteral("&Prissammenligning..."),
          QKeySequence(Qt::Key_F8));
    Punkt(popFunktioner_, "popMaaned", QStringLiteral("M&ånedsoversigt"), QKeySequence(Qt::Key_F9));
    Punkt(popFunktioner_, "popOversigt", QStringLiteral("&Opkaldsoversigt"), QKeySequence(Qt::Key_F11));
    Punkt(popFunktioner_, "mnuForbindelser1", QStringLiteral("&Forbindelser"), QKeySequence(Qt::Key_F12));
    Skille(popFunktioner_, "N2");
    Punkt(popFunktioner_, "popBrugere", QStringLiteral("&Brugere..."));
    Punkt(popFunktioner_, "popIndstil", QStringLiteral("&Indstillinger..."),
          QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_I));
    Skille(popFunktioner_, "N4");
    QAction* hjaelp = Punkt(popFunktioner_, "mnuHjaelp", QStringLiteral("&Hjælp"), QKeySequence(Qt::Key_F1));
    connect(hjaelp, &QAction::triggered, this, &TfrmKM::Hjaelp);
    Punkt(popFunktioner_, "popPraesentation", QStringLiteral("Præsentation"));
    Skille(popFunktioner_, "N3");
    QAction* minimer =
        Punkt(popFunktioner_, "mnuMinimer", QStringLiteral("&Minimer"), QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(minimer, &QAction::triggered, this, &TfrmKM::Minimer);
    Skille(popFunktioner_, "N5");
    QAction* afslut = Punkt(popFunktioner_, "mnuAfslut", QStringLiteral("&Afslut"));
    connect(afslut, &QAction::triggered, this, &QWidget::close);

    // Items whose windows do not exist yet stay disabled until they are wired.
    for (const char* name : {"popPrissammenligning", "popMaaned", "popOversigt", "mnuForbindelser1",
                             "popBrugere", "popIndstil", "popPraesentation"}) {
        popFunktioner_->findChild<QAction*>(QString::fromLatin1(name))->setEnabled(false);
    }
    connect(popFunktioner_, &QMenu::aboutToShow, this, &TfrmKM::PopFunktionerPopup);
    AktiverKommandoer();
}

void TfrmKM::AktiverKommandoer() {
    const bool harTilslut = tilslut_ != nullptr;
    for (int n = 1; n <= 6; ++n) {
        popFunktioner_->findChild<QAction*>(QStringLiteral("pop%1").arg(n))->setEnabled(harTilslut);
    }
    forbindelse1_->menuAction()->setEnabled(harTilslut);
    popFunktioner_->findChild<QAction*>(QStringLiteral("popAfbryd"))->setEnabled(harTilslut);
    const QString hjaelp = Q(ctx_.values.Programmappe) + QStringLiteral("help/index.html");
    popFunktioner_->findChild<QAction*>(QStringLiteral("mnuHjaelp"))->setEnabled(QFileInfo::exists(hjaelp));
}

void TfrmKM::SetTilslut(TilslutPort* tilslut) {
    tilslut_ = tilslut;
    lukning_.Tilslut = tilslut;
    heltalsfejl_.Tilslut = tilslut;
    btnTilslut_->setEnabled(tilslut != nullptr);
    AktiverKommandoer();
    if (tilslut != nullptr) {
        SetKommando(QStringLiteral("popMaaned"), [this] { tilslut_->VisMaanedsoversigt(); });
        SetKommando(QStringLiteral("mnuForbindelser1"), [this] { tilslut_->Vis(); });
        SetKommando(QStringLiteral("popPraesentation"), [this] { tilslut_->Praesentation(); });
    }
}

void TfrmKM::SetKommando(const QString& item, std::function<void()> handler) {
    auto* a = popFunktioner_->findChild<QAction*>(item);
    if (a == nullptr) {
        return;
    }
    a->disconnect(this);
    a->setEnabled(static_cast<bool>(handler));
    if (handler) {
        connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
    }
}

bool TfrmKM::HarAdgang(int ret) {
    return AdgangsKontrol ? AdgangsKontrol(ret) : true;
}

bool TfrmKM::TitelVises() const {
    return ctx_.defaults.ReadBool(ctx_.store, "Titel");
}

void TfrmKM::VisStatus(const std::string& text) {
    if (TitelVises()) {
        setWindowTitle(QString::fromUtf8(kTitel) + QStringLiteral(" - ") + Q(text));
    } else {
        lblStatus_->setText(Q(text));
    }
    DumpStatus(text);
}

void TfrmKM::SaetProgramtitel(const QString& titel) {
    gui::SaetProgramtitel(titel);
    if (!TitelVises()) {
        setWindowTitle(titel);
    }
}

void TfrmKM::DumpStatus(const std::string& text) const {
    if (ctx_.statusDump.empty()) {
        return;
    }
    std::ofstream out(ctx_.statusDump, std::ios::app | std::ios::binary);
    out << text << '\n';
}

void TfrmKM::VisStatuslinje() {
    const auto hoejde = VisStatuslinjeHoejde(ctx_.defaults.ReadBool(ctx_.store, "Opkaldsstatus"), titel_,
                                             height(), shpVenstreInderst_->height(), lblStatus_->height());
    if (hoejde) {
        lblStatus_->show();
        AnvendSize(width(), *hoejde);
    }
}

void TfrmKM::SkjulStatuslinje() {
    AnvendSize(width(), SkjulStatuslinjeHoejde(height(), shpVenstreInderst_->height(), lblStatus_->height()));
    lblStatus_->hide();
}

void TfrmKM::SaetTitellinje(bool titel, bool visSamlet) {
    titel_ = titel;
    const Titellinje t = BeregnTitellinje(titel, visSamlet, ppi_, gemtBredde_, lbl3_->x());
    for (QWidget* w :
         {shpTopInderst_, shpVenstreInderst_, shpBundInderst_, shpHoejreInderst_, shpHoejre_, shpBund_}) {
        w->setVisible(t.rammeSynlig);
    }
    const bool synlig = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, !t.kant);
    if (t.kant) {
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        setWindowFlag(Qt::WindowMinimizeButtonHint, true);
        setWindowFlag(Qt::WindowSystemMenuHint, true);
        unsetCursor();
    } else {
        setCursor(Qt::PointingHandCursor);
    }
    AnvendSize(t.clientWidth, t.clientHeight);
    shpHoejreInderst_->move(t.hoejreInderstLeft, shpHoejreInderst_->y());
    if (synlig) {
        show(); // changing the border hides a window
    }
}

void TfrmKM::AnvendSize(int clientWidth, int clientHeight) {
    setFixedSize(clientWidth, clientHeight);
}

void TfrmKM::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = width(), h = height();
    shpTopInderst_->setGeometry(0, 0, w, 1);
    shpBundInderst_->setGeometry(1, h - 2, w - 2, 1);
    shpHoejreInderst_->setGeometry(w - 2, 1, 1, h - 2);
    shpHoejre_->setGeometry(w - 1, 0, 1, h);
    shpBund_->setGeometry(0, h - 1, w, 1);
}

void TfrmKM::VaelgRaekke(bool kvote) {
    const int raekke = kvote ? 2 : 1;
    for (QLabel* l : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        l->setVisible(l->property("tag").toInt() == raekke);
    }
    lblStatus_->setVisible(true);
}

void TfrmKM::AnvendFarver() {
    const Farve bag = FraWindowsFarve(ctx_.defaults.ReadInteger(ctx_.store, "Baggrund"));
    const Farve skrift = FraWindowsFarve(ctx_.defaults.ReadInteger(ctx_.store, "Skrift"));
    for (QLabel* l : vaerdiLabels_) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(bag.r, bag.g, bag.b));
        p.setColor(QPalette::WindowText, QColor(skrift.r, skrift.g, skrift.b));
        l->setPalette(p);
    }
}

void TfrmKM::SaetOpkaldsknapper(bool ledig) {
    // The visibility as set, also while the window itself is hidden.
    const auto k = km::SaetOpkaldsknapper(ledig, !btnTilslut_->isHidden());
    if (!k) {
        return;
    }
    btnAfbryd_->setVisible(k->btnAfbryd);
    popFunktioner_->findChild<QAction*>(QStringLiteral("popAfbryd"))->setVisible(k->popAfbryd);
    popFunktioner_->findChild<QAction*>(QStringLiteral("N6"))->setVisible(k->N6);
    btnTilslut_->setVisible(k->btnTilslut);
}

void TfrmKM::HoldPaaSkaermen() {
    const QScreen* s = screen();
    if (s == nullptr) {
        return;
    }
    const QRect skaerm = s->geometry();
    const QRect ramme = frameGeometry();
    const WinRect nu{ramme.x() - skaerm.x(), ramme.y() - skaerm.y(), ramme.width(), ramme.height()};
    const WinRect ny = km::HoldPaaSkaermen(nu, skaerm.width(), skaerm.height());
    if (!(ny == nu)) {
        move(ny.left + skaerm.x(), ny.top + skaerm.y());
    }
}

std::string TfrmKM::DatafilNavn(TDateTime dato) const {
    return km::DatafilNavn(ctx_.defaults.ReadString(ctx_.store, "Opkaldsmappe"), dato);
}

void TfrmKM::LaesTelefonbog() {
    telefonbog_.clear();
    std::vector<std::string> navne;
    const unsigned fejl = ctx_.network.EnumEntries(navne);
    if (fejl != kRasOk) {
        VisStatus(Utf8Left(ctx_.network.ErrorText(fejl), 128));
        return;
    }
    if (navne.size() > static_cast<std::size_t>(kMaxTelefonbog)) {
        navne.resize(kMaxTelefonbog);
    }
    telefonbog_ = std::move(navne);
}

void TfrmKM::StateChange(RasHandle conn, int oldState, int newState) {
    RasConnRecord rec;
    std::optional<std::string> navn;
    if (trace_->FindConnection(conn, rec)) {
        navn = std::string(rec.szEntryName);
    }
    const StatusEventResult r = MeldTilstand(ctx_.values, static_cast<std::uint32_t>(newState), navn);
    VisStatus(r.tekst);
    if (OnTilstand) {
        OnTilstand(conn, oldState, newState, r.nytOpkald);
        return;
    }
    // Without metering the window only follows the call: hang-up button while it lasts.
    if (r.nytOpkald) {
        SaetOpkaldsknapper(false);
    }
    if (newState == static_cast<int>(RASCS_Connected)) {
        ctx_.values.OpkaldMeldt = false;
    } else if (newState == static_cast<int>(RASCS_Disconnected)) {
        ForbindelseVaek();
    }
}

void TfrmKM::ForbindelseVaek() {
    if (OnTilstand) {
        return; // the metering decides when a call has ended
    }
    ctx_.values.OpkaldMeldt = false;
    SaetOpkaldsknapper(true);
}

void TfrmKM::PopFunktionerPopup() {
    std::array<ProgramPunkt, 6> programmer{};
    int valgt = -1;
    if (tilslut_ != nullptr) {
        programmer = tilslut_->Programmer();
        valgt = tilslut_->ValgtIndeks();
    }
    const FunktionsMenu m = PopFunktionerVed(programmer, valgt);
    popFunktioner_->findChild<QAction*>(QStringLiteral("N1"))->setVisible(m.N1);
    for (int n = 1; n <= 6; ++n) {
        QAction* a = popFunktioner_->findChild<QAction*>(QStringLiteral("pop%1").arg(n));
        a->setVisible(m.pop[static_cast<std::size_t>(n - 1)]);
        a->setText(Q(m.caption[static_cast<std::size_t>(n - 1)]));
    }
}

void TfrmKM::KaldOpPopup() {
    if (tilslut_ == nullptr) {
        return;
    }
    const auto captions = KaldOpPunkter(tilslut_->ListeTekster());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        QAction* a = forbindelse1_->findChild<QAction*>(QStringLiteral("popF%1").arg(i + 1));
        a->setText(MenuTekst(captions[i]));
        a->setData(Q(captions[i]));
        a->setVisible(true);
    }
}

void TfrmKM::VaelgKaldOp(int n) {
    if (tilslut_ == nullptr) {
        return;
    }
    const QAction* a = forbindelse1_->findChild<QAction*>(QStringLiteral("popF%1").arg(n));
    const int emne = KaldOpEmne(tilslut_->ListeTekster(), a->data().toString().toStdString());
    if (emne < 0) {
        return; // a left-over item that names no entry any more
    }
    tilslut_->VaelgEmne(emne);
    tilslut_->KaldOp();
}

void TfrmKM::KoerProgram(int n) {
    if (tilslut_ != nullptr) {
        tilslut_->KoerProgram(n);
    }
}

void TfrmKM::AabnMenuVedKnap() {
    const QPoint hjoerne(panKnapper_->x() + btnTilForm_->x(), btnTilForm_->y() + btnTilForm_->height());
    popFunktioner_->popup(mapToGlobal(hjoerne));
}

void TfrmKM::Hjaelp() {
    ctx_.shell.OpenDocument(ctx_.values.Programmappe + "help/index.html");
}

bool TfrmKM::TrayAktiv() const {
    return trayIcon1_->Active() && trayIcon1_->ShellSupported();
}

void TfrmKM::Minimer() {
    // With the tray icon active the window is hidden and the icon stays.
    trayIcon1_->MinimizeApplication();
}

void TfrmKM::GendanFraAndenStart() {
    if (trayIcon1_->Minimized()) {
        trayIcon1_->RestoreApplication();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void TfrmKM::LukAfSystemet() {
    lukning_.CloseQuery(false);
    close();
}

void TfrmKM::closeEvent(QCloseEvent* e) {
    // The close box of the window system: with the tray icon active it minimises instead.
    if (e->spontaneous() && TrayAktiv() && !lukning_.Lukket()) {
        e->ignore();
        Minimer();
        return;
    }
    if (!lukning_.CloseQuery(true)) {
        e->ignore();
        return;
    }
    telefonbog_.clear();
    if (isHidden() && vist_) {
        // Hidden in the notification area: no hide event comes on the way out.
        lukning_.GemPosition(pos().y(), pos().x());
    }
    e->accept();
    emit Lukket();
}

void TfrmKM::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hidden on the way out only: the position of this run is kept for the next.
    if (ctx_.values.Afslutter && !e->spontaneous()) {
        lukning_.GemPosition(pos().y(), pos().x());
    }
}

void TfrmKM::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (vist_ || e->spontaneous()) {
        return;
    }
    vist_ = true;
    const QScreen* s = screen();
    const int skaermBredde = s != nullptr ? s->geometry().width() : 0;
    const int top = ctx_.store.ReadInteger("Start", "Top", ctx_.defaults.Integer("Top"));
    const int left = ctx_.store.ReadInteger("Start", "Left", skaermBredde - frameGeometry().width());
    move(left, top);
    HoldPaaSkaermen();
}

void TfrmKM::mousePressEvent(QMouseEvent* e) {
    if (!titel_ && e->button() == Qt::LeftButton) {
        traekker_ = true;
        traekFra_ = e->globalPosition().toPoint() - pos();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void TfrmKM::Flyt(QPoint topLeft) {
    move(topLeft);
    HoldPaaSkaermen();
}

void TfrmKM::mouseMoveEvent(QMouseEvent* e) {
    if (traekker_) {
        Flyt(e->globalPosition().toPoint() - traekFra_);
        e->accept();
        return;
    }
    QWidget::mouseMoveEvent(e);
}

void TfrmKM::mouseReleaseEvent(QMouseEvent* e) {
    traekker_ = false;
    QWidget::mouseReleaseEvent(e);
}

void TfrmKM::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!titel_ && e->button() == Qt::LeftButton) {
        traekker_ = false;
        Minimer();
        return;
    }
    QWidget::mouseDoubleClickEvent(e);
}

void TfrmKM::contextMenuEvent(QContextMenuEvent* e) {
    popFunktioner_->popup(e->globalPos());
}

bool TfrmKM::eventFilter(QObject* watched, QEvent* e) {
    if (watched == btnTilslut_ &&
        (e->type() == QEvent::Enter || e->type() == QEvent::ToolTip || e->type() == QEvent::MouseMove)) {
        btnTilslut_->setToolTip(QStringLiteral("Kald op til ") + Q(ctx_.values.Forbindelsesnavn));
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace km::gui
