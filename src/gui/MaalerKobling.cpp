#include "gui/MaalerKobling.h"

#include <array>

#include <QApplication>
#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/Koersel.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Sound.h"
#include "gui/TfrmKM.h"
#include "gui/TrayIcon.h"
#include "gui/WavePlay.h"
#include "metering/ProgramValues.h"
#include "platform/qt/QtText.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km::gui {

namespace {

using platform::Q;

const char* Navn(Etiket e) {
    switch (e) {
    case Etiket::lblTid:
        return "lblTid";
    case Etiket::lblForbrug:
        return "lblForbrug";
    case Etiket::lblSamletTid:
        return "lblSamletTid";
    case Etiket::lblSamForbrug:
        return "lblSamForbrug";
    case Etiket::lblITid:
        return "lblITid";
    case Etiket::lblITidNT:
        return "lblITidNT";
    case Etiket::lblIRTid:
        return "lblIRTid";
    case Etiket::lblIRTidNT:
        return "lblIRTidNT";
    case Etiket::lblData:
        return "lblData";
    case Etiket::lblDataRest:
        return "lblDataRest";
    }
    return "";
}

} // namespace

bool VisAdvarsel(TfrmKM& frm, Dialogs& dialogs, const std::string& titel, const std::string& tekst) {
    frm.VisStatus(tekst);
    TTrayIcon* t = frm.TrayIcon1();
    if (t != nullptr && t->Active() && t->SystemTrayIcon() != nullptr &&
        QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages()) {
        t->SystemTrayIcon()->showMessage(Q(titel), Q(tekst), QSystemTrayIcon::Warning);
        return true;
    }
    // No notification area answers: a box, once the meter's tick that warns has returned.
    QTimer::singleShot(0, &frm, [&dialogs, titel, tekst] {
        dialogs.Message(tekst, titel, DlgButtons::Ok, DlgIcon::Warning);
    });
    return false;
}

// The status window as the meter's view.
class MaalerKobling::Visning : public StatusVisning, public BudgetVisning, public DataVisning {
public:
    Visning(TfrmKM& frm, Dialogs& dialogs) : frm_(frm), dialogs_(dialogs) {}
    void SaetEtiket(Etiket e, const std::string& tekst) override {
        frm_.SaetEtiket(QString::fromLatin1(Navn(e)), Q(tekst));
    }
    void SaetTip(const std::string& tekst) override {
        if (TTrayIcon* t = frm_.TrayIcon1()) {
            t->SetHint(Q(tekst));
        }
    }
    void SaetProgramtitel(const std::string& tekst) override { frm_.SaetProgramtitel(Q(tekst)); }
    void VisStatus(const std::string& tekst) override { frm_.VisStatus(tekst); }
    void SaetOpkaldsknapper(bool ledig) override { frm_.SaetOpkaldsknapper(ledig); }
    void SkjulStatuslinje() override { frm_.SkjulStatuslinje(); }
    void VaelgRaekke(bool kvote) override { frm_.VaelgRaekke(kvote); }
    void VisDataFelter(bool vis, const std::string& overskrift) override {
        frm_.VisDataFelter(vis, Q(overskrift));
    }
    void VisSomTrayKlik() override { frm_.GendanFraAndenStart(); }
    void GendanProgram() override {
        frm_.showNormal();
        frm_.raise();
    }
    void MinimerProgram() override { frm_.Minimer(); }
    bool TrayAktiv() const override { return frm_.TrayIcon1() != nullptr && frm_.TrayIcon1()->Active(); }
    bool StatusvindueSkjult() const override { return !frm_.isVisible(); }
    void BudgetAdvarsel(const std::string& tekst) override {
        VisAdvarsel(frm_, dialogs_, QCoreApplication::translate("MaalerKobling", "Budget").toStdString(),
                    tekst);
        // The value labels in each other's colours until the call ends.
        budgetOmvendt_ = true;
        Farver();
    }
    void BudgetSlut() override {
        budgetOmvendt_ = false;
        Farver();
    }
    void DataAdvarsel(const std::string& tekst) override {
        VisAdvarsel(frm_, dialogs_, QCoreApplication::translate("MaalerKobling", "Datakvote").toStdString(),
                    tekst);
    }
    // Beyond the daily allowance the value labels are in each other's colours, as at the budget's warning.
    void DagsKvoteOverskredet(bool over) override {
        dagOmvendt_ = over;
        Farver();
    }

private:
    // The stored colours, swapped while either warning holds: two warnings must not swap them back.
    void Farver() {
        frm_.AnvendFarver();
        if (budgetOmvendt_ || dagOmvendt_) {
            frm_.BytFarver();
        }
    }

    bool budgetOmvendt_ = false;
    bool dagOmvendt_ = false;
    TfrmKM& frm_;
    Dialogs& dialogs_;
};

// The two timers of the connections window and the two of the status window.
// While the metering tick runs it also makes the tracer's safety polls (see the constructor).
class MaalerKobling::Timere : public MaaleTimere {
public:
    Timere(QTimer* online, QTimer* lyd, QTimer* forbundet, QTimer* roeret, TRasConnTrace& trace)
        : timers_{online, lyd, forbundet, roeret}, trace_(trace) {}
    void Start(TimerId id, int intervalMs) override {
        QTimer* t = timers_[static_cast<std::size_t>(id)];
        t->setInterval(intervalMs);
        t->start();
        if (id == TimerId::timOnline) {
            trace_.SetOwnerPolls(true);
        }
    }
    void Stop(TimerId id) override {
        timers_[static_cast<std::size_t>(id)]->stop();
        if (id == TimerId::timOnline) {
            trace_.SetOwnerPolls(false);
        }
    }
    bool Aktiv(TimerId id) const override { return timers_[static_cast<std::size_t>(id)]->isActive(); }

private:
    std::array<QTimer*, 4> timers_;
    TRasConnTrace& trace_;
};

// The interval sound through the status window's wave player.
class MaalerKobling::Lyd : public Sound {
public:
    explicit Lyd(TfrmKM& frm) : frm_(frm) {}
    bool Play(const std::string& path) override {
        TPlayerWave* p = frm_.PlayerWave1();
        if (p == nullptr) {
            return false;
        }
        // The player's Play takes no arguments, so the file and its kind must be set first.
        p->WaveName = Q(path);
        p->WhereWave = TWhereWave::wwInFile;
        return p->Play();
    }
    bool PlayLooped(const std::string& path) override { return Play(path); }
    void Stop() override {
        if (TPlayerWave* p = frm_.PlayerWave1()) {
            p->Stop();
        }
    }

private:
    TfrmKM& frm_;
};

MaalerKobling::MaalerKobling(TfrmKM& frm, Dialogs& dialogs, Koersel& koersel) : QObject(&frm) {
    timOnline_ = new QTimer(this);
    timOnline_->setObjectName(QStringLiteral("timOnline"));
    // Never early: a tick that comes a little before its second would show the previous second.
    timOnline_->setTimerType(Qt::PreciseTimer);
    timLyd_ = new QTimer(this);
    timLyd_->setObjectName(QStringLiteral("timLyd"));
    visning_ = std::make_unique<Visning>(frm, dialogs);
    timere_ = std::make_unique<Timere>(timOnline_, timLyd_, frm.timForbundet(), frm.timRoeretLoeftes(),
                                       koersel.Tracer());
    lyd_ = std::make_unique<Lyd>(frm);

    Maaler& maaler = koersel.Maaling();
    StatusOpkald& opkald = koersel.Opkald();
    TRasConnTrace& trace = koersel.Tracer();
    connect(timOnline_, &QTimer::timeout, this, [this, &maaler, &trace] {
        maaler.timOnlineTimer();
        // The tracer's safety poll in the same wake-up as the tick, after it: its thread need not wake
        // every few seconds of a call. Queued, so its events never run inside the tick.
        QMetaObject::invokeMethod(
            this, [this, &trace] { trace.PollIfDue(timOnline_->interval()); }, Qt::QueuedConnection);
    });
    connect(timLyd_, &QTimer::timeout, this, [&maaler] { maaler.timLydTimer(); });
    connect(frm.timForbundet(), &QTimer::timeout, this, [&opkald] { opkald.timForbundetTimer(); });
    connect(frm.timRoeretLoeftes(), &QTimer::timeout, this, [&opkald] { opkald.timRoeretLoeftesTimer(); });
    tilknyttet_ =
        koersel.TilknytStatusvindue(StatusvinduesVisning{*visning_, *visning_, *visning_, *lyd_, *timere_});
}

MaalerKobling::~MaalerKobling() {
    timere_->Stop(TimerId::timOnline); // the tracer takes its safety polls back
}

} // namespace km::gui
