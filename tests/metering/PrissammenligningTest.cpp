/*
 * Runs the price comparison model against recording fakes and checks both the rows it shows and
 * the order in which it reports. Tariff schemes are written to the rig's settings first, the model
 * turns them into rows, and calculating then prices the ticked rows, either for one call typed in
 * or for the calls chosen in an overview. Results come back through the view, so the expectations
 * mostly read the view's copy of the rows. A pump callback runs during the calculation, which lets
 * a test cancel halfway or let time pass. The last tests cover a comparison made during a running
 * call, and data plans priced by megabytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "TestConfig.h"
#include "calllog/Opkald.h"
#include "metering/Prissammenligning.h"
#include "support/MaaleRig.h"
#include "tariffs/DataTakst.h"
#include "tariffs/Takstfil.h"

using namespace km;

namespace {

// A view that keeps what the model last sent. The starting values are ones a test can tell from a
// real report, such as a duration of -1, so a call that never came shows up as a failed
// expectation.
struct VistSammenligning : PrissammenligningVisning {
    std::vector<SammenligningsRaekke> raekker;
    std::vector<std::string> forloeb; // busy changes and status lines, in order
    TDateTime varighed = -1;
    bool enkelt = true, oversigtMulig = true, lukket = false;
    // -2 means no maximum has been reported yet.
    int maks = -2;
    std::string antal, samlet;

    void VisRaekker(const std::vector<SammenligningsRaekke>& r) override { raekker = r; }
    // Overwrites one row in place, so VisRaekker must have filled the list before the first
    // single-row update arrives.
    void VisRaekke(int i, const SammenligningsRaekke& r) override {
        raekker[static_cast<std::size_t>(i)] = r;
    }
    void SaetEnkelt(bool e) override { enkelt = e; }
    void SaetOversigtMulig(bool m) override { oversigtMulig = m; }
    void SaetVarighed(TDateTime v) override { varighed = v; }
    void SaetAntal(const std::string& a, const std::string& s) override { antal = a, samlet = s; }
    void SaetOptaget(bool o) override { forloeb.push_back(o ? "optaget" : "ledig"); }
    void SaetStatus(const std::string& t) override { forloeb.push_back("status:" + t); }
    void SaetFremskridt(int m, int) override {
        // A maximum of -1 is passed over, so maks still holds the last real maximum after the run
        // has ended and can be checked then.
        if (m >= -1 && m != -1) {
            maks = m;
        }
    }
    void Luk() override { lukket = true; }
};

// An overview whose selection, open state and return flag are set directly by the test, and which
// records the hint and the number of modal openings.
struct FakeUdvalg : OpkaldsUdvalg {
    std::vector<ValgtOpkald> opkald;
    bool aaben = false, retur = false;
    int modal = 0;
    std::string hint;
    std::vector<ValgtOpkald> ValgteOpkald() const override { return opkald; }
    // A fixed text rather than a sum of the calls: the tests check that it is passed on to the
    // view, not how it is added up.
    std::string SamletVarighed() const override { return opkald.empty() ? "0" : "00:10:00"; }
    bool ErAaben() const override { return aaben; }
    void VisHint(const std::string& h) override { hint = h; }
    void AabnModal() override { ++modal; }
    void SaetPrissammenligningsretur(bool s) override { retur = s; }
};

const std::string kFil = std::string(KALDOMETER_DATA_DIR) + "/takster.km2";

// Schemes on a rig's settings: Billig (1 øre a minute), Dyr (10), and Udato without a date.
void Ordninger(SettingsStore& store) {
    for (const auto& [navn, takst] :
         {std::pair{"Billig", "1"}, std::pair{"Dyr", "10"}, std::pair{"Udato", "5"}}) {
        const std::string s = std::string("Takster\\") + navn;
        // Both rates get the same value, so a price doesn't depend on whether the call falls in
        // normal or reduced time. Ten minutes under Dyr are 10 x 10 = 100 øre at any hour.
        for (const char* v : {"Takst1", "Takst2"}) {
            store.WriteString(s, v, takst);
        }
        // Without a call charge the expected prices are simply minutes times rate.
        store.WriteString(s, "Opkaldstakst", "0");
        if (std::string(navn) != "Udato") {
            store.WriteString(s, "Dato", "01.12.2026");
        }
    }
}

// The model is built on references to the rig, the tariff store and the view, so those members
// must stay declared above it: members are constructed in order of declaration and destroyed in
// reverse.
struct SammenligningFixture : ::testing::Test {
    test::MaaleRig rig;
    TakstLager lager{rig.store, rig.dialogs, Regional::Danish()};
    VistSammenligning vis;
    int pumpet = 0;
    // Optional hook for a test that wants to act in the middle of a calculation. It is looked up
    // at each pump, so it can be set after the model has been built.
    std::function<void()> vedPump;
    PrissammenligningModel model{
        PrissammenligningPorte{rig.store, lager, rig.dialogs, rig.clock, vis, "/p/takster.km2", [this] {
                                   ++pumpet;
                                   if (vedPump) {
                                       vedPump();
                                   }
                               }}};
    void SetUp() override {
        // The schemes must be in the settings before Opret, which makes the rows from them.
        Ordninger(rig.store);
        model.Opret();
    }
    // Finds a row by scheme name, because sorting and refilling can move rows. The result is used
    // as an index without a check, so the name must be one of the schemes the test has written; -1
    // is no valid index.
    int Raekke(const std::string& navn) const {
        for (std::size_t i = 0; i < model.Raekker().size(); ++i) {
            if (model.Raekker()[i].Navn == navn) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

} // namespace

// The limit applies only when the call passes midnight. 22:00 plus 9 hours would end at 07:00 and
// is cut to 8 hours; 10:00 plus 23 hours would end at 09:00 the next day and is cut to 20. 23:00
// plus 6 hours ends at 05:00 and is left alone.
TEST(BegraensVarighed, ACallPassingMidnightEndsAtSixAtTheLatest) {
    const struct {
        int startTime, varighedTimer, ventetTimer;
    } cases[] = {{22, 9, 8}, {22, 7, 7}, {10, 23, 20}, {5, 0, 0}, {23, 6, 6}, {23, 8, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.startTime) + "+" + std::to_string(c.varighedTimer));
        const TDateTime v =
            BegraensVarighed(EncodeTime(c.startTime, 0, 0), EncodeTime(c.varighedTimer, 0, 0));
        // Compared in whole seconds, since a TDateTime is a fraction of a day and seldom exact.
        EXPECT_EQ(SekunderAfTid(v), c.ventetTimer * 3600);
    }
}

TEST_F(SammenligningFixture, ChangingStartOrDurationAppliesTheLimitAndShowsIt) {
    model.SaetStart(EncodeTime(22, 0, 0));
    model.SaetVarighed(EncodeTime(9, 0, 0));
    // The view is told the shortened duration, so the field shows what will actually be priced.
    EXPECT_EQ(SekunderAfTid(vis.varighed), 8 * 3600);
    model.SaetVarighed(EncodeTime(7, 0, 0));
    // 10:00 plus 7 hours ends at 17:00 the same day, so moving the start leaves the duration as it
    // is.
    model.SaetStart(EncodeTime(10, 0, 0));
    EXPECT_EQ(SekunderAfTid(model.Varighed()), 7 * 3600);
}

TEST_F(SammenligningFixture, SingleCallPricesTheTickedRowsOnly) {
    EXPECT_EQ(vis.raekker.size(), 3u);
    EXPECT_EQ(vis.raekker[0].Pris, "0,00");
    model.SaetDag(EncodeDate(2000, 3, 15));
    model.SaetStart(EncodeTime(12, 0, 0));
    model.SaetVarighed(EncodeTime(0, 10, 0));
    model.SaetMarkeret(Raekke("Dyr"), true);
    model.Beregn();
    // 10 minutes at 10 øre are 100 øre, shown in kroner.
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Dyr"))].Pris, "1,00");
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Dyr"))].Dato, "01.12.2026");
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Billig"))].Pris, "0,00");
    // The date is filled in when a row is priced, so an unticked row keeps an empty one.
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Billig"))].Dato, "");
    // Progress counts from 0 over all three rows, ticked or not, which makes the maximum 3 - 1 =
    // 2.
    EXPECT_EQ(vis.maks, 2);
    // The status text is cleared before the busy state is lifted.
    EXPECT_EQ(vis.forloeb,
              (std::vector<std::string>{"optaget", "status:Beregner priser...", "status:", "ledig"}));
    EXPECT_FALSE(model.Optaget());
}

TEST_F(SammenligningFixture, NoRowTickedStillRunsTheBusySequence) {
    model.Beregn();
    // Busy, status text, cleared status, free: the same four steps as when a row is priced.
    EXPECT_EQ(vis.forloeb.size(), 4u);
    for (const auto& r : vis.raekker) {
        EXPECT_EQ(r.Pris, "0,00");
    }
}

TEST_F(SammenligningFixture, ASchemeWithoutADateIsReportedAndKeepsItsPrice) {
    model.MarkerAlle();
    model.SaetVarighed(EncodeTime(0, 10, 0));
    model.Beregn();
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    // The path given to the fixture's model doesn't lead to a tariff file, which selects the
    // message about the file.
    EXPECT_EQ(rig.dialogs.shown[0].text, IndlaesningsfejlTekst("/p/takster.km2"));
    EXPECT_EQ(rig.dialogs.shown[0].title, "Fejl under indlæsning");
    EXPECT_EQ(rig.dialogs.shown[0].icon, DlgIcon::Error);
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Udato"))].Pris, "0,00");
    // A scheme that can't be priced doesn't stop the run; the others still get their prices.
    EXPECT_NE(vis.raekker[static_cast<std::size_t>(Raekke("Billig"))].Pris, "0,00");
}

// The file is where it belongs: the message must not send the user looking for it, but name the scheme.
TEST(Prissammenligning, ASchemeWithoutADateWhileTheFileIsThereNamesTheScheme) {
    test::MaaleRig rig;
    TakstLager lager{rig.store, rig.dialogs, Regional::Danish()};
    VistSammenligning vis;
    // Here the path leads to a file that exists, which is what selects the other message.
    const std::string fil = std::string(KALDOMETER_DATA_DIR) + "/takster.km2";
    PrissammenligningModel model{
        PrissammenligningPorte{rig.store, lager, rig.dialogs, rig.clock, vis, fil, {}}};
    Ordninger(rig.store);
    model.Opret();
    model.MarkerAlle();
    model.Beregn();
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].text,
              "Takstordningen 'Udato' har ingen dato og er ikke beregnet. Indlæs taksterne fra '" + fil +
                  "' igen.");
    EXPECT_EQ(rig.dialogs.shown[0].title, "Fejl under indlæsning");
}

// The call charge follows the period the call began in: a Monday 22:00 call of ten minutes begins in reduced
// time, 145 øre at 14,5 øre a minute, and the charge of 12 øre is due only under the scheme that takes it
// then.
TEST(Prissammenligning, TheCallChargeFollowsThePeriodTheCallBeganIn) {
    test::MaaleRig rig;
    TakstLager lager{rig.store, rig.dialogs, Regional::Danish()};
    VistSammenligning vis;
    PrissammenligningModel model{
        PrissammenligningPorte{rig.store, lager, rig.dialogs, rig.clock, vis, "/p/takster.km2", {}}};
    for (const auto& [navn, normal, nedsat] :
         {std::tuple{"IkkeNormal", "0", "1"}, std::tuple{"IkkeNedsat", "1", "0"}}) {
        const std::string s = std::string("Takster\\") + navn;
        // Both thresholds are 0 seconds, so the charge is due at once and only the OpkaldNormal
        // and OpkaldNedsat flags separate the two schemes. 22:00 lies after Periode2 at 19:30, so
        // the call begins in reduced time.
        const std::pair<const char*, const char*> vaerdier[] = {
            {"Taksttype", "1"},        {"Takst1", "29"},         {"Takst2", "14,5"},
            {"Opkaldstakst", "12,5"},  {"Periode1", "08:00:00"}, {"Periode2", "19:30:00"},
            {"OpkaldNormal", normal},  {"OpkaldNedsat", nedsat}, {"OpkaldsTid", "0"},
            {"OpkaldsTidNedsat", "0"}, {"Dato", "01.12.2026"},
        };
        for (const auto& [v, t] : vaerdier) {
            rig.store.WriteString(s, v, t);
        }
    }
    model.Opret();
    ASSERT_EQ(model.Raekker().size(), 2u);
    model.MarkerAlle();
    model.SaetDag(EncodeDate(2000, 3, 13)); // a Monday
    model.SaetStart(EncodeTime(22, 0, 0));
    model.SaetVarighed(EncodeTime(0, 10, 0));
    model.Beregn();
    // Keyed by name, so the check doesn't depend on the order of the rows.
    std::map<std::string, std::string> pris;
    for (const auto& r : vis.raekker) {
        pris[r.Navn] = r.Pris;
    }
    // 10 x 14,5 = 145 øre for the time plus the charge, where 12,5 øre counts as 12 whole øre: 157
    // in all.
    EXPECT_EQ(pris["IkkeNormal"], "1,57");
    EXPECT_EQ(pris["IkkeNedsat"], "1,45");
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST_F(SammenligningFixture, SortingByPriceFlipsAndTheFirstClickPutsTheDearestFirst) {
    model.SaetVarighed(EncodeTime(1, 0, 0));
    model.SaetMarkeret(Raekke("Billig"), true);
    model.SaetMarkeret(Raekke("Dyr"), true);
    model.Beregn();
    // Reads the view's rows rather than the model's, so it also proves that each sort is shown.
    auto navne = [this] {
        std::vector<std::string> n;
        for (const auto& r : vis.raekker) {
            n.push_back(r.Navn);
        }
        return n;
    };
    // One hour costs 600 øre under Dyr and 60 under Billig; the unticked Udato stays at 0.
    model.Sorter(SammenligningsKolonne::Pris);
    EXPECT_EQ(navne(), (std::vector<std::string>{"Dyr", "Billig", "Udato"}));
    model.Sorter(SammenligningsKolonne::Pris);
    EXPECT_EQ(navne(), (std::vector<std::string>{"Udato", "Billig", "Dyr"}));
    // One direction flag for every column: the next click, on the names, sorts descending again.
    model.Sorter(SammenligningsKolonne::Takstordning);
    EXPECT_EQ(navne(), (std::vector<std::string>{"Udato", "Dyr", "Billig"}));
}

TEST_F(SammenligningFixture, OverviewModeSumsTheSelectedCallsAndCancelStopsIt) {
    FakeUdvalg udvalg;
    model.SaetUdvalg(&udvalg);
    model.SaetEnkelt(false);
    // With nothing selected the model reports it and returns before the busy sequence begins,
    // hence the empty list below.
    model.Beregn();
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].text, "Der er ikke valgt nogen opkald.");
    EXPECT_EQ(rig.dialogs.shown[0].title, "Beregn opkald");
    EXPECT_TRUE(vis.forloeb.empty());

    // Wednesday noon, ten minutes each.
    udvalg.opkald.assign(4, ValgtOpkald{EncodeDate(2000, 3, 15), "12:00", 600, {}});
    // The selection was changed behind the model's back; Vis fetches the count and total duration
    // again.
    model.Vis();
    EXPECT_EQ(vis.antal, "4");
    EXPECT_EQ(vis.samlet, "00:10:00");
    model.SaetMarkeret(Raekke("Billig"), true);
    model.SaetMarkeret(Raekke("Dyr"), true);
    model.Beregn();
    // One step for each pair of call and scheme, the unticked scheme included: 12 steps, numbered
    // 0 to 11.
    EXPECT_EQ(vis.maks, 4 * 3 - 1);
    // Four calls of 10 minutes at 1 øre are 40 øre; under Dyr they are 400.
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Billig"))].Pris, "0,40");
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Dyr"))].Pris, "4,00");

    // "Annuller" pressed while the first scheme's second call is priced.
    vedPump = [this] {
        if (pumpet == 3) {
            model.LukKnap();
        }
    };
    // The earlier calculation has already advanced the counter, so it must start again for the
    // third pump to fall in this run.
    pumpet = 0;
    model.SaetStart(EncodeTime(12, 0, 0));
    // The first call is made 20 minutes long so that a partial total can be recognised: 20 øre
    // after one call, 30 after two, 50 after all four.
    udvalg.opkald[0].Sek = 1200;
    model.Beregn();
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Billig"))].Pris, "0,20"); // the partial total
    // A row that was not reached keeps the price from the previous run.
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Dyr"))].Pris, "4,00");    // not reached
    EXPECT_FALSE(model.Optaget());
    // The same button closes the window when the model is idle, but during a calculation it only
    // cancels.
    EXPECT_FALSE(vis.lukket);
}

TEST_F(SammenligningFixture, ChoosingCallsWithTheOverviewOpenClosesWithTheReturnFlag) {
    FakeUdvalg udvalg;
    model.SaetUdvalg(&udvalg);
    udvalg.aaben = true;
    model.VaelgOpkald();
    EXPECT_TRUE(udvalg.retur);
    EXPECT_TRUE(vis.lukket);
    EXPECT_EQ(udvalg.hint,
              "Marker de opkald, du ønsker at lave prissammenligning på, og luk opkaldsoversigten igen.");
    // The default given here is true, so the check fails if the choice of overview mode was never
    // saved.
    EXPECT_FALSE(rig.store.ReadBool("Start", "Enkeltopkald", true));
    model.Vis();
    // Showing the window again uses up the return flag.
    EXPECT_FALSE(udvalg.retur);
    udvalg.aaben = false;
    model.VaelgOpkald();
    // When the overview isn't open already, it is opened modally instead of the comparison being
    // closed.
    EXPECT_EQ(udvalg.modal, 1);
    // Without an overview, overview mode cannot be chosen.
    model.SaetUdvalg(nullptr);
    EXPECT_FALSE(vis.oversigtMulig);
    EXPECT_TRUE(vis.enkelt);
}

// Two identical hour-quota calls, one of them with a comparison of every standard scheme in the middle.
// One tracer at a time: each run keeps what it saw and ends before the next.
TEST(PrissammenligningLive, ARunningCallItsTotalsAndQuotaCountersAreUntouched) {
    struct Udfald {
        MaaleTilstand tilstand;
        std::map<Etiket, std::string> etiketter;
        TakstArt taksttype = TakstArt::I;
        std::size_t beskeder = 0;
        std::vector<TOpkald> opkald;
    };
    // Plays the same call with or without a comparison in the middle. Both runs must let the same
    // amount of simulated time pass, or the totals would differ for reasons unrelated to the
    // comparison.
    auto koer = [](bool sammenlign) {
        test::MaaleRig rig;
        EXPECT_TRUE(ImporterTakstfil(rig.store, kFil, true).ok);
        TTakstOrdning kvote;
        kvote.Taksttype = TakstArt::InternetStik;
        kvote.NormalTimer = "1";
        rig.Ordning(kvote);
        rig.store.WriteDate(test::kNet, "StartDato", EncodeDate(2000, 3, 1));
        rig.store.WriteDate(test::kNet, "SlutDato", EncodeDate(2000, 3, 31));
        rig.Ring();
        rig.Tilstand(RASCS_Connected);
        rig.Koer(3000 * 1000); // beyond the hour: the call is charged now
        if (sammenlign) {
            TakstLager lager(rig.store, rig.dialogs);
            VistSammenligning vis;
            // Each pump moves the rig on by one second, so the live call keeps being metered while
            // the comparison is calculating.
            PrissammenligningModel model(PrissammenligningPorte{rig.store, lager, rig.dialogs, rig.clock, vis,
                                                                kFil, [&] { rig.Koer(1000); }});
            model.Opret();
            model.MarkerAlle();
            model.SaetVarighed(EncodeTime(2, 0, 0));
            model.Beregn();
            // Proves that the comparison really priced something; otherwise two equal runs would
            // say nothing.
            EXPECT_NE(vis.raekker[0].Pris, "0,00");
            // The comparison prices in a context of its own, so its scheme, variables and quota
            // can't spill into the live one.
            EXPECT_NE(&model.Kontekst(), &rig.maaler->Kontekst());
        } else {
            // Must match the number of pumps in the comparison, so it has to follow the number of
            // schemes in the tariff file.
            rig.Koer(9 * 1000); // the seconds the comparison let through, one per scheme
        }
        rig.Koer(1200 * 1000);
        // Taken before hanging up, while the state still describes a running call. The stored
        // calls are read afterwards, once the call has been recorded.
        Udfald u{rig.maaler->Tilstand(),
                 rig.status.etiketter,
                 rig.maaler->Ordning().Taksttype,
                 rig.dialogs.shown.size(),
                 {}};
        rig.LaegPaa();
        u.opkald = rig.Opkald();
        return u;
    };
    const Udfald med = koer(true);
    const Udfald uden = koer(false);
    EXPECT_EQ(med.beskeder, 0u);
    const MaaleTilstand& a = med.tilstand;
    const MaaleTilstand& b = uden.tilstand;
    // Makes sure the quota was exceeded, so the comparisons below don't merely find zeros equal.
    EXPECT_GT(a.OverNormalSek + a.OverBilligSek, 0);
    EXPECT_EQ(a.OpkaldSek, b.OpkaldSek);
    EXPECT_EQ(a.SamletOere, b.SamletOere);
    EXPECT_EQ(a.SamletSek, b.SamletSek);
    EXPECT_EQ(a.NormalTid, b.NormalTid);
    EXPECT_EQ(a.BilligTid, b.BilligTid);
    EXPECT_EQ(a.OverNormalSek, b.OverNormalSek);
    EXPECT_EQ(a.RestNormalSek, b.RestNormalSek);
    EXPECT_EQ(med.taksttype, TakstArt::InternetStik);
    EXPECT_EQ(med.etiketter, uden.etiketter);
    ASSERT_EQ(med.opkald.size(), 1u);
    EXPECT_EQ(med.opkald, uden.opkald);
}

// "What would my month have cost on plan X": the stored calls' megabytes under two data plans, the
// allowance used in the order the calls were made and afresh in each month of the plan's period.
TEST_F(SammenligningFixture, ASingleCallsMegabytesArePricedByDataPlansAlone) {
    const std::string s = "Takster\\Kvote";
    rig.store.WriteInteger(s, "Taksttype", TakstArtKode(TakstArt::Data));
    // Time rates and call charge are 0, so whatever the row shows comes from the megabytes.
    for (const char* v : {"Takst1", "Takst2", "Opkaldstakst"}) {
        rig.store.WriteString(s, v, "0");
    }
    rig.store.WriteString(s, "MBTakst", "2,5"); // 2,5 øre a MB in 100 MB, 50 øre beyond
    rig.store.WriteString(s, "MBKvote", "100");
    rig.store.WriteString(s, "MBOverTakst", "50");
    rig.store.WriteInteger(s, "Maaneder", 1);
    rig.store.WriteString(s, "Dato", "01.12.2026");
    // SetUp made the rows before this scheme was written, so they must be refilled before Raekke
    // can find it.
    model.GenopfyldOrdninger();
    model.SaetDag(EncodeDate(2000, 3, 15));
    model.SaetStart(EncodeTime(12, 0, 0));
    model.SaetVarighed(EncodeTime(0, 10, 0));
    model.SaetMarkeret(Raekke("Kvote"), true);
    model.SaetMarkeret(Raekke("Dyr"), true);
    // 40 MB lie within the allowance: 40 x 2,5 = 100 øre. Of 150 MB the first 100 cost 250 øre and
    // the remaining 50 cost 50 øre each, 2750 in all.
    const struct {
        std::uint64_t mb;
        std::int32_t kvote; // øre under the data plan
    } cases[] = {{0, 0}, {40, 100}, {150, 250 + 50 * 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mb);
        model.SaetMegabytes(c.mb);
        model.Beregn();
        EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Kvote"))].Pris, BeloebTekst(c.kvote));
        // A time scheme prices the time alone.
        EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Dyr"))].Pris, "1,00");
    }
    // More than a record can carry is held there, not wrapped round to a small amount.
    model.SaetMegabytes(UINT64_MAX);
    EXPECT_EQ(model.Megabytes(), kMaksDataBytes / kBytesPrMB);
}

TEST_F(SammenligningFixture, DataPlansPriceTheStoredCallsMegabytesAgainstTheirAllowance) {
    // Writes a data plan with a one-month period whose price depends on megabytes alone. The
    // arguments are texts because that is how the settings hold them, decimal comma included.
    const auto plan = [&](const char* navn, const char* mbTakst, const char* kvote, const char* over) {
        const std::string s = std::string("Takster\\") + navn;
        rig.store.WriteInteger(s, "Taksttype", TakstArtKode(TakstArt::Data));
        for (const char* v : {"Takst1", "Takst2", "Opkaldstakst"}) {
            rig.store.WriteString(s, v, "0");
        }
        rig.store.WriteString(s, "MBTakst", mbTakst);
        rig.store.WriteString(s, "MBKvote", kvote);
        rig.store.WriteString(s, "MBOverTakst", over);
        rig.store.WriteInteger(s, "Maaneder", 1);
        rig.store.WriteString(s, "Dato", "01.12.2026");
    };
    // An allowance of 0 means no limit here, not one that is used up at once: otherwise every
    // megabyte would go at the excess rate of 0 and the row would show nothing.
    plan("Pr. MB", "2,5", "0", "0"); // 2,5 øre a MB
    plan("Kvote", "0", "100", "50"); // 100 MB a month included, 50 øre a MB beyond
    model.GenopfyldOrdninger();
    FakeUdvalg udvalg;
    model.SaetUdvalg(&udvalg);
    model.SaetEnkelt(false);
    // Megabytes are decimal, a million bytes each.
    constexpr std::uint64_t MB = 1'000'000;
    // Listed newest first, as a sorted overview may list them: 60 MB on the 20th, 60 MB on the 10th
    // (the allowance is used by the earlier one first), a call without a count, and 30 MB in April.
    udvalg.opkald = {ValgtOpkald{EncodeDate(2000, 3, 20), "12:00", 60, 60 * MB},
                     ValgtOpkald{EncodeDate(2000, 3, 10), "12:00", 60, 60 * MB},
                     ValgtOpkald{EncodeDate(2000, 3, 11), "12:00", 60, std::nullopt},
                     ValgtOpkald{EncodeDate(2000, 4, 2), "12:00", 60, 30 * MB}};
    model.SaetMarkeret(Raekke("Pr. MB"), true);
    model.SaetMarkeret(Raekke("Kvote"), true);
    model.Beregn();
    // 60 + 60 + 30 = 150 MB at 2,5 øre are 375 øre, written as 25 / 10 to stay in whole numbers.
    // The call without a count adds nothing.
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Pr. MB"))].Pris, BeloebTekst(150 * 25 / 10));
    // March: 120 MB, 20 beyond the allowance; April starts afresh.
    EXPECT_EQ(vis.raekker[static_cast<std::size_t>(Raekke("Kvote"))].Pris, BeloebTekst(20 * 50));
}
