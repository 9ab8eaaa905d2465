/*
 * Checks the tariff data file that the project carries, first as raw bytes and then through the
 * import that turns it into settings. The fixture imports the file into a registry in memory
 * before each of its tests, so what lager loads there is what the import wrote. The byte test
 * stands apart and opens the file itself, which makes an encoding error visible even where the
 * import would still succeed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "TestConfig.h"
#include "metering/HolyDays.h"
#include "metering/PrisKontekst.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "tariffs/TakstOrdning.h"

using namespace km;

namespace {

const std::string kFil = std::string(KALDOMETER_DATA_DIR) + "/takster.km2";

// Members are built in the order written: store needs registry and clock, and lager needs store
// and dialogs, so they must stay above it.
struct FilFixture : ::testing::Test {
    MemoryRegistry registry;
    test::FakeClock clock{EncodeDateTime(2000, 3, 13, 22, 0, 0)};
    SettingsStore store{registry, clock};
    test::RecordingDialogs dialogs;
    test::PlainDurableFiles files;
    TakstLager lager{store, dialogs, Regional::Danish()};

    // A fatal failure in SetUp keeps the test body from running, so a failed import gives one
    // clear failure instead of many about absent values.
    void SetUp() override { ASSERT_TRUE(ImporterIndstillinger(store, files, kFil)); }
};

} // namespace

TEST(StandardSchemesFileBytes, Cp1252WithCrlfLineEnds) {
    std::ifstream in(kFil, std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            // The test for i > 0 comes first so that a file starting with LF fails here without
            // reading before the string.
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
    }
    // "ø" is one byte in Windows-1252, never the two of UTF-8.
    EXPECT_NE(bytes.find("S\xF8nderjylland"), std::string::npos);
    EXPECT_EQ(bytes.find("\xC3\xB8"), std::string::npos);
}

TEST_F(FilFixture, StampAndTeleDanmarkAsTheDefaults) {
    EXPECT_EQ(store.ReadString("Start", "TakstfilDato", ""), "2026-12-01");
    TTakstOrdning td;
    // Takst1 is overwritten before the load, so the comparison with d.Takst1 below rests on what
    // the load puts there and not on two fresh objects being alike.
    td.Takst1 = "0";
    EXPECT_EQ(lager.LaesTakstOrdning("Takster\\TeleDanmark", td), "01.12.2026");
    const TTakstOrdning d;
    EXPECT_EQ(td.Taksttype, d.Taksttype);
    EXPECT_EQ(td.Opkaldstakst, d.Opkaldstakst);
    EXPECT_EQ(td.Takst1, d.Takst1);
    EXPECT_EQ(td.Takst2, d.Takst2);
    EXPECT_EQ(td.Takst3, d.Takst3);
    EXPECT_EQ(td.Takst4, d.Takst4);
    EXPECT_EQ(td.RabatTakst, d.RabatTakst);
    EXPECT_EQ(td.MinTilRabat, d.MinTilRabat);
    // The times are floating point numbers that were stored as text, so they are compared with a
    // tolerance; the prices are compared exactly.
    EXPECT_NEAR(td.Periode1, d.Periode1, 1e-9);
    EXPECT_NEAR(td.Periode2, d.Periode2, 1e-9);
    EXPECT_NEAR(td.Periode3, d.Periode3, 1e-9);
    EXPECT_NEAR(td.Periode4, d.Periode4, 1e-9);
    EXPECT_NEAR(td.RabatEfter, d.RabatEfter, 1e-9);
    EXPECT_EQ(td.Hellig, d.Hellig);
    EXPECT_EQ(td.OpkaldVForb, d.OpkaldVForb);
    EXPECT_EQ(td.RoeretLoeftes, d.RoeretLoeftes);
    EXPECT_EQ(td.OpkaldNormal, d.OpkaldNormal);
    EXPECT_EQ(td.OpkaldNedsat, d.OpkaldNedsat);
    EXPECT_EQ(td.OpkaldsTid, d.OpkaldsTid);
    EXPECT_EQ(td.OpkaldsTidNedsat, d.OpkaldsTidNedsat);
    EXPECT_EQ(td.Loerdag, d.Loerdag);
    EXPECT_EQ(td.Soendag, d.Soendag);
    EXPECT_EQ(td.NormalTimer, d.NormalTimer);
    EXPECT_EQ(td.BilligTimer, d.BilligTimer);
    EXPECT_EQ(td.Maaneder, d.Maaneder);
    EXPECT_EQ(td.StartILavTakst, d.StartILavTakst);
    // Every value is in the file itself, none left to the defaults.
    EXPECT_EQ(store.ReadSection("Takster\\TeleDanmark").size(), 27u);
}

TEST_F(FilFixture, EverySchemeHasADateAndPricesACall) {
    const std::vector<std::string> names = lager.HentStandardOrdninger();
    EXPECT_GE(names.size(), 6u);
    EXPECT_NE(std::find(names.begin(), names.end(), "Tele Sønderjylland"), names.end());
    std::set<std::int32_t> kinds;
    const THolyDays holyDays;
    PrisKontekst ctx(clock, holyDays, dialogs);
    const TDateTime mandag = EncodeDate(2000, 3, 13);
    const TDateTime start = EncodeTime(19, 0, 0);
    for (const std::string& name : names) {
        EXPECT_TRUE(store.ValueExists("Takster\\" + name, "Dato")) << name;
        // The scheme is loaded straight into the context that prices the calls. One context serves
        // the whole loop, so the two calls after the load must be repeated for each scheme before
        // BeregnPris.
        const std::string dato = lager.LaesTakstOrdning("Takster\\" + name, ctx.Ordning());
        EXPECT_TRUE(StrToDate(dato, Regional::Danish()).has_value()) << name << " " << dato;
        ctx.BeregnTakstVariabler();
        ctx.SetStartetNedsat(ctx.StartetINedsatTakst(mandag, start));
        // Data schemes with their megabytes, after a period that used 10 GB: 20 MB for the short call,
        // 12 GB for the long one.
        constexpr std::uint64_t kBrugt = 10'000'000'000;
        const std::int32_t kort =
            ctx.BeregnPris(600, ctx.Ordning().Taksttype, mandag, start, 20'000'000, kBrugt);
        const std::int32_t lang =
            ctx.BeregnPris(3600, ctx.Ordning().Taksttype, mandag, start, 12'000'000'000, kBrugt);
        EXPECT_GT(kort, 0) << name;
        EXPECT_GT(lang, kort) << name;
        kinds.insert(TakstArtKode(ctx.Ordning().Taksttype));
    }
    EXPECT_TRUE(dialogs.shown.empty());
    // The set must match exactly: a scheme of a further kind, or the loss of the last scheme of a
    // listed kind, fails here.
    EXPECT_EQ(kinds, (std::set<std::int32_t>{1, 2, 3, 4, 9, 11}));
}
