/*
 * Checks the metering of data use from the bare calculations up to whole calls on a simulated
 * clock. The calculation tests call the price, text, counter and allowance functions directly. The
 * call tests store a scheme and perhaps a period first, then set the link counters and let the
 * clock run, so that a tick reads the values before labels, dialogs and stored records are
 * compared. Use from before a call comes from records that a helper adds to the data files.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "metering/DataKvote.h"
#include "metering/DataTaeller.h"
#include "support/MaaleRig.h"
#include "tariffs/DataTakst.h"

namespace km::test {
namespace {

constexpr std::uint64_t MB = kBytesPrMB;

// The call's bytes are split where the allowance ends, after the use before the call. With 90 of
// 100 MB used, a 20 MB call has 10 MB at 2,5 øre and 10 MB at 50 øre, 525 øre together.
TEST(DataPris, BytesInsideAndBeyondTheAllowanceAtTheirOwnPrice) {
    // Tenths of øre per MB: 25 = 2,5 øre inside, 500 = 50 øre beyond; an allowance of 100 MB.
    const DataVariabler v{25, 500, 100 * MB};
    struct Case {
        const char* name;
        DataVariabler v;
        std::uint64_t brugtFoer, bytes;
        std::int64_t oere;
    };
    // The cut to whole øre comes once, at the end. 1'500'000 bytes at 25 tenths are 37,5 tenths
    // and give 3 øre; two parts of 5 tenths make 1 øre, where cutting each part first would give
    // 0. In the last case the product is far past 64 bits, so the amount stops at the largest
    // signed number of tenths.
    const Case cases[] = {
        {"a 0-byte call costs nothing", v, 0, 0, 0},
        {"inside the allowance", v, 0, 40 * MB, 100},
        {"a part of a megabyte is priced, then cut to the øre", v, 0, 1'500'000, 3},
        {"the call crosses the allowance", v, 90 * MB, 20 * MB, 10 * 25 / 10 + 10 * 50},
        {"the allowance was used before the call", v, 120 * MB, 2 * MB, 100},
        {"no allowance: every byte at the first price", {25, 500, 0}, 5000 * MB, 40 * MB, 100},
        {"tenths of two parts add up before they are cut", {5, 5, MB}, 0, 2 * MB, 1},
        {"no 64-bit overflow far beyond the field",
         {2'000'000'000, 2'000'000'000, 0},
         0,
         std::numeric_limits<std::uint64_t>::max(),
         std::numeric_limits<std::int64_t>::max() / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataPris(c.v, c.brugtFoer, c.bytes), c.oere);
    }
}

TEST(DataPris, SchemeTextsAndMegabyteTexts) {
    TTakstOrdning o;
    o.MBTakst = "2,5";
    o.MBKvote = "100";
    o.MBOverTakst = "50";
    EXPECT_EQ(LaesDataVariabler(o), (DataVariabler{25, 500, 100 * MB}));
    o.MBKvote = "-1";
    EXPECT_FALSE(LaesDataVariabler(o));
    // The allowance is valid again, so the refusal below can come from the negative price alone.
    o.MBKvote = "1";
    o.MBTakst = "-2,5";
    EXPECT_FALSE(LaesDataVariabler(o));

    struct Case {
        const char* text;
        std::optional<std::uint64_t> bytes;
    };
    // Comma and point both work as decimal sign, and blanks around the number are ignored. Six
    // decimals reach down to a single byte, as a megabyte is 1,000,000 bytes here, so a seventh is
    // refused rather than cut.
    for (const Case c : {Case{"20", 20 * MB}, Case{"12,5", 12'500'000}, Case{" 0.000001 ", 1}, Case{"1,", {}},
                         Case{"-3", {}}, Case{"1,0000001", {}}, Case{"", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BytesAfMB(c.text), c.bytes);
    }
    // A missing count is a dash, to keep it apart from a measured 0. Known counts are cut, not
    // rounded: 1.234,56 MB shows as 1.234,5.
    EXPECT_EQ(MBTekst(std::nullopt), "–");
    EXPECT_EQ(MBTekst(0), "0,0 MB");
    EXPECT_EQ(MBTekst(99'999), "0,0 MB");
    EXPECT_EQ(MBTekst(1'234'567'890), "1.234,5 MB");
    EXPECT_EQ(MBTal(1'234'567'890), "1.234,5");
    EXPECT_EQ(MBTal(std::nullopt), "–");
}

// Start sets the baseline and each Aflaes adds the growth since the reading before it. A reading
// that has fallen is taken as a count begun again from zero, so its whole value is added and the
// total cannot drop.
TEST(DataTaeller, TheTotalOnlyGrowsWhateverTheCountersDo) {
    using R = std::optional<RasLinkBytes>;
    struct Case {
        const char* name;
        R start;
        std::vector<R> readings;
        std::optional<std::uint64_t> bytes;
        bool failed;
    };
    // Re-created interface: 1000 to 9000 adds 8000, the fall to 300 adds 300 and the step to 800
    // adds 500. The wrapped counter adds the 0x10 seen after the wrap and gives up the 0x100
    // before it. Bytes passed during an unreadable gap are not guessed: 100 before it and 5100 -
    // 5000 after it make 200, and the failed mark stays.
    const Case cases[] = {
        {"received and sent since the start",
         RasLinkBytes{1000, 500},
         {RasLinkBytes{5000, 700}},
         4200,
         false},
        {"the interface re-created: counts from zero again",
         RasLinkBytes{1000, 0},
         {RasLinkBytes{9000, 0}, RasLinkBytes{300, 0}, RasLinkBytes{800, 0}},
         8000 + 800,
         false},
        {"a 32-bit counter that wrapped never jumps",
         RasLinkBytes{0xFFFFFF00u, 0},
         {RasLinkBytes{0x10, 0}},
         0x10,
         false},
        {"unreadable in between: the next reading is a new zero",
         RasLinkBytes{0, 0},
         {RasLinkBytes{100, 0}, std::nullopt, RasLinkBytes{5000, 0}, RasLinkBytes{5100, 0}},
         200,
         true},
        {"never readable: no count at all", std::nullopt, {std::nullopt, std::nullopt}, std::nullopt, true},
        {"readable only later: counted from then",
         std::nullopt,
         {RasLinkBytes{50, 0}, RasLinkBytes{80, 0}},
         30,
         true},
        {"a call without readings has zero bytes", RasLinkBytes{7, 7}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataTaeller t;
        t.Start(c.start);
        for (const R& r : c.readings) {
            t.Aflaes(r);
        }
        EXPECT_EQ(t.Bytes(), c.bytes);
        EXPECT_EQ(t.Fejlet(), c.failed);
    }
}

// The day's share rests on the use before today. Of the 500 MB used, 100 MB are today's, so 600 MB
// were left this morning, and over ten days that is 60 MB. The running call therefore does not
// shrink the share it is compared with.
TEST(DataKvote, DailyAllowanceIsWhatWasLeftAtTheStartOfTodayOverTheDaysLeft) {
    // 31 March is the last day: on 22 March ten days are left, today included.
    const DataPeriode p{1000 * MB, 500 * MB, 100 * MB, EncodeDate(2000, 3, 31)};
    struct Case {
        const char* name;
        std::uint64_t call;
        std::int32_t pct;
        std::uint64_t rest, dagsKvote;
        bool advar, over, opbrugt;
    };
    // The call is added to the period's use: 500 + 300 MB is exactly 80 % of 1000 MB and already
    // warns, while a share of 0 turns the warning off. Past the allowance the rest is held at 0,
    // as an unsigned difference would wrap.
    const Case cases[] = {
        {"below both", 0, 80, 500 * MB, 60 * MB, false, true, false},
        {"at the warning share", 300 * MB, 80, 200 * MB, 60 * MB, true, true, false},
        {"no warning share set", 300 * MB, 0, 200 * MB, 60 * MB, false, true, false},
        {"the allowance used", 600 * MB, 80, 0, 60 * MB, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataStatus s = BeregnDataStatus(p, c.call, EncodeDate(2000, 3, 22), c.pct);
        EXPECT_EQ(s.rest, c.rest);
        EXPECT_EQ(s.dagsKvote, c.dagsKvote);
        EXPECT_EQ(s.advar, c.advar);
        EXPECT_EQ(s.dagOverskredet, c.over);
        EXPECT_EQ(s.opbrugt, c.opbrugt);
    }
    // Today's use so far is inside the day's share until it passes it.
    const DataPeriode frisk{1000 * MB, 0, 0, EncodeDate(2000, 3, 31)};
    // Exactly 1000 MB / 10 = 100 MB is still within the day's share, unlike the warning share,
    // which counts once it is met.
    EXPECT_FALSE(BeregnDataStatus(frisk, 100 * MB, EncodeDate(2000, 3, 22), 80).dagOverskredet);
    EXPECT_TRUE(BeregnDataStatus(frisk, 100 * MB + 1, EncodeDate(2000, 3, 22), 80).dagOverskredet);
    // Without an allowance nothing warns and nothing is left.
    const DataStatus ingen =
        BeregnDataStatus({0, 5 * MB, 0, EncodeDate(2000, 3, 31)}, MB, EncodeDate(2000, 3, 22), 80);
    EXPECT_EQ(ingen.brugt, 6 * MB);
    EXPECT_FALSE(ingen.advar || ingen.dagOverskredet || ingen.opbrugt);
}

class RecordingData : public DataVisning {
public:
    void DataAdvarsel(const std::string& t) override { beskeder.push_back(t); }
    void DagsKvoteOverskredet(bool over) override { farve.push_back(over); }
    std::vector<std::string> beskeder;
    std::vector<bool> farve;
};

// A data scheme on "Net": 2,5 øre per MB in an allowance of 100 MB a month, 50 øre beyond, and a time
// price of kind I beside it (29 øre a minute in normal time, a call charge of 12 øre).
TTakstOrdning DataOrdning(const char* takst1 = "29", const char* opkaldstakst = "12,5") {
    TTakstOrdning o;
    o.Taksttype = TakstArt::Data;
    // Both time prices are the same, so the hour of the call does not matter. With 0 for both
    // parameters the amount is the data price alone.
    o.Takst1 = takst1;
    o.Takst2 = takst1;
    o.Opkaldstakst = opkaldstakst;
    o.MBTakst = "2,5";
    o.MBKvote = "100";
    o.MBOverTakst = "50";
    o.Maaneder = 1;
    return o;
}

// A call whose link counters read received/sent when charged time begins.
void RingMed(MaaleRig& rig, RasHandle h, std::uint64_t received, std::uint64_t sent) {
    // The counters must be set before ConnectDevice begins charged time: they are then the
    // baseline. Set afterwards, the same bytes would be counted as the call's own.
    rig.net.Connect(h, kNet, RASCS_OpenPort);
    rig.net.SetLinkBytes(h, received, sent);
    rig.trace->Poll();
    rig.Tilstand(RASCS_ConnectDevice, h);
}

void Periode(MaaleRig& rig, TDateTime start, TDateTime slut) {
    rig.store.WriteDate(kNet, "StartDato", start);
    rig.store.WriteDate(kNet, "SlutDato", slut);
}

// An earlier call of the period with bytes.
void Tidligere(MaaleRig& rig, TDateTime start, std::optional<std::uint64_t> bytes,
               const std::string& navn = kNet) {
    // The record goes to the data file of its own start. A failed save leaves this helper only,
    // not the calling test, because ASSERT returns just from the function it stands in.
    TOpkald o;
    o.Start = start;
    o.Klokken = "09:00";
    o.Forbindelse = navn;
    o.Tid = "00:01:00";
    o.Pris = "1,00";
    o.Sek = 60;
    o.Oere = 100;
    o.Bytes = bytes;
    ASSERT_TRUE(rig.data.GemOpkald(o, rig.data.DatafilNavn(start)).Ok());
}

TEST(DataMaaling, ACallIsPricedAsTimePlusDataAtEveryTickAndStoredWithItsBytes) {
    struct Case {
        const char* name;
        std::uint64_t brugtFoer;
        std::uint64_t bytes;
        std::int32_t oere; // 60 s at 29 øre a minute and the call charge, plus the data
    };
    const Case cases[] = {
        {"inside the allowance", 0, 40 * MB, 29 + 12 + 100},
        {"crossing the allowance mid-call", 90 * MB, 20 * MB, 29 + 12 + 25 + 500},
        {"a 0-MB call has only its time price", 0, 0, 29 + 12},
    };
    for (const Case& c : cases) {
        // "DataRaekke" 1: lblData shows the period's use, captioned so; 0 the call's.
        for (const bool periodensBrug : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (periodensBrug ? ", the period's use" : ", the call's"));
            MaaleRig rig;
            rig.store.WriteInteger("Start", "DataRaekke", periodensBrug ? 1 : 0);
            rig.Ordning(DataOrdning());
            Periode(rig, EncodeDate(2000, 3, 1), EncodeDate(2000, 3, 31));
            if (c.brugtFoer > 0) {
                Tidligere(rig, EncodeDateTime(2000, 3, 2, 9, 0, 0), c.brugtFoer);
                // Other connections' calls and calls without a count use none of it.
                Tidligere(rig, EncodeDateTime(2000, 3, 2, 9, 0, 0), 900 * MB, "Andet net");
                Tidligere(rig, EncodeDateTime(2000, 3, 3, 9, 0, 0), std::nullopt);
            }
            RingMed(rig, kOpkald, 1000, 1000); // what the link carried before charged time is not the call's
            // The extra half second ends the run at 60,5 s, clear of a tick, so 60 seconds are
            // charged. No bytes have been added yet at this point.
            rig.Koer(30500);
            // Sent takes what the halving leaves over, so an odd number would lose no byte.
            rig.net.SetLinkBytes(kOpkald, 1000 + c.bytes / 2, 1000 + c.bytes - c.bytes / 2);
            rig.Koer(30000);
            const std::uint64_t brugt = c.brugtFoer + c.bytes;
            EXPECT_EQ(rig.status.Tekst(Etiket::lblData), MBTal(periodensBrug ? brugt : c.bytes));
            EXPECT_EQ(rig.status.dataOverskrift, periodensBrug ? "Brugt:" : "MB:");
            EXPECT_EQ(rig.status.Tekst(Etiket::lblDataRest), MBTal(brugt < 100 * MB ? 100 * MB - brugt : 0));
            EXPECT_TRUE(rig.status.dataFelter);
            EXPECT_EQ(rig.status.Tekst(Etiket::lblForbrug), BeloebTekst(c.oere));
            rig.LaegPaa();
            const auto opkald = rig.Opkald();
            ASSERT_FALSE(opkald.empty());
            EXPECT_EQ(opkald.back().Bytes, c.bytes);
            EXPECT_EQ(opkald.back().Pris, BeloebTekst(c.oere));
            EXPECT_TRUE(rig.dialogs.shown.empty());
        }
    }
}

// The 50 MB on the counter at the start are the baseline. 54 MB adds 4, the fall to 2 MB adds 2,
// which makes 6, and 3 MB adds 1. The 7 MB cost 17,5 øre, cut to 17.
TEST(DataMaaling, ACounterResetMidCallNeitherLowersNorJumpsTheTotal) {
    MaaleRig rig;
    rig.Ordning(DataOrdning("0", "0"));
    Periode(rig, EncodeDate(2000, 3, 1), EncodeDate(2000, 3, 31));
    rig.net.Connect(kOpkald, kNet, RASCS_OpenPort);
    rig.net.SetLinkBytes(kOpkald, 50 * MB, 0); // counters of the link before charged time
    rig.trace->Poll();
    rig.Tilstand(RASCS_ConnectDevice);
    rig.net.SetLinkBytes(kOpkald, 54 * MB, 0);
    rig.Koer(1000);
    rig.net.SetLinkBytes(kOpkald, 2 * MB, 0); // re-created
    rig.Koer(1000);
    EXPECT_EQ(rig.maaler->OpkaldBytes(), 6 * MB);
    rig.net.SetLinkBytes(kOpkald, 3 * MB, 0);
    rig.Koer(1000);
    rig.LaegPaa();
    EXPECT_EQ(rig.Opkald().back().Bytes, 7 * MB);
    EXPECT_EQ(rig.Opkald().back().Pris, BeloebTekst(7 * 25 / 10));
}

// Both calls run on one rig with counters that return an error, so the single dialog shows that
// the second call does not repeat the message.
TEST(DataMaaling, UnreadableCountersShowADashPriceAsZeroAndAreToldOnce) {
    MaaleRig rig;
    rig.Ordning(DataOrdning("0", "0"));
    Periode(rig, EncodeDate(2000, 3, 1), EncodeDate(2000, 3, 31));
    for (RasHandle h : {RasHandle{kOpkald}, RasHandle{kOpkald + 1}}) {
        rig.net.Connect(h, kNet, RASCS_OpenPort);
        rig.net.SetLinkBytes(h, 0, 0, kRasErrNotSupported);
        rig.trace->Poll();
        rig.Tilstand(RASCS_ConnectDevice, h);
        rig.Koer(5000);
        EXPECT_EQ(rig.status.Tekst(Etiket::lblData), "–");
        rig.LaegPaa(h);
    }
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_NE(rig.dialogs.shown[0].text.find("prissættes som 0 MB"), std::string::npos);
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 2u);
    EXPECT_FALSE(opkald[0].Bytes.has_value()) << "no data, not 0 MB";
    EXPECT_EQ(opkald[0].Pris, "0,00");
}

// Bytes are recorded even when no price depends on them, and the amount shown before hang-up must
// be the one stored.
TEST(DataMaaling, ATimeSchemeRecordsTheBytesWithoutPricingThemOrTellingAnything) {
    {
        MaaleRig rig;
        rig.Ordning(TTakstOrdning{});
        rig.Ring();
        rig.net.SetLinkBytes(kOpkald, 3 * MB, MB);
        rig.Koer(60500);
        const std::string pris = rig.status.Tekst(Etiket::lblForbrug);
        rig.LaegPaa();
        EXPECT_EQ(rig.Opkald().back().Bytes, 4 * MB);
        EXPECT_EQ(rig.Opkald().back().Pris, pris);
        EXPECT_EQ(rig.net.meteredBytes,
                  (std::vector<std::pair<RasHandle, bool>>{{kOpkald, true}, {kOpkald, false}}));
    }
    // Unreadable counters change no amount under this scheme, so no dialog comes, but the record
    // still has an empty count.
    MaaleRig stum;
    stum.Ordning(TTakstOrdning{});
    stum.net.Connect(kOpkald, kNet, RASCS_OpenPort);
    stum.net.SetLinkBytes(kOpkald, 0, 0, kRasErrNotSupported);
    stum.trace->Poll();
    stum.Tilstand(RASCS_ConnectDevice);
    stum.Koer(5000);
    stum.LaegPaa();
    EXPECT_TRUE(stum.dialogs.shown.empty());
    EXPECT_FALSE(stum.Opkald().back().Bytes.has_value());
}

// The odd 345 bytes show that the backup keeps the count to the byte. The 15 seconds after the
// last backup are lost.
TEST(DataMaaling, ARecoveredCallKeepsItsBytes) {
    MaaleRig rig;
    rig.Ordning(DataOrdning());
    Periode(rig, EncodeDate(2000, 3, 1), EncodeDate(2000, 3, 31));
    rig.Ring();
    rig.net.SetLinkBytes(kOpkald, 12 * MB, 345);
    rig.Koer(45000); // the program dies: the backup of second 30 holds the bytes then
    rig.Opret();
    rig.dialogs.answers.push_back(DlgAnswer::Ok);
    rig.maaler->Backup().GenskabVedStart();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Bytes, 12 * MB + 345);
    EXPECT_EQ(opkald[0].Sek, 30);
}

// The period is settled when the call begins. Two minutes from 23:59 reach into April, yet 2 MB
// cost 2 * 50 = 100 øre, as March's allowance is used up. The next call begins in April, where the
// same 2 MB cost 5 øre and leave 98 MB.
TEST(DataMaaling, ACallBelongsToThePeriodItBeganInAndTheNextCallToTheNew) {
    MaaleRig rig(EncodeDateTime(2000, 3, 31, 23, 59, 0));
    rig.Ordning(DataOrdning("0", "0"));
    Periode(rig, EncodeDate(2000, 3, 1), EncodeDate(2000, 3, 31));
    Tidligere(rig, EncodeDateTime(2000, 3, 2, 9, 0, 0), 100 * MB); // the allowance is used
    rig.Ring();
    rig.net.SetLinkBytes(kOpkald, 2 * MB, 0);
    rig.Koer(120500); // past midnight: still beyond the old period's allowance
    rig.LaegPaa();
    EXPECT_EQ(rig.Opkald().back().Pris, "1,00");
    // The next call opens April's period with all of its allowance.
    rig.Ring(kNet, kOpkald + 1);
    rig.net.SetLinkBytes(kOpkald + 1, 2 * MB, 0);
    rig.Koer(2000);
    rig.LaegPaa(kOpkald + 1);
    EXPECT_EQ(rig.store.ReadDate(kNet, "StartDato"), EncodeDate(2000, 4, 1));
    const auto april = rig.Opkald(EncodeDate(2000, 4, 1));
    ASSERT_EQ(april.size(), 1u);
    EXPECT_EQ(april[0].Pris, "0,05");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblDataRest), MBTal(98 * MB));
}

// The steps share one call and build on each other: with the 15 MB stored earlier, 65 MB in the
// call makes 80 of 100 MB, and 85 MB makes all 100.
TEST(DataMaaling, WarningShareDailyAllowanceAndHangUpAtTheAllowance) {
    MaaleRig rig; // 15 March: 17 days left of the period
    RecordingData vis;
    rig.maaler->SaetDataVisning(&vis);
    rig.store.WriteBool("Start", "DataAfbryd", true);
    rig.Ordning(DataOrdning("0", "0"));
    Periode(rig, EncodeDate(2000, 3, 1), EncodeDate(2000, 3, 31));
    Tidligere(rig, EncodeDateTime(2000, 3, 2, 9, 0, 0), 15 * MB);
    rig.Ring();
    rig.net.SetLinkBytes(kOpkald, 5 * MB, 0); // daily share (100 - 15) / 17 = 5 MB: not passed
    rig.Koer(1000);
    EXPECT_TRUE(vis.beskeder.empty());
    // One byte past the share is enough, though both figures in the message read 5,0 MB because
    // the text cuts them.
    rig.net.SetLinkBytes(kOpkald, 5 * MB + 1, 0);
    rig.Koer(1000);
    ASSERT_EQ(vis.beskeder.size(), 1u);
    EXPECT_EQ(vis.beskeder[0], "Dagens dataforbrug på 5,0 MB er over dagens andel af datakvoten på 5,0 MB.");
    // The flag comes when the state changes, not at every tick; the false compared at the end
    // arrives after more use.
    EXPECT_EQ(vis.farve, std::vector<bool>{true});
    rig.net.SetLinkBytes(kOpkald, 65 * MB, 0); // 80 % of the allowance
    rig.Koer(1000);
    rig.Koer(1000);
    ASSERT_EQ(vis.beskeder.size(), 2u) << "each message once";
    EXPECT_EQ(vis.beskeder[1], "Periodens dataforbrug er nu 80,0 MB af datakvoten på 100,0 MB.");
    rig.net.SetLinkBytes(kOpkald, 85 * MB, 0);
    // Nothing hangs up by hand here. With DataAfbryd set, the tick that finds 15 + 85 MB used ends
    // the call itself, and the record still holds all its bytes.
    rig.Koer(1000);
    EXPECT_FALSE(rig.maaler->Koerer()) << "hung up at the allowance";
    ASSERT_FALSE(rig.dialogs.shown.empty());
    EXPECT_EQ(rig.dialogs.shown.back().text,
              "Forbindelsen er afbrudt, fordi periodens datakvote på 100,0 MB er brugt.");
    EXPECT_EQ(vis.farve, (std::vector<bool>{true, false}));
    EXPECT_EQ(rig.Opkald().back().Bytes, 85 * MB);
}

} // namespace
} // namespace km::test
