#include <gtest/gtest.h>

#include "common/Faelles.h"
#include "metering/HolyDays.h"
#include "metering/PrisKontekst.h"
#include "support/Fakes.h"
#include "support/PrisFakes.h"

using namespace km;

namespace {

// 13 March 2000 is a Monday.
const TDateTime kMandag = EncodeDate(2000, 3, 13);
const TDateTime kTirsdag = EncodeDate(2000, 3, 14);
const TDateTime kLoerdag = EncodeDate(2000, 3, 18);
const TDateTime kSoendag = EncodeDate(2000, 3, 19);
const TDateTime kPaaskedag2 = EncodeDate(2000, 4, 24); // Easter Monday

TDateTime Kl(int h, int m, int s = 0) {
    return EncodeTime(h, m, s);
}

// The worked-example scheme is the default scheme.
struct PrisFixture : ::testing::Test {
    test::FakeClock clock{kMandag + Kl(12, 0)};
    THolyDays holyDays;
    test::RecordingDialogs dialogs;
    test::RecordingHeltalsfejl heltalsfejl;
    test::FakeKvote kvote;
    PrisKontekst ctx{clock, holyDays, dialogs, &heltalsfejl, &kvote};

    // Prices a call as a stored call is priced: variables, StartetNedsat, then the scheme's own kind.
    std::int32_t Pris(std::int32_t kind, TDateTime date, TDateTime start, std::int32_t seconds) {
        ctx.Ordning().Taksttype = TakstArtAfKode(kind);
        ctx.BeregnTakstVariabler();
        ctx.SetStartetNedsat(ctx.StartetINedsatTakst(date, start));
        return ctx.BeregnPris(seconds, TakstArtAfKode(kind), date, start);
    }
};

struct Eksempel {
    const char* name;
    std::int32_t kind;
    TDateTime date;
    TDateTime start;
    std::int32_t seconds;
    bool roeretLoeftes;
    bool isdn;
    bool startILavTakst;
    TDateTime now;
    std::int32_t expected;
};

} // namespace

TEST_F(PrisFixture, WorkedExamples) {
    const Eksempel cases[] = {
        {"I, Monday 19:00, 1 h", 1, kMandag, Kl(19, 0), 3600, true, false, false, Kl(12, 0), 1317},
        {"I, receiver-lifted on a modem", 1, kMandag, Kl(19, 0), 3600, false, false, false, Kl(12, 0), 1312},
        {"I, receiver-lifted on ISDN", 1, kMandag, Kl(19, 0), 3600, false, true, false, Kl(12, 0), 1317},
        {"III, Monday 19:00, 2 h", 3, kMandag, Kl(19, 0), 7200, true, false, false, Kl(12, 0), 1797},
        {"III, counted in the low-rate period", 3, kMandag, Kl(19, 0), 7200, true, false, true, Kl(12, 0),
         1917},
        {"IV, Tuesday 23:30 over midnight", 4, kTirsdag, Kl(23, 30), 3600, true, false, false, Kl(12, 0),
         522},
        {"IV, Saturday 10:00", 4, kLoerdag, Kl(10, 0), 1800, true, false, false, Kl(12, 0), 447},
        {"II, Monday 20:00 priced at 22:00", 2, kMandag, Kl(20, 0), 7200, true, false, false, Kl(22, 0),
         1362},
    };
    for (const Eksempel& c : cases) {
        ctx.Ordning() = TTakstOrdning{};
        ctx.Ordning().RoeretLoeftes = c.roeretLoeftes;
        ctx.Ordning().StartILavTakst = c.startILavTakst;
        ctx.SetISDN(c.isdn);
        clock.Set(kMandag + c.now);
        EXPECT_EQ(Pris(c.kind, c.date, c.start, c.seconds), c.expected) << c.name;
    }
}

TEST_F(PrisFixture, VariablesOfTheDefaultScheme) {
    ctx.BeregnTakstVariabler();
    const TTakstVariabler& v = ctx.Variabler();
    EXPECT_EQ(v.Opkaldstakst, 125);
    EXPECT_EQ(v.RabatTakst, 80);
    EXPECT_EQ(v.RabatEfterSek, 3600);
    EXPECT_EQ(v.Takst1, 290);
    EXPECT_EQ(v.Takst2, 145);
    EXPECT_EQ(v.Takst3, 100);
    EXPECT_EQ(v.Takst4, 70);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PrisFixture, FailedConversionKeepsTheVariablesAlreadySetAndReports) {
    ctx.BeregnTakstVariabler();
    ctx.Ordning().Opkaldstakst = "20";
    ctx.Ordning().MinTilRabat = "5";
    ctx.Ordning().Takst1 = "30";
    ctx.Ordning().Takst2 = "1,x";
    ctx.Ordning().Takst3 = "1";
    ctx.BeregnTakstVariabler();
    const TTakstVariabler& v = ctx.Variabler();
    EXPECT_EQ(v.Opkaldstakst, 200);
    EXPECT_EQ(v.RabatEfterSek, 300);
    EXPECT_EQ(v.Takst1, 300);
    EXPECT_EQ(v.Takst2, 145);
    EXPECT_EQ(v.Takst3, 100);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.rfind("Alvorlig fejl i BeregnTakstVariabler.", 0), 0u);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Error);
}

TEST(SekunderIPeriode, EveryBranch) {
    struct Case {
        std::int32_t n, b, c, t0, expected;
    };
    const Case cases[] = {
        {600, 1000, 2000, 3000, 0},     // period over before the call
        {600, 5000, 6000, 3000, 0},     // period starts after the call
        {600, 1000, 5000, 3000, 600},   // call inside the period
        {3000, 4000, 5000, 3000, 1000}, // period inside the call
        {1500, 4000, 9000, 3000, 500},  // call runs into the period
        {3000, 1000, 4000, 3000, 1000}, // call runs out of the period
        {600, 1000, 3000, 3000, 0},     // call starts exactly at the period's end
        {3600, 0, 28800, 84600, 0},     // after midnight lies in no period
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SekunderIPeriode(c.n, c.b, c.c, c.t0 / 86400.0), c.expected)
            << c.n << " " << c.b << " " << c.c << " " << c.t0;
    }
}

TEST_F(PrisFixture, ReducedTimeAtTheStart) {
    EXPECT_FALSE(ctx.StartetINedsatTakst(kMandag, Kl(8, 0)));
    EXPECT_TRUE(ctx.StartetINedsatTakst(kMandag, Kl(7, 59, 59)));
    EXPECT_FALSE(ctx.StartetINedsatTakst(kMandag, Kl(19, 30)));
    EXPECT_TRUE(ctx.StartetINedsatTakst(kMandag, Kl(19, 30, 1)));
    EXPECT_TRUE(ctx.StartetINedsatTakst(kSoendag, Kl(12, 0)));
    EXPECT_FALSE(ctx.StartetINedsatTakst(kLoerdag, Kl(12, 0)));
    EXPECT_FALSE(ctx.StartetINedsatTakst(kPaaskedag2, Kl(12, 0)));
    ctx.Ordning().Loerdag = true;
    ctx.Ordning().Hellig = true;
    EXPECT_TRUE(ctx.StartetINedsatTakst(kLoerdag, Kl(12, 0)));
    EXPECT_TRUE(ctx.StartetINedsatTakst(kPaaskedag2, Kl(12, 0)));
    ctx.Ordning().Soendag = false;
    EXPECT_FALSE(ctx.StartetINedsatTakst(kSoendag, Kl(12, 0)));
}

TEST_F(PrisFixture, ShortCallOnAModemWithChargeOnlyWhenConnected) {
    ctx.Ordning().RoeretLoeftes = false;
    ctx.Ordning().OpkaldVForb = true;
    EXPECT_EQ(Pris(1, kMandag, Kl(10, 0), 15), 0);
    EXPECT_EQ(Pris(1, kMandag, Kl(10, 0), 20), 0);
    EXPECT_EQ(Pris(3, kMandag, Kl(10, 0), 19), 0);
    EXPECT_EQ(Pris(1, kMandag, Kl(10, 0), 21), 12); // 1 s at 29 øre/min rounds down to 0
    // The same call on ISDN is not shortened.
    ctx.SetISDN(true);
    EXPECT_EQ(Pris(1, kMandag, Kl(10, 0), 15), 12 + 15 * 290 / 600);
    // Without the connection rule the charge is due at once.
    ctx.SetISDN(false);
    ctx.Ordning().OpkaldVForb = false;
    EXPECT_EQ(Pris(1, kMandag, Kl(10, 0), 15), 12);
    EXPECT_EQ(Pris(4, kMandag, Kl(10, 0), 15), 12);
}

TEST_F(PrisFixture, StartExactlyAtPeriode2IsNormalTime) {
    ctx.Ordning().OpkaldsTid = "60";
    ctx.Ordning().OpkaldsTidNedsat = "0";
    // 19:30:00 is normal time: the charge waits for OpkaldsTid; every second is at the period-2 rate.
    EXPECT_EQ(Pris(1, kMandag, Kl(19, 30), 59), 59 * 145 / 600);
    EXPECT_EQ(Pris(1, kMandag, Kl(19, 30), 60), 12 + 60 * 145 / 600);
    // A second later the call began in reduced time and the charge is due at once.
    EXPECT_EQ(Pris(1, kMandag, Kl(19, 30, 1), 59), 12 + 59 * 145 / 600);
}

TEST_F(PrisFixture, KindIVAfterMidnightIsPeriod4WhateverThePeriodsSay) {
    ctx.Ordning().Periode4 = Kl(2, 0);
    ctx.Ordning().MinTilRabat = "1000";
    // 23:00 + 2 h: the hour after midnight is period 4 although Periode4 starts at 02:00.
    EXPECT_EQ(Pris(4, kTirsdag, Kl(23, 0), 7200), 12 + (3600 * 100 + 3600 * 70) / 600);
    // Inside one day period 4 runs from Periode4 to Periode1.
    EXPECT_EQ(Pris(4, kTirsdag, Kl(1, 0), 3600), 12 + 3600 * 100 / 600);
    EXPECT_EQ(Pris(4, kTirsdag, Kl(3, 0), 3600), 12 + 3600 * 70 / 600);
    // Also on a Sunday, and under kind III there is no period 4.
    EXPECT_EQ(Pris(4, kSoendag, Kl(23, 0), 7200), 12 + (3600 * 100 + 3600 * 70) / 600);
    EXPECT_EQ(Pris(3, kTirsdag, Kl(23, 0), 7200), 12 + 7200 * 100 / 600);
}

// Under the two periods a Saturday is an ordinary day unless "Loerdag" makes it reduced time: 30 minutes
// at noon cost 30 x 29 øre, or 30 x 14,5 øre, beside the charge of 12.
TEST_F(PrisFixture, ATwoPeriodSaturdayIsReducedOnlyWithLoerdag) {
    for (const std::int32_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        ctx.Ordning().Loerdag = false;
        EXPECT_EQ(Pris(kind, kLoerdag, Kl(12, 0), 1800), 12 + 870);
        ctx.Ordning().Loerdag = true;
        EXPECT_EQ(Pris(kind, kLoerdag, Kl(12, 0), 1800), 12 + 435);
    }
}

TEST_F(PrisFixture, SaturdayUnderKindsIIIAndIV) {
    // 19:30-20:00 on a Saturday: period 3 under III, period 2 under IV.
    EXPECT_EQ(Pris(3, kLoerdag, Kl(19, 30), 1800), 12 + 1800 * 100 / 600);
    EXPECT_EQ(Pris(4, kLoerdag, Kl(19, 30), 1800), 12 + 1800 * 145 / 600);
    // Saturday daytime is period 2 under both; never period 1, whatever Loerdag says.
    ctx.Ordning().Loerdag = false;
    EXPECT_EQ(Pris(3, kLoerdag, Kl(10, 0), 1800), 12 + 1800 * 145 / 600);
    EXPECT_EQ(Pris(4, kLoerdag, Kl(10, 0), 1800), 12 + 1800 * 145 / 600);
    // Sunday has neither period 1 nor 2.
    EXPECT_EQ(Pris(3, kSoendag, Kl(10, 0), 1800), 12 + 1800 * 100 / 600);
}

TEST_F(PrisFixture, HolidaysFollowHellig) {
    EXPECT_EQ(Pris(1, kPaaskedag2, Kl(10, 0), 3600), 12 + 3600 * 290 / 600);
    EXPECT_EQ(Pris(3, kPaaskedag2, Kl(10, 0), 3600), 12 + 3600 * 290 / 600);
    ctx.Ordning().Hellig = true;
    EXPECT_EQ(Pris(1, kPaaskedag2, Kl(10, 0), 3600), 12 + 3600 * 145 / 600);
    EXPECT_EQ(Pris(3, kPaaskedag2, Kl(10, 0), 3600), 12 + 3600 * 100 / 600);
}

TEST_F(PrisFixture, ThresholdZeroPutsEveryPeriod3SecondAtTheDiscount) {
    ctx.Ordning().MinTilRabat = "0";
    for (bool lav : {false, true}) {
        ctx.Ordning().StartILavTakst = lav;
        EXPECT_EQ(Pris(3, kMandag, Kl(20, 0), 3600), 12 + 3600 * 80 / 600) << lav;
        EXPECT_EQ(Pris(4, kMandag, Kl(19, 0), 7200), 12 + (1800 * 290 + 1800 * 145 + 3600 * 80) / 600) << lav;
    }
}

TEST_F(PrisFixture, DiscountCountedFromTheStartOfTheCall) {
    // 19:00 for 90 min: 30 min period 1, 30 min period 2, 30 min period 3; the threshold of 60 min is
    // passed 30 min into period 3, but only seconds beyond the threshold go to the discount.
    EXPECT_EQ(Pris(3, kMandag, Kl(19, 0), 5400), 12 + (1800 * 290 + 1800 * 145 + 1800 * 80) / 600);
    ctx.Ordning().StartILavTakst = true;
    EXPECT_EQ(Pris(3, kMandag, Kl(19, 0), 5400), 12 + (1800 * 290 + 1800 * 145 + 1800 * 100) / 600);
    EXPECT_EQ(Pris(3, kMandag, Kl(20, 0), 5400), 12 + (3600 * 100 + 1800 * 80) / 600);
}

TEST_F(PrisFixture, KindIINeverDiscountsOnAWeekdayWhenTheLimitPassesMidnight) {
    ctx.Ordning().RabatEfter = Kl(23, 30);
    clock.Set(kMandag + Kl(23, 59, 59));
    EXPECT_EQ(Pris(2, kMandag, Kl(21, 0), 7200), 12 + 7200 * 145 / 600);
    // With a limit before midnight the same pricing gets the discount.
    ctx.Ordning().RabatEfter = Kl(22, 0);
    EXPECT_EQ(Pris(2, kMandag, Kl(21, 0), 7200), 12 + (3600 * 145 + 3600 * 80) / 600);
    // On a Sunday the discount does not wait for the clock.
    ctx.Ordning().RabatEfter = Kl(23, 30);
    clock.Set(kSoendag + Kl(9, 0));
    EXPECT_EQ(Pris(2, kSoendag, Kl(8, 0), 7200), 12 + (3600 * 145 + 3600 * 80) / 600);
    // The discount is only for kind II, and only beyond the threshold.
    EXPECT_EQ(Pris(1, kSoendag, Kl(8, 0), 7200), 12 + 7200 * 145 / 600);
    EXPECT_EQ(Pris(2, kSoendag, Kl(8, 0), 3600), 12 + 3600 * 145 / 600);
}

TEST_F(PrisFixture, KindIIDiscountWithFewPeriod2SecondsIsNeverNegative) {
    clock.Set(kMandag + Kl(22, 0));
    // 18:00 for 100 min: 90 min normal time, 10 min reduced; the discount is due but only 600 s
    // lie in period 2, all below the threshold, so all of them are at Takst2.
    EXPECT_EQ(Pris(2, kMandag, Kl(18, 0), 6000), 12 + (5400 * 290 + 600 * 145) / 600);
    EXPECT_TRUE(ctx.RabatGaelder(6000, kMandag));
    // No period-2 second at all.
    EXPECT_EQ(Pris(2, kMandag, Kl(9, 0), 4000), 12 + 4000 * 290 / 600);
}

TEST_F(PrisFixture, MalformedOpkaldsTidIsRepairedOnce) {
    ctx.Ordning().OpkaldsTid = "3 min";
    EXPECT_EQ(Pris(1, kMandag, Kl(10, 0), 179), 179 * 290 / 600);
    ASSERT_EQ(heltalsfejl.repairs.size(), 1u);
    EXPECT_EQ(heltalsfejl.repairs[0], (std::pair<std::string, std::string>{"OpkaldsTid", "180"}));
    EXPECT_EQ(ctx.Ordning().OpkaldsTid, "180");
    EXPECT_EQ(Pris(1, kMandag, Kl(10, 0), 180), 12 + 180 * 290 / 600);
    EXPECT_EQ(heltalsfejl.repairs.size(), 1u);

    ctx.Ordning().OpkaldsTidNedsat = "x";
    EXPECT_EQ(Pris(1, kMandag, Kl(21, 0), 1), 12);
    ASSERT_EQ(heltalsfejl.repairs.size(), 2u);
    EXPECT_EQ(heltalsfejl.repairs[1], (std::pair<std::string, std::string>{"OpkaldsTidNedsat", "0"}));
    EXPECT_EQ(ctx.Ordning().OpkaldsTidNedsat, "0");
}

TEST_F(PrisFixture, ACallChargeThresholdEditedBetweenPricesIsPricedAsItStands) {
    // The thresholds' numbers are kept between prices; an edit of the text in place must still count.
    for (const auto& [tid, pris] : {std::pair<const char*, int>{"60", 59 * 290 / 600},
                                    {"30", 12 + 59 * 290 / 600},
                                    {"59", 12 + 59 * 290 / 600},
                                    {"60", 59 * 290 / 600}}) {
        ctx.Ordning().OpkaldsTid = tid;
        EXPECT_EQ(Pris(1, kMandag, Kl(10, 0), 59), pris) << "OpkaldsTid " << tid;
    }
    ctx.Ordning().OpkaldsTidNedsat = "100";
    EXPECT_EQ(Pris(1, kMandag, Kl(21, 0), 59), 59 * 145 / 600);
    ctx.Ordning().OpkaldsTidNedsat = "0";
    EXPECT_EQ(Pris(1, kMandag, Kl(21, 0), 59), 12 + 59 * 145 / 600);
    EXPECT_TRUE(heltalsfejl.repairs.empty());
}

TEST_F(PrisFixture, PrisToPerioderHasNoReceiverAdjustmentAndNoQuotaMove) {
    ctx.Ordning().RoeretLoeftes = false;
    ctx.BeregnTakstVariabler();
    EXPECT_EQ(ctx.PrisToPerioder(1800, 1800, kMandag), 12 + (1800 * 290 + 1800 * 145) / 600);
    EXPECT_EQ(kvote.moves, 0);
}

TEST_F(PrisFixture, HourQuotaMovesOnlyTheOwnersCounters) {
    kvote.NormalTidVedStart = 1000;
    kvote.BilligTidVedStart = 50;
    EXPECT_EQ(Pris(9, kMandag, Kl(19, 0), 3600), 1317);
    EXPECT_EQ(kvote.NormalTid, 1000 + 1800);
    EXPECT_EQ(kvote.BilligTid, 50 + 1800);
    // Pricing is from scratch: a longer price of the same call replaces the move, it does not add.
    Pris(9, kMandag, Kl(19, 0), 3700);
    EXPECT_EQ(kvote.NormalTid, 1000 + 1800);
    EXPECT_EQ(kvote.BilligTid, 50 + 1900);
    const int moves = kvote.moves;
    Pris(1, kMandag, Kl(19, 0), 3600);
    EXPECT_EQ(kvote.moves, moves);
}

TEST_F(PrisFixture, AComparisonContextNeverTouchesTheLiveOne) {
    ctx.Ordning().Taksttype = TakstArt::InternetStik;
    ctx.BeregnTakstVariabler();
    ctx.SetStartetNedsat(true);
    const TTakstVariabler before = ctx.Variabler();

    PrisKontekst sammenligning{clock, holyDays, dialogs};
    sammenligning.Ordning().Taksttype = TakstArt::InternetStik;
    sammenligning.Ordning().Takst1 = "99";
    sammenligning.Ordning().Opkaldstakst = "50";
    sammenligning.BeregnTakstVariabler();
    sammenligning.SetStartetNedsat(sammenligning.StartetINedsatTakst(kMandag, Kl(10, 0)));
    EXPECT_EQ(sammenligning.BeregnPris(600, TakstArt::InternetStik, kMandag, Kl(10, 0)),
              50 + 600 * 990 / 600);

    EXPECT_EQ(kvote.moves, 0);
    EXPECT_TRUE(ctx.StartetNedsat());
    EXPECT_EQ(ctx.Variabler().Takst1, before.Takst1);
    EXPECT_EQ(ctx.Variabler().Opkaldstakst, before.Opkaldstakst);
    EXPECT_EQ(ctx.Ordning().Takst1, "29");
}

TEST_F(PrisFixture, LongCallsKeepTheirPriceAndOnlyTheFinalAmountIsHeldTo32Bits) {
    // 858 994 s at 2,50 kr/min: the sum of seconds times tenths passes 2^31 before the division.
    struct Case {
        const char* name;
        TakstArt kind;
        const char* rate;
        std::int32_t seconds;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"two periods", TakstArt::I, "250", 858994, 12 + 3579141},
        {"several periods", TakstArt::IV, "250", 858994, 12 + 3579141},
        {"beyond 32 bits of øre", TakstArt::I, "100000", 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        ctx.Ordning() = TTakstOrdning{};
        ctx.Ordning().Soendag = false;
        for (std::string* t : {&ctx.Ordning().Takst1, &ctx.Ordning().Takst2, &ctx.Ordning().Takst3,
                               &ctx.Ordning().Takst4, &ctx.Ordning().RabatTakst}) {
            *t = c.rate;
        }
        EXPECT_EQ(Pris(TakstArtKode(c.kind), kMandag, Kl(8, 0), c.seconds), c.expected) << c.name;
    }
}

TEST_F(PrisFixture, DivisionTruncatesTowardZero) {
    ctx.Ordning().Opkaldstakst = "0";
    ctx.Ordning().Soendag = false;
    ctx.SetStartetNedsat(false);
    // Division truncates toward zero: 599 tenths of øre are 0 øre.
    ctx.Ordning().Takst1 = "59,9";
    ctx.BeregnTakstVariabler();
    EXPECT_EQ(ctx.PrisToPerioder(1, 0, kMandag), 0);
    EXPECT_EQ(ctx.PrisToPerioder(61, 0, kMandag), 60);
}

TEST_F(PrisFixture, SchemeEditedInPlaceIsPricedAsItStands) {
    EXPECT_EQ(Pris(1, kMandag, Kl(19, 0), 3600), 1317);
    ctx.Ordning().Periode2 = Kl(19, 0);
    EXPECT_EQ(Pris(1, kMandag, Kl(19, 0), 3600), 12 + 3600 * 145 / 600);
    ctx.Ordning().Hellig = true;
    EXPECT_EQ(Pris(1, kPaaskedag2, Kl(10, 0), 600), 12 + 600 * 145 / 600);
    ctx.Ordning().Hellig = false;
    EXPECT_EQ(Pris(1, kPaaskedag2, Kl(10, 0), 600), 12 + 600 * 290 / 600);
}

TEST_F(PrisFixture, AStoredNumberThatIsNoKindPricesAsKindI) {
    const struct {
        const char* name;
        TDateTime date;
        TDateTime start;
        std::int32_t seconds;
    } calls[] = {
        {"Monday evening", kMandag, Kl(19, 0), 3600},
        {"Saturday morning", kLoerdag, Kl(10, 0), 1800},
        {"Tuesday over midnight", kTirsdag, Kl(23, 30), 3600},
        {"Monday evening, long", kMandag, Kl(20, 0), 7200},
    };
    for (const auto& c : calls) {
        const std::int32_t kindI = Pris(1, c.date, c.start, c.seconds);
        for (const std::int32_t kode : {0, 5, 8, 12, -1}) {
            SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(kode));
            EXPECT_EQ(Pris(kode, c.date, c.start, c.seconds), kindI);
        }
    }
}
