/*
 * Builds the program's windows in memory for tests, on a simulated modem network, a memory
 * registry, a clock set to noon and recording or fake helpers. Constructing a Program first fills
 * the store and a temporary folder with data, then makes the run and, on top of it, the windows.
 * The run and the windows work on the same store and values, so the order of construction matters:
 * a part must exist before a later one is handed it. The destructor takes the windows down before
 * the run.
 */
#pragma once

// The running program's windows on fakes, for the tests that look at all of them at once.

#include <memory>
#include <string>

#include "TestConfig.h"
#include "app/Koersel.h"
#include "app/UiInvoker.h"
#include "gui/TakstVinduer.h"
#include "gui/TfrmIndstillinger.h"
#include "gui/TfrmKM.h"
#include "gui/TfrmMaaneder.h"
#include "gui/TfrmOversigt.h"
#include "gui/TfrmTilslut.h"
#include "platform/sim/SimModemNetwork.h"
#include "settings/MemoryRegistry.h"
#include "support/CallRecordBytes.h"
#include "support/FakeAutostart.h"
#include "support/FakePasswordHasher.h"
#include "support/FakeSecretStore.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/RecordingSound.h"
#include "support/TempDir.h"
#include "tariffs/Takstfil.h"

namespace km::gui::rig {

using platform::sim::SimEntry;
using platform::sim::SimModemNetwork;

// Answers each request for a code with no code at all, so a test never waits for somebody to type
// one.
class IngenKode : public IdentificationPrompt {
public:
    std::optional<std::string> AskCode(int) override { return std::nullopt; }
};

// The running program's windows on the standard schemes file of the build tree, two entries, a month of
// calls with the longest texts a call shows, and this run's run-log record.
struct Program {
    // Declared first and so destroyed last: the paths handed out below lie in this folder.
    test::TempDir dir;
    MemoryRegistry registry;
    // Noon on the day of the two calls written below, so the month file km122026.dat is the
    // clock's current month.
    test::FakeClock clock{EncodeDateTime(2026, 12, 3, 12, 0, 0)};
    SettingsStore store{registry, clock};
    std::unique_ptr<StartDefaults> defaults;
    ProgramValues values;
    std::unique_ptr<SimModemNetwork> net;
    DirectUiInvoker ui;
    test::RecordingDialogs dialogs;
    test::RecordingShell shell;
    test::PlainDurableFiles files;
    test::FakeSecretStore secrets;
    test::FakeAutostart autostart;
    test::FakePasswordHasher hasher;
    test::RecordingSound sound;
    IngenKode prompt;
    std::unique_ptr<Koersel> koersel;
    std::unique_ptr<TfrmKM> km;
    std::unique_ptr<TfrmIndstillinger> indstil;
    Abonnement indstillinger;
    Abonnement brugere;
    std::unique_ptr<TfrmTilslut> tilslut;
    std::unique_ptr<TakstVinduer> takst;
    std::unique_ptr<TfrmOversigt> oversigt;
    std::unique_ptr<TfrmMaaneder> maaneder;

    Program() {
        StartContext c;
        // The slash belongs to the value: the schemes file's name is appended to it below without
        // one.
        c.programmappe = std::string(KALDOMETER_DATA_DIR) + "/";
        c.datamappe = dir.path.string() + "/";
        defaults = std::make_unique<StartDefaults>(c);
        // The time source returns the same number at each call, so results don't depend on when
        // the tests run.
        net =
            std::make_unique<SimModemNetwork>(dir.path.string() + "/net/", [] { return 1'700'000'000'000; });
        net->DeleteEntry(SimModemNetwork::kDemoEntry);
        for (const char* navn : {"Net", "Internetudbyder med langt navn"}) {
            SimEntry e;
            e.name = navn;
            e.number = "12345678";
            // EXPECT and not ASSERT, since a constructor cannot hold the return that ASSERT makes.
            // A failure is reported and construction goes on.
            EXPECT_EQ(net->AddEntry(e, ""), kRasOk);
        }
        // 46359 is 3 December 2026.
        test::RecordBytes lang;
        lang.Status(1).Start(46359.99).Klokken("23:59").Forbindelse("Internetudbyder med langt navn");
        lang.Tid("23:59:59").Pris("9999,99").Bruger("Ikke-identificeret").Sek(59999).Oere(59999);
        // Written before the run and the windows are made. 46359.5 is noon on 3 December, the
        // clock's own moment.
        test::WriteRecords(dir.File("km122026.dat"), {lang, test::Call(46359.5, 600, 1000)});
        values.TakstFil = c.programmappe + "takster.km2";
        EXPECT_TRUE(ImporterTakstfil(store, values.TakstFil, true).ok);

        TRasConnTraceOptions options;
        // The trace is asked not to start a thread of its own.
        options.startThread = false;
        koersel = std::make_unique<Koersel>(
            KoerselPorte{values, store, *defaults, *net, ui, dialogs, clock, files, hasher, options});
        // Made before the settings and connections windows, which are both handed it.
        km = std::make_unique<TfrmKM>(StatusWindowContext{*koersel, values, store, *defaults, *net, dialogs,
                                                          shell, clock, dir.File("status.txt"), ""});
        indstil = std::make_unique<TfrmIndstillinger>(store, files, *defaults, dialogs, autostart,
                                                      koersel->ProgLog(), hasher, sound, km.get());
        // As main wires it: what "&OK" applies reaches the other windows through the program.
        indstillinger = koersel->TilknytIndstillinger(indstil->Model());
        indstil->Model().Opret(clock.Now());
        brugere = koersel->TilknytBrugere(indstil->Model().Brugere(), prompt);
        indstil->SaetAdgang(koersel->AdgangsKontrol());
        tilslut = std::make_unique<TfrmTilslut>(TilslutVindueKontekst{
            *koersel, *km, values, store, *defaults, dialogs, shell, clock, *net, files, secrets});
        // A separate step after the constructor, done before the tariff windows are given this
        // window.
        tilslut->LavKontroller();
        // The path given here lies in the temporary folder, apart from the schemes file of the
        // build tree that was imported above.
        takst = std::make_unique<TakstVinduer>(store, files, dialogs, clock, values, *koersel, *km, *tilslut,
                                               dir.File("bruger/takster.km2"));
        oversigt = std::make_unique<TfrmOversigt>(
            OversigtVindueKontekst{store, *defaults, dialogs, shell, clock, files, values.Programmappe});
        oversigt->Tilknyt(*koersel);
        maaneder = std::make_unique<TfrmMaaneder>(MaanederKontekst{store, *defaults, dialogs, clock, files});
    }
    // Goes backwards through the constructor: the tariff windows were given the connections
    // window, the strip and the run, so they go before all three.
    ~Program() {
        maaneder.reset();
        oversigt.reset();
        takst.reset();
        tilslut.reset();
        // Ended by hand while both sides still live: it was made from the run and the settings
        // model's users. The member itself is only destroyed after this body, when both are gone.
        brugere.Opsig();
        indstil.reset();
        km.reset();
        koersel.reset();
    }
};

} // namespace km::gui::rig
