/*
 * Checks how calls spend an allowance of hours, how seconds beyond it are priced and what happens
 * when its period ends. Each test stores a scheme and a quota period, some also the seconds
 * already used, and then dials; most of them let a simulated clock run before they read state,
 * labels, store and records. The two allowances work as one pool, converted at their ratio. These
 * values must be stored before Ring, since the call starts from them.
 */
#include <gtest/gtest.h>

#include "support/MaaleRig.h"

namespace km::test {
namespace {

// An hour-quota scheme on "Net" with its quota period stored under the connection's own name.
TTakstOrdning Kvote(const char* normal = "30", const char* billig = "60", int maaneder = 3) {
    // The default 30 and 60 hours make one normal second worth two reduced ones, the rate used
    // below wherever the defaults stand.
    TTakstOrdning o;
    o.Taksttype = TakstArt::InternetStik;
    o.NormalTimer = normal;
    o.BilligTimer = billig;
    o.Maaneder = maaneder;
    return o;
}

void Periode(MaaleRig& rig, TDateTime start, TDateTime slut) {
    rig.store.WriteDate(kNet, "StartDato", start);
    rig.store.WriteDate(kNet, "SlutDato", slut);
}

// The code is the month and year in which the period ends: 032000 for 31 March 2000, 062000 for 30
// June. Seconds stored under another code would not count for the call.
void Brugt(MaaleRig& rig, const char* kode, int normal, int billig) {
    rig.store.WriteInteger(ForbindelsesNoegle(kNet), std::string("NormalTid ") + kode, normal);
    rig.store.WriteInteger(ForbindelsesNoegle(kNet), std::string("BilligTid ") + kode, billig);
}

// In seconds the allowances are 108000 and 216000. The 7200 reduced seconds used count as 3600
// normal ones, so 108000 - 3600 - 3600 = 100800 are left, which is 28 hours. Seen as reduced time
// the same remainder is 56 hours; the two labels show one pool and must not be added.
TEST(Kvote, RemainingTimeIsOnePoolAtTheRateOfTheTwoAllowances) {
    MaaleRig rig;
    rig.Ordning(Kvote());
    Periode(rig, EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31));
    Brugt(rig, "032000", 3600, 7200);
    rig.store.WriteBool("Start", "ISDN", false);
    rig.Ring();
    EXPECT_TRUE(rig.status.kvoteRaekke);
    EXPECT_EQ(rig.maaler->Tilstand().NormalTimerSek, 108000);
    EXPECT_EQ(rig.maaler->Tilstand().BilligTimerSek, 216000);
    EXPECT_EQ(rig.maaler->Tilstand().RestNormalSek, 100800);
    EXPECT_EQ(rig.status.Tekst(Etiket::lblITid), "01:00:00");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblITidNT), "02:00:00");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblIRTid), "28:00:00");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblIRTidNT), "56:00:00");
    EXPECT_EQ(rig.status.tip, "28:00:00/56:00:00");
}

// Three months are reckoned as 90 days: 30 days give 10 of 30 hours, and 87 days give 30 * 87 / 90
// = 29. At 88 the hours are full. That is the distance from 1 February to 30 April in a common
// year, so a whole quarter is not cut.
TEST(Kvote, ShortFirstPeriodGetsItsShareOfTheHours) {
    struct Case {
        int dage;
        std::int32_t normal;
        std::int32_t billig;
    };
    for (const Case c : {Case{30, 36000, 72000}, Case{87, 104400, 208800}, Case{88, 108000, 216000}}) {
        SCOPED_TRACE(c.dage);
        MaaleRig rig;
        rig.Ordning(Kvote());
        Periode(rig, EncodeDate(2000, 3, 1), EncodeDate(2000, 3, 1) + c.dage);
        rig.Ring();
        EXPECT_EQ(rig.maaler->Tilstand().NormalTimerSek, c.normal);
        EXPECT_EQ(rig.maaler->Tilstand().BilligTimerSek, c.billig);
    }
}

// The faulty text is replaced as a whole by 30 hours; keeping its leading 3 would give 10800
// seconds. The repair is also written back to the store.
TEST(Kvote, NonIntegerHoursAreRepairedAndTheUserTold) {
    MaaleRig rig;
    rig.Ordning(Kvote("3x", "60"));
    Periode(rig, EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31));
    rig.Ring();
    EXPECT_EQ(rig.maaler->Tilstand().NormalTimerSek, 108000);
    ASSERT_FALSE(rig.dialogs.shown.empty());
    EXPECT_EQ(rig.dialogs.shown[0].text.rfind("Integerfejl i feltet NormalTimer!", 0), 0u);
    EXPECT_EQ(rig.store.ReadString(ForbindelsesNoegle(kNet), "NormalTimer", ""), "30");
}

// Only the counter of the current rate moves: 100 + 90 = 190 normal seconds, while the 200 reduced
// ones stay.
TEST(Kvote, CallMovesTheCountersAndStoresThemWhenRecorded) {
    MaaleRig rig; // Wednesday 12:00: normal time
    rig.Ordning(Kvote());
    Periode(rig, EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31));
    Brugt(rig, "032000", 100, 200);
    rig.Ring();
    rig.Koer(90500);
    EXPECT_EQ(rig.maaler->Tilstand().NormalTid, 190);
    EXPECT_EQ(rig.status.Tekst(Etiket::lblITid), "00:03:10");
    // The quota row replaces the call row: the totals do not move.
    EXPECT_EQ(rig.maaler->Tilstand().SamletSek, 0);
    rig.LaegPaa();
    EXPECT_EQ(rig.store.ReadInteger(ForbindelsesNoegle(kNet), "NormalTid 032000", 0), 190);
    EXPECT_EQ(rig.store.ReadInteger(ForbindelsesNoegle(kNet), "BilligTid 032000", 0), 200);
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 90);
    EXPECT_EQ(opkald[0].Oere, 12); // within the allowance only the call charge
    EXPECT_EQ(opkald[0].Pris, "0,12");
}

// The first 10 seconds are still covered and 50 are charged: 50 * 290 / 600 is cut to 24, and the
// call charge of 12 makes 36 øre. The rest goes on below zero, and the label shows it so.
TEST(Kvote, SecondsBeyondTheAllowanceArePricedInTheirPeriod) {
    MaaleRig rig; // normal time
    rig.Ordning(Kvote());
    Periode(rig, EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31));
    Brugt(rig, "032000", 108000 - 10, 0); // 10 normal seconds left
    rig.Ring();
    rig.Koer(60500);
    EXPECT_EQ(rig.maaler->Tilstand().RestNormalSek, -50);
    EXPECT_EQ(rig.maaler->Tilstand().OverNormalSek, 50);
    EXPECT_EQ(rig.maaler->Tilstand().OverBilligSek, 0);
    EXPECT_EQ(rig.status.Tekst(Etiket::lblIRTid), "00:00:-50");
    rig.LaegPaa();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Oere, 12 + 50 * 290 / 600);
}

// Normal use alone has emptied the pool, so reduced time has nothing left although its own counter
// is 0. 40 * 145 / 600 is cut to 9, and with the call charge that is 21 øre.
TEST(Kvote, PoolAlreadySpentChargesEveryReducedSecond) {
    // Sunday: reduced time all day.
    MaaleRig rig(EncodeDateTime(2000, 3, 19, 12, 0, 0));
    rig.Ordning(Kvote());
    Periode(rig, EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31));
    Brugt(rig, "032000", 108000, 0);
    rig.Ring();
    rig.Koer(40500);
    EXPECT_EQ(rig.maaler->Tilstand().OverBilligSek, 40);
    EXPECT_EQ(rig.maaler->Tilstand().OverNormalSek, 0);
    rig.LaegPaa();
    ASSERT_EQ(rig.Opkald().size(), 1u);
    EXPECT_EQ(rig.Opkald()[0].Oere, 12 + 40 * 145 / 600);
}

// With 0 hours on one side there is no rate to convert at, so each side stands alone. Normal time
// keeps 30 - 1 = 29 hours, and the 20 reduced seconds are charged from the first: 12 + 4 = 16 øre.
TEST(Kvote, ZeroHoursInOnePeriodShowNothingLeftThereAndConvertNothing) {
    MaaleRig rig(EncodeDateTime(2000, 3, 19, 12, 0, 0)); // Sunday, reduced time
    rig.Ordning(Kvote("30", "0"));
    Periode(rig, EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31));
    Brugt(rig, "032000", 3600, 0);
    rig.Ring();
    EXPECT_EQ(rig.status.Tekst(Etiket::lblIRTid), "29:00:00");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblIRTidNT), "00:00:00");
    rig.Koer(20500);
    // Reduced time has no allowance: every second of it is beyond; normal time keeps its own.
    EXPECT_EQ(rig.status.Tekst(Etiket::lblIRTid), "29:00:00");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblIRTidNT), "00:00:00");
    EXPECT_EQ(rig.maaler->Tilstand().OverBilligSek, 20);
    rig.LaegPaa();
    ASSERT_EQ(rig.Opkald().size(), 1u);
    EXPECT_EQ(rig.Opkald()[0].Oere, 12 + 20 * 145 / 600);
}

TEST(Kvote, QuotaPeriodEndingDuringTheCallGivesTwoRecords) {
    // A little past the whole second, so the tick at midnight lies clearly in the new day.
    const TDateTime midnat = EncodeDate(2000, 4, 1) + 0.3 / 86400;
    MaaleRig rig(midnat - 60.0 / 86400);
    rig.Ordning(Kvote());
    Periode(rig, EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31));
    Brugt(rig, "032000", 1000, 2000);
    rig.Ring();
    rig.Koer(60000); // midnight: the tick at second 60 belongs to the new day
    EXPECT_EQ(rig.Opkald().size(), 1u);
    EXPECT_EQ(rig.store.ReadDate(kNet, "StartDato"), EncodeDate(2000, 4, 1));
    EXPECT_EQ(rig.store.ReadDate(kNet, "SlutDato"), EncodeDate(2000, 6, 30));
    // The new period starts from nothing used; the 60 seconds before midnight belong to the old
    // counter.
    EXPECT_EQ(rig.maaler->Tilstand().BilligTid, 0);
    rig.Koer(30500);
    // The backup now covers the second part alone. If it still held the first, a recovery would
    // store those 60 seconds twice.
    EXPECT_EQ(rig.Backup("Sek"), "30");
    // A TDateTime counts days, so 1e-7 allows just under 9 milliseconds.
    EXPECT_NEAR(rig.store.ReadDate("SidsteOpkald", "Dato"), midnat, 1e-7);
    rig.LaegPaa();

    // Each part in the data file of its own start.
    const auto foer = rig.Opkald(EncodeDate(2000, 3, 1));
    ASSERT_EQ(foer.size(), 1u);
    EXPECT_EQ(foer[0].Sek, 60);
    // The call charge falls on the second part, so a call split in two pays it once.
    EXPECT_EQ(foer[0].Oere, 0);
    EXPECT_EQ(foer[0].Pris, "0,00");
    const auto efter = rig.Opkald(EncodeDate(2000, 4, 1));
    ASSERT_EQ(efter.size(), 1u);
    EXPECT_NEAR(efter[0].Start, midnat, 1e-7);
    EXPECT_EQ(efter[0].Sek, 30);
    EXPECT_EQ(efter[0].Oere, 12);
    // The first part's counters are stored under the ended period, the rest under the new one.
    EXPECT_EQ(rig.store.ReadInteger(ForbindelsesNoegle(kNet), "BilligTid 032000", 0), 2060);
    EXPECT_EQ(rig.store.ReadInteger(ForbindelsesNoegle(kNet), "BilligTid 062000", 0), 30);
    EXPECT_EQ(rig.Backup("Registreret"), "1");
}

// The folder does not exist yet, so neither part can be written. Both must wait side by side,
// without the second replacing the first.
TEST(Kvote, BothPartsOfACallAcrossTheQuotaChangeSurviveAMissingDataFolder) {
    const TDateTime midnat = EncodeDate(2000, 4, 1) + 0.3 / 86400;
    MaaleRig rig(midnat - 60.0 / 86400);
    rig.Ordning(Kvote());
    Periode(rig, EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31));
    const std::string mappe = rig.dir.path.string() + "/senere/";
    rig.store.WriteString("Start", "Opkaldsmappe", mappe);
    rig.prog.Opkaldsfil = rig.data.DatafilNavn(rig.clock.Today());
    rig.Ring();
    rig.Koer(90500); // the quota period changes at second 60
    rig.LaegPaa();
    ASSERT_EQ(rig.maaler->Backup().LaesVentende().size(), 2u);
    // The folder is back before the next call, which appends what could not be written.
    std::filesystem::create_directories(mappe);
    rig.Koer(60000);
    rig.Ring();
    rig.Koer(5500);
    rig.LaegPaa();
    const auto marts = rig.Opkald(EncodeDate(2000, 3, 1));
    ASSERT_EQ(marts.size(), 1u);
    EXPECT_EQ(marts[0].Sek, 60);
    EXPECT_EQ(marts[0].Oere, 0);
    const auto april = rig.Opkald(EncodeDate(2000, 4, 1));
    ASSERT_EQ(april.size(), 2u);
    // The part that waited is stored ahead of the new call, which keeps the file in order of time.
    EXPECT_EQ(april[0].Sek, 30);
    EXPECT_EQ(april[1].Sek, 5);
    EXPECT_TRUE(rig.maaler->Backup().LaesVentende().empty());
    EXPECT_EQ(rig.Backup("Registreret"), "1");
}

// One name differs from the section Tilslut only in letter case and one ends in a backslash, so
// comparing the plain text would miss both.
TEST(Kvote, ConnectionNamedLikeAProgramSectionKeepsItsQuotaPeriodApart) {
    // Names that would put the quota period into "Start" (the accounting period), another section of
    // the program or a deeper key have their period below their own section instead.
    for (const std::string navn : {"Start", "tilslut", "Start\\"}) {
        SCOPED_TRACE(navn);
        const TDateTime midnat = EncodeDate(2000, 4, 1) + 0.3 / 86400;
        MaaleRig rig(midnat - 60.0 / 86400);
        rig.Ordning(Kvote(), navn);
        const std::string noegle = ForbindelsesNoegle(navn) + "\\Kvoteperiode";
        rig.store.WriteDate(noegle, "StartDato", EncodeDate(2000, 1, 1));
        rig.store.WriteDate(noegle, "SlutDato", EncodeDate(2000, 3, 31));
        rig.Ring(navn);
        rig.Koer(60000); // the quota period ends at midnight
        rig.LaegPaa();
        EXPECT_EQ(rig.store.ReadDate(noegle, "StartDato"), EncodeDate(2000, 4, 1));
        EXPECT_EQ(rig.store.ReadDate(noegle, "SlutDato"), EncodeDate(2000, 6, 30));
        EXPECT_EQ(rig.store.ReadDate("Start", "StartDato"), EncodeDate(2000, 3, 1));
        EXPECT_EQ(rig.store.ReadDate("Start", "SlutDato"), EncodeDate(2000, 3, 31));
        EXPECT_FALSE(rig.store.ValueExists("Tilslut", "StartDato"));
        EXPECT_EQ(rig.Opkald(EncodeDate(2000, 3, 1)).size(), 1u);
        EXPECT_EQ(rig.Opkald(EncodeDate(2000, 4, 1)).size(), 1u);
    }
}

// The recovered call is recorded in each case, but its 30 seconds count only if it began within
// the stored period. All these periods end in March 2000 and share the code 032000, so the dates
// must decide. On the last day the call begins at 12:00, after the midnight the end date stands
// for, and still belongs.
TEST(Kvote, RecoveredCallJoinsTheCountersOfTheCurrentQuotaPeriodOnly) {
    struct Case {
        const char* name;
        TDateTime periodeStart;
        TDateTime periodeSlut;
        std::int32_t normal; // NormalTid of the stored period afterwards
    };
    const Case cases[] = {
        {"call in the period", EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31), 1000 + 30},
        {"period already moved on", EncodeDate(2000, 3, 16), EncodeDate(2000, 3, 31), 1000},
        {"call on the period's first day", EncodeDate(2000, 3, 15), EncodeDate(2000, 3, 31), 1000 + 30},
        {"call on the period's last day", EncodeDate(2000, 2, 15), EncodeDate(2000, 3, 15), 1000 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaaleRig rig; // Wednesday 12:00: normal time
        rig.Ordning(Kvote());
        Periode(rig, EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31));
        Brugt(rig, "032000", 1000, 2000);
        rig.Ring();
        rig.Koer(45000); // the program dies 45 s in; the last backup holds 30 s
        Periode(rig, c.periodeStart, c.periodeSlut);
        rig.Opret();
        rig.maaler->Backup().GenskabVedStart();
        ASSERT_EQ(rig.Opkald().size(), 1u);
        EXPECT_EQ(rig.store.ReadInteger(ForbindelsesNoegle(kNet), "NormalTid 032000", 0), c.normal);
        EXPECT_EQ(rig.store.ReadInteger(ForbindelsesNoegle(kNet), "BilligTid 032000", 0), 2000);
    }
}

// The accounting period ended on 29 February and the clock stands in March, yet the check returns
// false and leaves the end date alone.
TEST(Kvote, AccountingPeriodNeverAdvancesUnderAnHourQuota) {
    MaaleRig rig;
    rig.store.WriteDate("Start", "SlutDato", EncodeDate(2000, 2, 29));
    rig.Ordning(Kvote());
    Periode(rig, EncodeDate(2000, 1, 1), EncodeDate(2000, 3, 31));
    rig.Ring();
    EXPECT_FALSE(rig.maaler->NyOpgoerelsesperiode());
    EXPECT_EQ(rig.store.ReadDate("Start", "SlutDato"), EncodeDate(2000, 2, 29));
}

} // namespace
} // namespace km::test
