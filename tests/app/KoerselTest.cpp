/*
 * These tests drive a whole Koersel on fakes: calls are simulated on a fake network, polled
 * through the tracer and timed by a fake clock, and the results are read from the month's data
 * file, the recorded status or the listeners. KoerselRig holds the shared state, and each test
 * builds its own. Much of what is checked is lifetime: an Abonnement keeps a window, command
 * offer, listener or user list attached, and the inner scopes end it so that the state afterwards
 * can be tested. Nothing moves by itself, so a test must poll, run the timers or empty the UI
 * queue before it looks for an effect.
 */
#include "app/Koersel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/UiInvoker.h"
#include "metering/ProgramValues.h"
#include "settings/StartDefaults.h"
#include "support/FakeMaaling.h"
#include "support/FakePasswordHasher.h"
#include "support/FakeTilslut.h"
#include "support/MaaleRig.h"
#include "tariffs/TakstOrdning.h"

namespace km::test {
namespace {

// A network whose phonebook notice the test gives, as NetworkManager's D-Bus signals would.
class MeddelendeNet : public FakeDialupNetwork {
public:
    // Storing an empty function withdraws the notice, which is how HarMeddelelse can tell that the
    // program has let go.
    void SetPhonebookNotice(std::function<void()> notice) override { notice_ = std::move(notice); }
    void Meddel() {
        if (notice_) {
            notice_();
        }
    }
    bool HarMeddelelse() const { return static_cast<bool>(notice_); }

private:
    std::function<void()> notice_;
};

// Posts wait until the test lets them run, as a UI thread's queue does.
class KoUi : public DirectUiInvoker {
public:
    void Post(std::function<void()> fn) override { ko.push_back(std::move(fn)); }
    void Koer() {
        // The queue is swapped for an empty one before it runs, so a post made by a running
        // function waits for the next Koer and cannot disturb this loop.
        for (auto& fn : std::exchange(ko, {})) {
            fn();
        }
    }
    std::vector<std::function<void()>> ko;
};

// Both interfaces sit in one object, so the rig passes it twice when it attaches the status
// window.
class IngenBudget : public BudgetVisning, public DataVisning {
public:
    void BudgetAdvarsel(const std::string&) override {}
    void BudgetSlut() override {}
    void DataAdvarsel(const std::string&) override {}
    void DagsKvoteOverskredet(bool) override {}
};

// The program on fakes, its status window's view a record, its timers on the fake clock.
struct KoerselRig {
    TempDir dir;
    FakeClock clock{EncodeDateTime(2000, 3, 15, 12, 0, 0)};
    MemoryRegistry registry;
    SettingsStore store{registry, clock};
    // Optional because its StartContext needs the temporary folder's path, which is put together
    // in the constructor body.
    std::optional<StartDefaults> defaults;
    ProgramValues values;
    MeddelendeNet net;
    KoUi ui;
    RecordingDialogs dialogs;
    PlainDurableFiles files;
    FakePasswordHasher hasher;
    RecordingStatus status;
    IngenBudget budget;
    RecordingSound lyd;
    FakeTimere timere{clock};
    // Declared after the fakes it is built on, so it is destroyed before them; its end reaches
    // back into net to withdraw the phonebook notice.
    std::optional<Koersel> k;
    // Normally released before k, but the phonebook test resets k first, so a subscription must
    // also be able to end after its Koersel.
    Abonnement vist;

    KoerselRig() {
        StartContext c;
        c.programmappe = dir.path.string() + "/program/";
        c.datamappe = dir.path.string() + "/";
        defaults.emplace(c);
        store.WriteDate("Start", "StartDato", EncodeDate(2000, 3, 1));
        store.WriteDate("Start", "SlutDato", EncodeDate(2000, 3, 31));
        store.WriteBool("Start", "ISDN", true);
        TTakstOrdning o;
        o.Taksttype = TakstArt::I;
        // Stored under the key of kNet, the same entry that EtOpkald dials.
        TakstLager(store, dialogs).GemOrdningsValg(ForbindelsesNoegle(kNet), OrdningsGruppe::Bruger, "I", o);
        TRasConnTraceOptions options;
        // With no thread of its own the tracer sees a change only when Poll is called, which keeps
        // the order of events fixed.
        options.startThread = false;
        options.tick = [this] { return clock.TickCount(); };
        k.emplace(KoerselPorte{values, store, *defaults, net, ui, dialogs, clock, files, hasher, options});
        vist = k->TilknytStatusvindue(StatusvinduesVisning{status, budget, budget, lyd, timere});
        // Timers reach into k, so they must not be run after k has been reset. Timer ids other
        // than these three are ignored.
        timere.Fire = [this](TimerId id) {
            if (id == TimerId::timOnline) {
                k->Maaling().timOnlineTimer();
            } else if (id == TimerId::timForbundet) {
                k->Opkald().timForbundetTimer();
            } else if (id == TimerId::timRoeretLoeftes) {
                k->Opkald().timRoeretLoeftesTimer();
            }
        };
    }
    void Tilstand(std::uint32_t state) {
        // The state is set before the poll, and each state gets its own poll; two changes in a row
        // would let the tracer see only the last.
        net.SetState(kOpkald, state);
        k->Tracer().Poll();
    }
    // A whole call of a minute on kNet.
    void EtOpkald() {
        net.Connect(kOpkald, kNet, RASCS_OpenPort);
        k->Tracer().Poll();
        Tilstand(RASCS_ConnectDevice);
        Tilstand(RASCS_Connected);
        // Runs 60000 ms on the fake clock while connected, which gives the call its minute.
        timere.Koer(60000);
        Tilstand(RASCS_Disconnected);
        net.Vanish(kOpkald);
        k->Tracer().Poll();
    }
    int Optaget() {
        int n = 0;
        // Reads days 1 to 31 of March 2000, the month the rig's clock starts in; a call recorded
        // in another month would not be counted.
        LaesMaaned(files, DatafilNavn(dir.path.string() + "/", EncodeDate(2000, 3, 1)), 1, 31,
                   [&](const TOpkald&) { ++n; });
        return n;
    }
};

// Before the connections window exists the strip only follows a call; from its registration the call is
// metered and recorded once, and every listener of recorded calls hears it.
TEST(Koersel, CallsAreMeteredFromWhenTheConnectionsWindowRegisters) {
    KoerselRig r;
    r.EtOpkald();
    EXPECT_EQ(r.Optaget(), 0);
    EXPECT_FALSE(r.status.status.empty()) << "the states are shown";
    EXPECT_TRUE(r.status.ledig) << "the call buttons are back at the end";

    FakeTilslut tilslut;
    std::vector<std::string> hoert;
    const Abonnement raekker =
        r.k->Maaling().TilfoejRaekke.Lyt([&](const TOpkald& o) { hoert.push_back(o.Forbindelse); });
    {
        // The inner scope is the window's lifetime. The listener above stays subscribed beyond it,
        // so the recorded count after the scope shows that metering stops with the window.
        const Abonnement a = Tilknyt(*r.k, tilslut);
        r.EtOpkald();
        EXPECT_EQ(r.Optaget(), 1);
        EXPECT_EQ(hoert, std::vector<std::string>{kNet});
    }
    r.EtOpkald(); // the window has gone again
    EXPECT_EQ(r.Optaget(), 1);
}

TEST(Koersel, ACommandIsUsableWhileItsOfferLivesAndTheConnectionsWindowsWhileItIs) {
    KoerselRig r;
    int aendret = 0;
    const Abonnement lytter = r.k->KommandoerAendret.Lyt([&] { ++aendret; });
    std::vector<std::string> koert;
    EXPECT_FALSE(r.k->KommandoAktiv(Kommando::Maanedsoversigt));
    r.k->KoerKommando(Kommando::Maanedsoversigt); // nothing offers it: nothing runs
    Abonnement foerste = r.k->SaetKommando(Kommando::Maanedsoversigt, [&] { koert.push_back("første"); });
    Abonnement anden = r.k->SaetKommando(Kommando::Maanedsoversigt, [&] { koert.push_back("anden"); });
    foerste.Opsig(); // the replaced offer's end leaves the later one
    EXPECT_TRUE(r.k->KommandoAktiv(Kommando::Maanedsoversigt));
    r.k->KoerKommando(Kommando::Maanedsoversigt);
    anden.Opsig();
    EXPECT_FALSE(r.k->KommandoAktiv(Kommando::Maanedsoversigt));
    r.k->KoerKommando(Kommando::Maanedsoversigt);
    EXPECT_EQ(koert, std::vector<std::string>{"anden"});
    // Two offers and the end of the current one make three changes. Ending the replaced offer,
    // running a command and asking whether it is usable notify nobody.
    EXPECT_EQ(aendret, 3);

    EXPECT_FALSE(r.k->KommandoAktiv(Kommando::Forbindelser));
    FakeTilslut tilslut;
    {
        const Abonnement a = Tilknyt(*r.k, tilslut);
        EXPECT_TRUE(r.k->KommandoAktiv(Kommando::Forbindelser));
        r.k->KoerKommando(Kommando::Forbindelser);
        // Attaching the connections window offers this command as well as Forbindelser, and each
        // run reaches the window once.
        r.k->KoerKommando(Kommando::Praesentation);
    }
    EXPECT_FALSE(r.k->KommandoAktiv(Kommando::Praesentation));
    EXPECT_EQ(tilslut.vist, 1);
    EXPECT_EQ(tilslut.praesentation, 1);
}

// The network's notice may come on any thread: it reaches the listeners only on the UI thread's turn,
// and none once the program has gone.
TEST(Koersel, ThePhonebookNoticeReachesItsListenersOnTheUiThreadsTurn) {
    auto r = std::make_unique<KoerselRig>();
    int aendret = 0;
    const Abonnement lytter = r->k->TelefonbogAendret.Lyt([&] { ++aendret; });
    r->net.Meddel();
    EXPECT_EQ(aendret, 0);
    r->ui.Koer();
    EXPECT_EQ(aendret, 1);

    r->net.Meddel();
    // Only the program goes; net and ui live on in the rig, so the notice can be inspected and the
    // queued post still run.
    r->k.reset();
    EXPECT_FALSE(r->net.HarMeddelelse()) << "the program takes its notice back";
    r->ui.Koer(); // the post queued before the end finds no program
    EXPECT_EQ(aendret, 1);
}

TEST(Koersel, TheAccessCheckAnswersYesUntilTheUsersAreKnown) {
    KoerselRig r;
    // Written after k was built, so the check must not depend on settings read once at
    // construction.
    r.store.WriteInteger("Start", "Sikkerhed", SikkerhedKode(Sikkerhed::VedOpkald));
    r.store.WriteBool("Start", "IDAfslut", true);
    struct IngenKode : IdentificationPrompt {
        std::optional<std::string> AskCode(int) override {
            ++spurgt;
            // No code is given, as when the prompt is cancelled, so access is refused while the
            // check is in force.
            return std::nullopt;
        }
        int spurgt = 0;
    } prompt;
    EXPECT_TRUE(r.k->HarAdgang(retAfslut));
    EXPECT_EQ(r.k->AdgangsKontrol(), nullptr);
    const TBrugere ingen;
    {
        const Abonnement brugere = r.k->TilknytBrugere(ingen, prompt);
        EXPECT_FALSE(r.k->HarAdgang(retAfslut));
        EXPECT_FALSE(r.k->Lukning().CloseQuery(true)) << "closing asks the same check";
    }
    // One question from HarAdgang and one from CloseQuery, both inside the scope. The calls before
    // and after it are answered yes without asking.
    EXPECT_EQ(prompt.spurgt, 2);
    EXPECT_TRUE(r.k->HarAdgang(retAfslut));
}

} // namespace
} // namespace km::test
