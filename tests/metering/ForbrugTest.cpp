#include <gtest/gtest.h>

#include <vector>

#include "support/CallRecordBytes.h"
#include "support/MaaleRig.h"

namespace km::test {
namespace {

TTakstOrdning TypeI() {
    TTakstOrdning o;
    o.Taksttype = TakstArt::I;
    return o;
}

// A call of 60 s hung up in the second of its last tick; genlaes: the totals read again just before.
TOpkald EtMinut(MaaleRig& rig, bool genlaes) {
    rig.Ordning(TypeI());
    rig.Ring();
    rig.Tilstand(RASCS_Connected);
    rig.Koer(60000);
    if (genlaes) {
        rig.maaler->GenlaesForbrug(); // "OK" in the settings dialog, an import, an edit in the overview
        EXPECT_EQ(rig.status.Tekst(Etiket::lblTid), "00:01:00");
    }
    rig.LaegPaa();
    const std::vector<TOpkald> opkald = rig.Opkald();
    return opkald.empty() ? TOpkald{} : opkald.back();
}

// Reading the totals again during a call leaves the call as it is: its amount, the record built from it
// and its share of the totals.
TEST(Forbrug, ReadingTheTotalsAgainDuringACallKeepsTheCallsAmount) {
    TOpkald ventet;
    {
        MaaleRig uden; // one tracer at a time
        ventet = EtMinut(uden, false);
    }
    ASSERT_GT(ventet.Oere, 0);

    MaaleRig rig;
    WriteRecords(rig.data.DatafilNavn(EncodeDate(2000, 3, 1)),
                 {RecordBytes().Status(1).Start(EncodeDateTime(2000, 3, 2, 9, 0, 0)).Sek(100).Oere(250)});
    const TOpkald o = EtMinut(rig, true);
    EXPECT_EQ(rig.Opkald().size(), 2u);
    EXPECT_EQ(o.Oere, ventet.Oere);
    EXPECT_EQ(o.Pris, ventet.Pris);
    EXPECT_EQ(o.Sek, 60);
    EXPECT_EQ(rig.maaler->Tilstand().SamletOere, 250 + ventet.Oere);
    EXPECT_EQ(rig.maaler->Tilstand().SamletSek, 160);
    EXPECT_EQ(rig.status.Tekst(Etiket::lblSamForbrug), BeloebTekst(250 + ventet.Oere));
}

// Two months of calls of the longest a record holds pass 32 bits; the period's totals do not wrap.
TEST(Forbrug, PeriodTotalsPastThirtyTwoBitsShowWhole) {
    MaaleRig rig;
    rig.store.WriteDate("Start", "StartDato", EncodeDate(2000, 1, 1));
    for (int m = 1; m <= 2; ++m) {
        const RecordBytes lang =
            RecordBytes().Status(1).Start(EncodeDateTime(2000, m, 2, 9, 0, 0)).Sek(65535).Oere(65535);
        WriteRecords(rig.data.DatafilNavn(EncodeDate(2000, m, 1)), std::vector<RecordBytes>(16385, lang));
    }
    rig.Ordning(TypeI());
    rig.maaler->IndlaesTakst();
    rig.maaler->LaesForbrug(false);
    rig.maaler->VisForbrug(true);
    EXPECT_EQ(rig.maaler->Tilstand().SamletSek, 2147581950);
    EXPECT_EQ(rig.status.Tekst(Etiket::lblSamletTid), "596550:32:30");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblSamForbrug), "21475819,50");
}

// The accounting period is current through the whole of its end date; the next day begins the next one.
TEST(Forbrug, TheAccountingPeriodIsCurrentOnItsEndDate) {
    MaaleRig rig(EncodeDateTime(2000, 3, 31, 23, 59, 59));
    rig.store.WriteInteger("Start", "PeriodeLen", 1);
    rig.Ordning(TypeI());
    rig.maaler->IndlaesTakst();
    EXPECT_FALSE(rig.maaler->NyOpgoerelsesperiode());
    EXPECT_EQ(rig.store.ReadDate("Start", "StartDato"), EncodeDate(2000, 3, 1));
    EXPECT_EQ(rig.store.ReadDate("Start", "SlutDato"), EncodeDate(2000, 3, 31));
    rig.clock.Set(EncodeDateTime(2000, 4, 1, 0, 0, 0));
    EXPECT_TRUE(rig.maaler->NyOpgoerelsesperiode());
    EXPECT_EQ(rig.store.ReadDate("Start", "StartDato"), EncodeDate(2000, 4, 1));
    EXPECT_EQ(rig.store.ReadDate("Start", "SlutDato"), EncodeDate(2000, 4, 30));
}

} // namespace
} // namespace km::test
