#include "app/Koersel.h"

#include <mutex>
#include <vector>

#include "app/IndstillingerModel.h"
#include "app/StatusEvent.h"
#include "app/TilslutPort.h"
#include "app/UiInvoker.h"
#include "common/Clock.h"
#include "common/Sound.h"
#include "metering/ProgramValues.h"
#include "settings/StartDefaults.h"

namespace km {

// The meter's views, passed on to the windows registered now; nothing while none is.
class Koersel::Videre : public StatusVisning,
                        public BudgetVisning,
                        public DataVisning,
                        public TilslutVisning,
                        public MaaleTimere,
                        public Sound {
public:
    std::shared_ptr<const StatusvinduesVisning> status;
    TilslutVisning* tilslut = nullptr;

    // f on the status window's views, when one is registered.
    template <class F> void TilStatus(F&& f) const {
        if (status) {
            f(*status);
        }
    }
    template <class F> void TilTilslut(F&& f) const {
        if (tilslut != nullptr) {
            f(*tilslut);
        }
    }

    // --- StatusVisning
    void SaetEtiket(Etiket e, const std::string& t) override {
        TilStatus([&](const auto& v) { v.status.SaetEtiket(e, t); });
    }
    void SaetTip(const std::string& t) override {
        TilStatus([&](const auto& v) { v.status.SaetTip(t); });
    }
    void SaetProgramtitel(const std::string& t) override {
        TilStatus([&](const auto& v) { v.status.SaetProgramtitel(t); });
    }
    void VisStatus(const std::string& t) override {
        TilStatus([&](const auto& v) { v.status.VisStatus(t); });
    }
    void SaetOpkaldsknapper(bool ledig) override {
        TilStatus([&](const auto& v) { v.status.SaetOpkaldsknapper(ledig); });
    }
    void SkjulStatuslinje() override {
        TilStatus([&](const auto& v) { v.status.SkjulStatuslinje(); });
    }
    void VaelgRaekke(bool kvote) override {
        TilStatus([&](const auto& v) { v.status.VaelgRaekke(kvote); });
    }
    void VisDataFelter(bool data, const std::string& overskrift) override {
        TilStatus([&](const auto& v) { v.status.VisDataFelter(data, overskrift); });
    }
    void VisSomTrayKlik() override {
        TilStatus([&](const auto& v) { v.status.VisSomTrayKlik(); });
    }
    void GendanProgram() override {
        TilStatus([&](const auto& v) { v.status.GendanProgram(); });
    }
    void MinimerProgram() override {
        TilStatus([&](const auto& v) { v.status.MinimerProgram(); });
    }
    bool TrayAktiv() const override { return status && status->status.TrayAktiv(); }
    bool StatusvindueSkjult() const override { return status && status->status.StatusvindueSkjult(); }

    // --- BudgetVisning, DataVisning
    void BudgetAdvarsel(const std::string& t) override {
        TilStatus([&](const auto& v) { v.budget.BudgetAdvarsel(t); });
    }
    void BudgetSlut() override {
        TilStatus([&](const auto& v) { v.budget.BudgetSlut(); });
    }
    void DataAdvarsel(const std::string& t) override {
        TilStatus([&](const auto& v) { v.data.DataAdvarsel(t); });
    }
    void DagsKvoteOverskredet(bool over) override {
        TilStatus([&](const auto& v) { v.data.DagsKvoteOverskredet(over); });
    }

    // --- TilslutVisning
    void SaetListeAktiv(bool aktiv) override {
        TilTilslut([&](TilslutVisning& v) { v.SaetListeAktiv(aktiv); });
    }
    void SaetKaldOpTekst(const std::string& t) override {
        TilTilslut([&](TilslutVisning& v) { v.SaetKaldOpTekst(t); });
    }
    void SkjulHvisSynlig() override {
        TilTilslut([&](TilslutVisning& v) { v.SkjulHvisSynlig(); });
    }

    // --- MaaleTimere
    void Start(TimerId id, int intervalMs) override {
        TilStatus([&](const auto& v) { v.timere.Start(id, intervalMs); });
    }
    void Stop(TimerId id) override {
        TilStatus([&](const auto& v) { v.timere.Stop(id); });
    }
    bool Aktiv(TimerId id) const override { return status && status->timere.Aktiv(id); }

    // --- Sound
    bool Play(const std::string& path) override { return status && status->lyd.Play(path); }
    bool PlayLooped(const std::string& path) override { return status && status->lyd.PlayLooped(path); }
    void Stop() override {
        TilStatus([&](const auto& v) { v.lyd.Stop(); });
    }
};

// The phonebook's notice may come on any thread and after the program has begun to end.
struct Koersel::Vagt {
    std::mutex m;
    Koersel* koersel = nullptr;
};

Koersel::Koersel(const KoerselPorte& porte)
    : p_(porte), lukning_(p_.values, p_.store, p_.files, p_.defaults, p_.dialogs, p_.network),
      heltalsfejl_(p_.store, p_.dialogs), videre_(std::make_unique<Videre>()),
      vagt_(std::make_shared<Vagt>()) {
    SaetStier(p_.values, p_.defaults.context().programmappe, p_.defaults.ReadString(p_.store, "Opkaldsmappe"),
              p_.clock.Today());
    progLog_ = std::make_unique<TProgLog>(p_.values.ProgLogFil, p_.files, p_.clock);
    // The single call site of the access check for closing.
    lukning_.HarAdgangTilAfslut = [this] { return HarAdgang(retAfslut); };
    lukning_.ProgLogAfslut = [this] { progLog_->ProgLogSkriv(false, p_.clock.Now()); };

    data_ = std::make_unique<Opkaldsdata>(p_.store, p_.files, p_.defaults.Text("Opkaldsmappe"));
    maaler_ =
        std::make_unique<Maaler>(MaalerPorte{p_.clock, p_.dialogs, *videre_, p_.store, p_.network, *data_,
                                             p_.values, *videre_, *videre_, *videre_, &heltalsfejl_});
    maaler_->SaetBudgetVisning(videre_.get());
    maaler_->SaetDataVisning(videre_.get());
    opkald_ = std::make_unique<StatusOpkald>(
        StatusOpkaldPorte{p_.clock, p_.dialogs, p_.store, *data_, p_.values, *maaler_, *videre_, *videre_});
    opkald_->HarOpkaldsret = [this] { return HarAdgang(retOpkald); };
    opkald_->Afregning = [this] { return p_.network.ChargedFrom(); };
    opkald_->HaendelsesTick = [this] { return trace_->EventTick(); };
    opkald_->Alder = [this](RasHandle h) { return trace_->AgeMs(h); };
    opkald_->FindForbindelse = [this](RasHandle conn) { return Forbindelsesnavn(conn); };

    vagt_->koersel = this;
    p_.network.SetPhonebookNotice([vagt = vagt_, &ui = p_.ui] {
        ui.Post([vagt] {
            Koersel* k = nullptr;
            {
                const std::lock_guard lock(vagt->m);
                k = vagt->koersel;
            }
            if (k != nullptr) {
                k->TelefonbogAendret.Send();
            }
        });
    });

    // Last: from now on the tracer polls, and its events reach the call state above.
    trace_ = std::make_unique<TRasConnTrace>(p_.network, p_.ui, p_.traceOptions);
    trace_->OnStateChange = [this](TRasConnTrace&, RasHandle h, int oldState, int newState) {
        Tilstand(h, oldState, newState);
    };
    trace_->OnConnectionLost = [this](TRasConnTrace&, RasHandle) { ForbindelseVaek(); };
    trace_->OnDisconnected = [this](TRasConnTrace&, RasHandle h) {
        if (Tilslut() != nullptr) {
            opkald_->OnDisconnected(h);
        }
    };
    trace_->OnError = [this](TRasConnTrace&, const std::string& message) { videre_->VisStatus(message); };
}

Koersel::~Koersel() {
    liv_.reset();   // a registration that outlives the program then ends nothing
    trace_.reset(); // stops polling before the handlers' objects go
    p_.network.SetPhonebookNotice({});
    const std::lock_guard lock(vagt_->m);
    vagt_->koersel = nullptr;
}

void Koersel::Tilstand(RasHandle conn, int oldState, int newState) {
    if (Tilslut() != nullptr) {
        opkald_->OnStateChange(conn, oldState, newState);
        return;
    }
    const StatusEventResult r =
        FoelgTilstand(p_.values, static_cast<std::uint32_t>(newState), Forbindelsesnavn(conn));
    videre_->VisStatus(r.tekst);
    // Without metering the strip only follows the call: hang-up button while it lasts.
    if (r.nytOpkald) {
        videre_->SaetOpkaldsknapper(false);
    }
    if (newState == static_cast<int>(RASCS_Disconnected)) {
        ForbindelseVaek();
    }
}

std::optional<std::string> Koersel::Forbindelsesnavn(RasHandle conn) const {
    RasConnRecord rec;
    if (trace_->FindConnection(conn, rec)) {
        return std::string(rec.szEntryName);
    }
    return std::nullopt;
}

void Koersel::ForbindelseVaek() {
    if (Tilslut() != nullptr) {
        return; // the metering decides when a call has ended
    }
    FoelgForbindelseVaek(p_.values);
    videre_->SaetOpkaldsknapper(true);
}

void Koersel::IndstillingerAnvendt() {
    IndstillingerAendret.Send();
    maaler_->GenlaesForbrug();
}

Abonnement Koersel::TilknytIndstillinger(IndstillingerModel& model) {
    auto lyttere = std::make_shared<std::vector<Abonnement>>();
    lyttere->push_back(model.Anvend.Lyt([this] { IndstillingerAnvendt(); }));
    lyttere->push_back(model.AnvendFarver.Lyt([this] { FarverAendret.Send(); }));
    lyttere->push_back(model.LydfilValgt.Lyt([this](const std::string& fil) { LydfilValgt.Send(fil); }));
    return Abonnement([lyttere] { lyttere->clear(); });
}

Abonnement Koersel::MensDenLever(std::function<void()> opsig) {
    return Abonnement([svag = std::weak_ptr<const bool>(liv_), opsig = std::move(opsig)] {
        if (svag.lock()) {
            opsig();
        }
    });
}

bool Koersel::HarAdgang(int ret) {
    return adgang_ ? adgang_->HarAdgang(ret) : true;
}

Abonnement Koersel::TilknytBrugere(const TBrugere& brugere, IdentificationPrompt& prompt) {
    adgang_.emplace(p_.store, brugere, p_.values, p_.hasher, prompt, p_.dialogs);
    return MensDenLever([this] { adgang_.reset(); });
}

Abonnement Koersel::SaetKommando(Kommando k, std::function<void()> handler) {
    Tilbudt& t = kommandoer_[static_cast<std::size_t>(k)];
    t.handler = std::move(handler);
    const std::uint64_t gang = ++t.gang;
    KommandoerAendret.Send();
    return MensDenLever([this, k, gang] {
        Tilbudt& nu = kommandoer_[static_cast<std::size_t>(k)];
        if (nu.gang == gang) {
            nu.handler = nullptr;
            KommandoerAendret.Send();
        }
    });
}

bool Koersel::KommandoAktiv(Kommando k) const {
    if (k == Kommando::Forbindelser || k == Kommando::Praesentation) {
        return Tilslut() != nullptr; // the connections window's own
    }
    return static_cast<bool>(kommandoer_[static_cast<std::size_t>(k)].handler);
}

void Koersel::KoerKommando(Kommando k) {
    if (k == Kommando::Forbindelser || k == Kommando::Praesentation) {
        if (TilslutPort* t = Tilslut()) {
            k == Kommando::Forbindelser ? t->Vis() : t->Praesentation();
        }
        return;
    }
    // A copy: the command may close the window that offered it.
    if (const std::function<void()> h = kommandoer_[static_cast<std::size_t>(k)].handler) {
        h();
    }
}

Abonnement Koersel::TilknytStatusvindue(const StatusvinduesVisning& visning) {
    auto v = std::make_shared<const StatusvinduesVisning>(visning);
    videre_->status = v;
    return MensDenLever([this, svag = std::weak_ptr<const StatusvinduesVisning>(v)] {
        if (videre_->status == svag.lock()) {
            videre_->status.reset();
        }
    });
}

Abonnement Koersel::TilknytTilslut(TilslutPort& port, TilslutVisning& visning) {
    Abonnement plads = tilslut_.Tilknyt(port);
    videre_->tilslut = &visning;
    lukning_.Tilslut = &port;
    heltalsfejl_.Tilslut = &port;
    TilslutAendret.Send();
    KommandoerAendret.Send();
    return MensDenLever([this, plads = std::make_shared<Abonnement>(std::move(plads)), &visning]() mutable {
        plads->Opsig();
        if (videre_->tilslut == &visning) {
            videre_->tilslut = nullptr;
        }
        lukning_.Tilslut = tilslut_.Hent();
        heltalsfejl_.Tilslut = tilslut_.Hent();
        TilslutAendret.Send();
        KommandoerAendret.Send();
    });
}

} // namespace km
