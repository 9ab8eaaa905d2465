// The status window: its controls, the status text, the strip's rows, size and colours, and the following
// of a call when no metering is wired.

#include "gui/TfrmKM.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "app/Farve.h"
#include "app/Koersel.h"
#include "app/StatusEvent.h"
#include "app/TilslutPort.h"
#include "calllog/Datafiler.h"
#include "common/Programnavn.h"
#include "gui/FoersteBillede.h"
#include "gui/KmBilleder.h"
#include "gui/MaalerKobling.h"
#include "gui/ProgramTitel.h"
#include "gui/TrayIcon.h"
#include "gui/WavePlay.h"
#include "platform/qt/QtText.h"

namespace km::gui {

namespace {

constexpr int kGemtBredde96 = 402;    // the strip with totals: lblSamForbrug ends at 398
constexpr int kVenstreInderst96 = 19; // shpVenstreInderst ends above the two bottom lines
constexpr int kLabelHoejde96 = 13;

using platform::Q;

struct LabelDef {
    const char* name;
    int left, top, width; // width 0: as wide as its text
    int tag;
    const char* text;
    bool vaerdi;
};

// The two rows. The quota row is designed at top 40 and moved onto the main row at creation.
constexpr LabelDef kLabels[] = {
    {"lbl1", 4, 4, 0, 1, QT_TRANSLATE_NOOP("km::gui::TfrmKM", "Tid:"), false},
    {"lblTid", 24, 4, 46, 1, "00:00:00", true},
    {"lbl2", 74, 4, 0, 1, QT_TRANSLATE_NOOP("km::gui::TfrmKM", "Beløb:"), false},
    {"lblForbrug", 106, 4, 37, 1, "0,00", true},
    {"lbl3", 189, 4, 0, 1, QT_TRANSLATE_NOOP("km::gui::TfrmKM", "Samlet tid:"), false},
    {"lblSamletTid", 240, 4, 46, 1, "00:00:00", true},
    {"lbl4", 289, 4, 0, 1, QT_TRANSLATE_NOOP("km::gui::TfrmKM", "Samlet beløb:"), false},
    {"lblSamForbrug", 355, 4, 43, 1, "0,00", true},
    {"lblI1", 2, 40, 0, 2, QT_TRANSLATE_NOOP("km::gui::TfrmKM", "Dag:"), false},
    {"lblITid", 25, 40, 44, 2, "00:00:00", true},
    {"lblI2", 72, 40, 0, 2, QT_TRANSLATE_NOOP("km::gui::TfrmKM", "Aften:"), false},
    {"lblITidNT", 100, 40, 44, 2, "00:00:00", true},
    {"lblI3", 194, 40, 0, 2, QT_TRANSLATE_NOOP("km::gui::TfrmKM", "Rest, dag:"), false},
    {"lblIRTid", 246, 40, 45, 2, "00:00:00", true},
    {"lblI4", 296, 40, 0, 2, QT_TRANSLATE_NOOP("km::gui::TfrmKM", "Rest, aften:"), false},
    {"lblIRTidNT", 353, 40, 45, 2, "00:00:00", true},
    // A data scheme: the call's megabytes and what is left of the allowance, in place of the totals.
    {"lblD1", 189, 40, 0, 3, QT_TRANSLATE_NOOP("km::gui::TfrmKM", "MB:"), false},
    {"lblData", 212, 40, 74, 3, "0,0", true},
    {"lblD2", 289, 40, 0, 3, QT_TRANSLATE_NOOP("km::gui::TfrmKM", "Rest:"), false},
    {"lblDataRest", 322, 40, 76, 3, "\u2013", true},
};
// Where the data labels take the place of the row's own: from "Samlet tid:" on.
constexpr int kDataFra96 = 189;

// The widest text a value label must hold: a time of day or an amount up to a few thousand kroner.
QString Skabelon(const LabelDef& d) {
    if (d.tag == 3) {
        return QStringLiteral("99.999,9"); // megabytes
    }
    return QString::fromUtf8(d.text).contains(u':') ? QStringLiteral("00:00:00") : QStringLiteral("999,99");
}

// A caption in the run's language; a value's first text as it is.
QString Tekst(const LabelDef& d) {
    return d.vaerdi ? QString::fromUtf8(d.text) : TfrmKM::tr(d.text);
}

constexpr int kMellemrum96 = 2; // between a caption and its value box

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

TfrmKM::TfrmKM(StatusWindowContext context, QWidget* parent) : QWidget(parent), ctx_(std::move(context)) {
    setObjectName(QStringLiteral("frmKM"));
    setWindowTitle(QString::fromUtf8(kProgramnavn));
    if (const QScreen* s = screen()) {
        ppi_ = static_cast<int>(std::lround(s->logicalDotsPerInch()));
    }
    LavKontroller();
    LavMenu();
    gemtBredde_ = S(kGemtBredde96);

    trayIcon1_ = new TTrayIcon(this, this);
    trayIcon1_->setObjectName(QStringLiteral("TrayIcon1"));
    trayIcon1_->SetSeparateIcon(true);
    trayIcon1_->SetPopupMenu(popFunktioner_);
    connect(trayIcon1_, &TTrayIcon::OnClick, this, &TfrmKM::GendanFraAndenStart);
    trayIcon1_->SetActive(model_.Tray());
    playerWave1_ = new TPlayerWave(this);
    playerWave1_->setObjectName(QStringLiteral("PlayerWave1"));
    playerWave1_->Loop = false;
    playerWave1_->Async = false;
    maaling_ = std::make_unique<MaalerKobling>(*this, ctx_.dialogs, ctx_.koersel);
    tilslutLytter_ = ctx_.koersel.TilslutAendret.Lyt([this] { TilslutSkiftet(); });
    kommandoLytter_ = ctx_.koersel.KommandoerAendret.Lyt([this] { AktiverKommandoer(); });
    TilslutSkiftet();
    AnvendIndstillinger();
    indstillingsLyttere_.push_back(ctx_.koersel.IndstillingerAendret.Lyt([this] { AnvendIndstillinger(); }));
    indstillingsLyttere_.push_back(ctx_.koersel.FarverAendret.Lyt([this] { AnvendFarver(); }));
    indstillingsLyttere_.push_back(ctx_.koersel.LydfilValgt.Lyt(
        [this](const std::string& fil) { playerWave1_->WaveName = QString::fromStdString(fil); }));

    Placer();
    if (TrayAktiv()) {
        Minimer();
    } else {
        show();
        raise();
        activateWindow();
    }
    // Fonts from the cache are checked, and newly fitted ones written to it, once the window has drawn
    // itself (or at once when it stays hidden): the file's flushes wait no frame.
    if (isVisible()) {
        new EfterFoersteBillede(
            *this, [this] { KontrollerSkrifter(); }, this);
    } else {
        QTimer::singleShot(0, this, &TfrmKM::KontrollerSkrifter);
    }
}

TfrmKM::~TfrmKM() {
    maaling_.reset(); // the meter shows nothing here once the labels begin to go
}

void TfrmKM::LavKontroller() {
    QFont grund = font();
    grund.setPixelSize(S(11)); // 8 point at 96 dpi
    QFont vaerdi = grund;
    vaerdi.setPixelSize(S(12)); // 9 point
    std::vector<Plads> vaerdiPladser, tekstPladser;
    for (const LabelDef& d : kLabels) {
        if (d.vaerdi) {
            vaerdiPladser.push_back({Skabelon(d), S(d.width) - 2});
        } else {
            const LabelDef& naeste = *(&d + 1); // every caption is followed by its value label
            // The text starts one pixel in, as the design font's glyphs do (see below).
            tekstPladser.push_back({Tekst(d), S(naeste.left - d.left - kMellemrum96) - 1});
        }
    }
    // The design font is narrower than ours. Rather than a smaller size, the labels of one kind share the
    // widest stretch at which each of their texts fits its room (gui/SmalSkrift).
    vaerdiSkrift_ = skriftBredder_.Smallere(vaerdi, std::move(vaerdiPladser));
    tekstSkrift_ = skriftBredder_.Smallere(grund, std::move(tekstPladser));

    for (const LabelDef& d : kLabels) {
        auto* l = new QLabel(Tekst(d), this);
        l->setObjectName(QString::fromLatin1(d.name));
        l->setProperty("tag", d.tag);
        // Creation moves the quota row onto the main row; VaelgRaekke chooses which shows.
        if (d.vaerdi) {
            l->setGeometry(S(d.left), S(4), S(d.width), S(kLabelHoejde96));
            l->setAlignment(Qt::AlignCenter);
            l->setAutoFillBackground(true);
            vaerdiLabels_.push_back(l);
        } else {
            // The text starts one pixel in, as the design font's glyphs do: the strip without totals ends
            // one pixel into "Samlet tid:", and without the drawn frame nothing of it may show there.
            l->setContentsMargins(1, 0, 0, 0);
        }
        etiketter_.push_back(l);
        if (QString::fromLatin1(d.name) == QStringLiteral("lbl3")) {
            lbl3_ = l;
        }
    }

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setProperty("tag", 0);
    lblStatus_->setGeometry(S(8), S(20), S(kGemtBredde96 - 16), S(kLabelHoejde96));
    lblStatus_->hide();
    AnvendSkrifter();
    // Shown only now: a caption shown before its font and width are set would first size itself in the
    // default font, a font engine of its own that the strip never draws with.
    for (std::size_t i = 0; i < etiketter_.size(); ++i) {
        etiketter_[i]->setVisible(kLabels[i].tag == 1);
    }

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
    btnTilForm_->setToolTip(tr("Menu"));
    btnTilForm_->setArrowType(Qt::DownArrow);
    connect(btnTilForm_, &QToolButton::clicked, this, &TfrmKM::AabnMenuVedKnap);
    btnTilslut_ = knap("btnTilslut", 21);
    btnTilslut_->setIcon(QIcon(SmaaBillede(2)));
    btnTilslut_->setEnabled(false); // until the connections window enables it
    btnTilslut_->installEventFilter(this);
    connect(btnTilslut_, &QToolButton::clicked, this, [this] {
        if (TilslutPort* t = Tilslut()) {
            t->KaldOp();
        }
    });
    btnAfbryd_ = knap("btnAfbryd", 21);
    btnAfbryd_->setToolTip(tr("Læg på"));
    btnAfbryd_->hide(); // its image is drawn when a call first shows it
    connect(btnAfbryd_, &QToolButton::clicked, this, [this] {
        if (TilslutPort* t = Tilslut()) {
            t->Afbryd();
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
    // It decides when charged time starts: never a coarse timer's few per cent early or late.
    timRoeretLoeftes_->setTimerType(Qt::PreciseTimer);
}

void TfrmKM::AnvendSkrifter() {
    const QFont& grund = tekstSkrift_.skrift;
    for (std::size_t i = 0; i < etiketter_.size(); ++i) {
        const LabelDef& d = kLabels[i];
        QLabel* l = etiketter_[i];
        l->setFont(grund);
        if (d.vaerdi) {
            l->setFont(vaerdiSkrift_.skrift);
        } else {
            // Room up to the value label that follows it, less a gap.
            const LabelDef& naeste = kLabels[i + 1];
            const int room = S(naeste.left - d.left - kMellemrum96);
            l->setGeometry(S(d.left), S(4), std::min(room, l->fontMetrics().horizontalAdvance(l->text()) + 2),
                           S(kLabelHoejde96));
        }
    }
    lblStatus_->setFont(grund);
}

void TfrmKM::KontrollerSkrifter() {
    const bool vaerdi = skriftBredder_.Kontroller(vaerdiSkrift_);
    const bool tekst = skriftBredder_.Kontroller(tekstSkrift_);
    if (vaerdi || tekst) {
        AnvendSkrifter();
    }
    skriftBredder_.Gem();
}

TilslutPort* TfrmKM::Tilslut() const {
    return ctx_.koersel.Tilslut();
}

void TfrmKM::TilslutSkiftet() {
    btnTilslut_->setEnabled(Tilslut() != nullptr);
    AktiverKommandoer();
}

bool TfrmKM::TitelVises() const {
    return model_.Titel();
}

void TfrmKM::AnvendIndstillinger() {
    timRoeretLoeftes_->setInterval(model_.RoeretLoeftesMs());
    AnvendFarver();
    SaetUdseende(model_.Oeverst(), model_.Titel(), model_.VisSamlet());
}

void TfrmKM::VisStatus(const std::string& text) {
    if (const auto titel = StatusTitel(TitelVises(), text)) {
        setWindowTitle(Q(*titel));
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
    const auto hoejde = VisStatuslinjeHoejde(model_.Opkaldsstatus(), titel_, height(),
                                             shpVenstreInderst_->height(), lblStatus_->height());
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
    SaetUdseende(windowFlags().testFlag(Qt::WindowStaysOnTopHint), titel, visSamlet);
}

void TfrmKM::SaetUdseende(bool oeverst, bool titel, bool visSamlet) {
    titel_ = titel;
    const Titellinje t = BeregnTitellinje(titel, visSamlet, ppi_, gemtBredde_, lbl3_->x());
    for (QWidget* w :
         {shpTopInderst_, shpVenstreInderst_, shpBundInderst_, shpHoejreInderst_, shpHoejre_, shpBund_}) {
        w->setVisible(t.rammeSynlig);
    }
    Qt::WindowFlags flag = windowFlags();
    flag.setFlag(Qt::WindowStaysOnTopHint, oeverst);
    flag.setFlag(Qt::FramelessWindowHint, !t.kant);
    if (t.kant) {
        flag.setFlag(Qt::WindowMaximizeButtonHint, false);
        flag.setFlag(Qt::WindowMinimizeButtonHint, true);
        flag.setFlag(Qt::WindowSystemMenuHint, true);
        unsetCursor();
    } else {
        setCursor(Qt::PointingHandCursor);
    }
    AnvendSize(t.clientWidth, t.clientHeight);
    shpHoejreInderst_->move(t.hoejreInderstLeft, shpHoejreInderst_->y());
    if (flag != windowFlags()) {
        // New flags hide the window and make its native window again; one change shows it once, with all of
        // them (a second change right after loses the window manager's states, "above" among them).
        const bool synlig = isVisible();
        setWindowFlags(flag);
        if (synlig) {
            show();
        }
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
    kvoteRaekke_ = kvote;
    const int raekke = kvote ? 2 : 1;
    const bool medData = dataFelter_ && !kvote;
    for (QLabel* l : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const int tag = l->property("tag").toInt();
        const bool erstattet = medData && tag == 1 && l->x() >= S(kDataFra96);
        l->setVisible((tag == raekke && !erstattet) || (tag == 3 && medData));
    }
    lblStatus_->setVisible(true);
}

void TfrmKM::VisDataFelter(bool vis, const QString& overskrift) {
    dataFelter_ = vis;
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblD1"))) {
        l->setText(overskrift);
    }
    VaelgRaekke(kvoteRaekke_);
}

void TfrmKM::AnvendFarver() {
    const Farve bag = model_.Baggrund();
    const Farve skrift = model_.Skrift();
    for (QLabel* l : vaerdiLabels_) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(bag.r, bag.g, bag.b));
        p.setColor(QPalette::WindowText, QColor(skrift.r, skrift.g, skrift.b));
        l->setPalette(p);
    }
}

void TfrmKM::SaetEtiket(const QString& navn, const QString& tekst) {
    // Called for four labels at every tick: the strip's own labels by name, before a walk of all children.
    const auto egen = std::find_if(etiketter_.begin(), etiketter_.end(),
                                   [&navn](const QLabel* l) { return l->objectName() == navn; });
    if (QLabel* l = egen != etiketter_.end() ? *egen : findChild<QLabel*>(navn)) {
        l->setText(tekst);
    }
}

void TfrmKM::BytFarver() {
    for (QLabel* l : findChildren<QLabel*>()) {
        if (l->autoFillBackground()) {
            QPalette p = l->palette();
            const QColor bag = p.color(QPalette::Window);
            p.setColor(QPalette::Window, p.color(QPalette::WindowText));
            p.setColor(QPalette::WindowText, bag);
            l->setPalette(p);
        }
    }
}

void TfrmKM::SaetOpkaldsknapper(bool ledig) {
    // The visibility as set, also while the window itself is hidden.
    const auto k = km::SaetOpkaldsknapper(ledig, !btnTilslut_->isHidden());
    if (!k) {
        return;
    }
    if (k->btnAfbryd && btnAfbryd_->icon().isNull()) {
        btnAfbryd_->setIcon(QIcon(SmaaBillede(3)));
    }
    btnAfbryd_->setVisible(k->btnAfbryd);
    popFunktioner_->findChild<QAction*>(QStringLiteral("popAfbryd"))->setVisible(k->popAfbryd);
    popFunktioner_->findChild<QAction*>(QStringLiteral("N6"))->setVisible(k->N6);
    btnTilslut_->setVisible(k->btnTilslut);
}

void TfrmKM::SaetKaldOpAktiv(bool aktiv) {
    btnTilslut_->setEnabled(aktiv);
}

std::string TfrmKM::DatafilNavn(TDateTime dato) const {
    return model_.DatafilNavn(dato);
}

void TfrmKM::LaesTelefonbog() {
    Resultat<std::vector<std::string>> t = km::LaesTelefonbog(ctx_.network);
    if (!t.Ok()) {
        telefonbog_.clear();
        VisStatus(t.Besked());
        return;
    }
    telefonbog_ = std::move(t).Vaerdi();
}

} // namespace km::gui
