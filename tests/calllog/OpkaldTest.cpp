/*
 * Checks the fixed record layout of a call in both directions, and how a measured call becomes
 * such a record. KodOpkald turns a TOpkald into bytes with texts in Windows-1252, and LaesOpkald
 * turns them back into UTF-8; expected records are built separately with RecordBytes, so an error
 * shared by both directions still shows. The DanOpkald tests cover the ordinary kind, which takes
 * over the shown texts, and kind 9, which works out its own price. LagretSum is held to the
 * largest count a record can store.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "calllog/Opkald.h"
#include "common/DateTime.h"
#include "support/CallRecordBytes.h"

namespace km {
namespace {

using test::RecordBytes;

// Reserveret2 is -1 and Bytes is unset, so a test that sets a byte count must clear Reserveret2
// first.
TOpkald Sample() {
    TOpkald o;
    o.Status = 1;
    o.Start = 36234.5; // 15 March 1999 12:00
    o.Klokken = "12:00";
    o.Forbindelse = "Tele Danmark Ø";
    o.Tid = "00:10:00";
    o.Pris = "12,50";
    o.Bruger = "Søren";
    o.Sek = 600;
    o.Oere = 1250;
    o.Reserveret2 = -1;
    o.Note = "på arbejde";
    return o;
}

TEST(OpkaldFormat, EncodesAtTheOffsetsOfTheLayoutWithZeroPadding) {
    // The expected texts are given as single code page bytes, D8 for Ø, F8 for ø and E5 for å,
    // while Sample holds them in UTF-8. The whole record is compared, so a padding byte other than
    // 0 fails too.
    RecordBytes want;
    want.Status(1).Start(36234.5).Klokken("12:00").Forbindelse("Tele Danmark \xD8").Tid("00:10:00");
    want.Pris("12,50").Bruger("S\xF8ren").Sek(600).Oere(1250).Reserveret2(-1).Note("p\xE5 arbejde");

    const OpkaldBytes got = KodOpkald(Sample());
    ASSERT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()), want.Bytes());
    // Spot checks against the table itself, not only against the builder.
    EXPECT_EQ(got[12], 5);
    // Numbers are stored low byte first: 600 = 0x0258 gives 0x58 at 110 and 0x02 at 111.
    EXPECT_EQ(got[110], 600 & 0xFF);
    EXPECT_EQ(got[111], 600 >> 8);
    // -1 fills the four bytes 116 to 119 with FF.
    EXPECT_EQ(got[116], 0xFF);
    EXPECT_EQ(got[119], 0xFF);
    // Start ends at offset 11, so its highest byte, 0x40, comes last.
    EXPECT_EQ(got[11], 0x40); // 36234.5 = 0x40E1B15000000000
}

TEST(OpkaldFormat, DecodesAHandBuiltRecordIgnoringPaddingAndBytesBeyondTheLength) {
    RecordBytes in;
    in.Padding(0xAA).Status(2).Start(36234.5).Klokken("12.00").Forbindelse("Tele Danmark \xD8");
    in.Tid("00:10:00").Pris("12,50").Bruger("S\xF8ren").Sek(600).Oere(1250).Note("p\xE5 arbejde");
    // The length byte is at 12 and the five characters at 13 to 17, so 18 lies inside the field
    // but after the text.
    in.b[12 + 1 + 5] = 'X'; // stray character after Klokken's length
    in.b[114] = 7;          // Reserveret1 as an old writer may have left it

    const TOpkald o = LaesOpkald(in.b);
    EXPECT_EQ(o.Status, 2);
    EXPECT_EQ(o.Start, 36234.5);
    EXPECT_EQ(o.Klokken, "12.00");
    EXPECT_EQ(o.Forbindelse, "Tele Danmark Ø");
    EXPECT_EQ(o.Bruger, "Søren");
    EXPECT_EQ(o.Note, "på arbejde");
    EXPECT_EQ(o.Sek, 600);
    EXPECT_EQ(o.Oere, 1250);
    // 7 is not the marker value 1, so it comes back as it was stored.
    EXPECT_EQ(o.Reserveret1, 7);
    EXPECT_EQ(o.Reserveret2, 0);
}

TEST(OpkaldFormat, BytesOfACallLiveInTheReservedFieldsAndClampAtTheirRange) {
    struct Case {
        const char* name;
        std::uint64_t bytes;
        std::uint8_t b109, b115;
        std::uint32_t reserveret2;
        std::uint64_t readBack;
    };
    // The count has 47 bits in three places: bits 0 to 30 in Reserveret2, 31 to 38 in byte 115 and
    // 39 to 46 in byte 109. 0xFFFFFFFF thus becomes 0x7FFFFFFF with a 1 in byte 115.
    const Case cases[] = {
        {"a 0-byte call is data, not no data", 0, 0, 0, 0, 0},
        {"below 2^31: Reserveret2 alone", 20'000'000, 0, 0, 20'000'000, 20'000'000},
        {"bit 31 goes to byte 115, never to Reserveret2's sign", 0xFFFFFFFFull, 0, 1, 0x7FFFFFFF,
         0xFFFFFFFFull},
        {"bits 39..46 in byte 109", (std::uint64_t{0x5A} << 39) | 0x123, 0x5A, 0, 0x123,
         (std::uint64_t{0x5A} << 39) | 0x123},
        {"the largest count", kMaksDataBytes, 0xFF, 0xFF, 0x7FFFFFFF, kMaksDataBytes},
        {"beyond 47 bits is clamped, not wrapped", kMaksDataBytes + 1, 0xFF, 0xFF, 0x7FFFFFFF,
         kMaksDataBytes},
        {"far beyond", ~std::uint64_t{0}, 0xFF, 0xFF, 0x7FFFFFFF, kMaksDataBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOpkald o = Sample();
        // The count takes over this field, so Sample's -1 must not stand beside it.
        o.Reserveret2 = 0;
        o.Bytes = c.bytes;
        RecordBytes want;
        want.Status(1).Start(36234.5).Klokken("12:00").Forbindelse("Tele Danmark \xD8").Tid("00:10:00");
        want.Pris("12,50").Bruger("S\xF8ren").Sek(600).Oere(1250).Note("p\xE5 arbejde");
        want.Reserveret2(static_cast<std::int32_t>(c.reserveret2));
        // The marker is what separates a call of 0 bytes from a call without a count, since the
        // other count bytes are 0 in both.
        want.b[114] = 1;
        want.b[109] = c.b109;
        want.b[115] = c.b115;
        const OpkaldBytes got = KodOpkald(o);
        ASSERT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()), want.Bytes());
        // Bit 7 of byte 119 is the sign of Reserveret2. Keeping it clear means a count can't be
        // taken for the -1 that marks an import.
        EXPECT_EQ(got[119] & 0x80, 0) << "Reserveret2 of a call with bytes is never negative";
        const TOpkald back = LaesOpkald(got.data());
        EXPECT_EQ(back.Bytes, c.readBack);
        // RaaBytes takes the count straight from the record bytes and must agree with the full
        // decoding.
        EXPECT_EQ(RaaBytes(got.data()), c.readBack);
        // The marker and the low bits have gone into Bytes, so the reserved fields read as 0 and
        // the count is not held twice.
        EXPECT_EQ(back.Reserveret1, 0);
        EXPECT_EQ(back.Reserveret2, 0);
    }
}

TEST(OpkaldFormat, RecordsWithoutTheMarkerCarryNoBytesWhateverTheirPadding) {
    struct Case {
        const char* name;
        std::uint8_t reserveret1;
        std::int32_t reserveret2;
    };
    const Case cases[] = {
        {"a call of the original program", 0, 0},
        {"a first-version import keeps its marker", 0, -1},
        {"an unknown Reserveret1 is kept, not read as bytes", 7, 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBytes in;
        // The 0xAA padding also stands where a count has its high bits, so reading those without
        // the marker would give a huge count.
        in.Padding(0xAA).Status(1).Start(36234.5).Klokken("12:00").Tid("00:10:00").Pris("12,50");
        in.Reserveret2(c.reserveret2);
        in.b[114] = c.reserveret1;
        const TOpkald o = LaesOpkald(in.b);
        EXPECT_FALSE(o.Bytes.has_value());
        EXPECT_FALSE(RaaBytes(in.b).has_value());
        EXPECT_EQ(o.Reserveret1, c.reserveret1);
        EXPECT_EQ(o.Reserveret2, c.reserveret2);
        // Written back, the reserved fields are as they were: an import stays an import.
        const OpkaldBytes again = KodOpkald(o);
        EXPECT_EQ(again[114], c.reserveret1);
        EXPECT_EQ(LaesOpkald(again.data()).Reserveret2, c.reserveret2);
    }
}

TEST(OpkaldFormat, LengthBytesBeyondCapacityAreReadAsTheCapacity) {
    // The capacities are 8, 32, 8, 12, 32 and 24 characters. Lengths of 13 and 33 go just one past
    // the field, where an error of one would show.
    RecordBytes in;
    // Every short string claims 255 characters; the reader must stay inside each field.
    in.Short(12, "23:59:59", 255).Short(21, std::string(32, 'F'), 255).Short(54, "99:99:99", 200);
    in.Short(63, "123456789012", 13)
        .Short(76, std::string(32, 'B'), 33)
        .Short(120, std::string(24, 'N'), 255);
    // Note ends at 144, so a Z in its text would mean that the reader went past the field.
    in.b[145] = in.b[146] = in.b[147] = 'Z';
    const TOpkald o = LaesOpkald(in.b);
    EXPECT_EQ(o.Klokken, "23:59:59");
    EXPECT_EQ(o.Forbindelse, std::string(32, 'F'));
    EXPECT_EQ(o.Tid, "99:99:99");
    EXPECT_EQ(o.Pris, "123456789012");
    EXPECT_EQ(o.Bruger, std::string(32, 'B'));
    EXPECT_EQ(o.Note, std::string(24, 'N'));
}

TEST(OpkaldFormat, TextsLongerThanTheFieldAreCutToWholeCharacters) {
    TOpkald o = Sample();
    o.Forbindelse = std::string(30, 'a') + "æøå€"; // 34 characters, 40 UTF-8 bytes
    // The capacity counts code page characters: € takes one byte of the 24 and leaves room for 23
    // of the 30 letters.
    o.Note = "€" + std::string(30, 'n');
    o.Klokken = "12:00:00:00";
    o.Pris = "kr. 1.234.567,89";
    const OpkaldBytes b = KodOpkald(o);
    EXPECT_EQ(b[21], 32);
    EXPECT_EQ(b[21 + 31], 0xE6); // æ
    EXPECT_EQ(b[21 + 32], 0xF8); // ø, the last that fits
    EXPECT_EQ(b[54], 8);         // Tid untouched; Pris follows
    EXPECT_EQ(b[63], 12);
    EXPECT_EQ(b[120], 24);
    EXPECT_EQ(b[121], 0x80); // € as one byte
    EXPECT_EQ(b[12], 8);
    // Bytes 109 and 145 follow Bruger and Note directly; 0 there shows that nothing ran over.
    EXPECT_EQ(b[109], 0);
    EXPECT_EQ(b[145], 0);

    const TOpkald back = LaesOpkald(b.data());
    EXPECT_EQ(back.Forbindelse, std::string(30, 'a') + "æø");
    EXPECT_EQ(back.Pris, "kr. 1.234.56");
    // KlipTekst makes the same cut on the UTF-8 text, so a text can be compared with a stored one
    // without encoding it first.
    EXPECT_EQ(KlipTekst(std::string(30, 'a') + "æøå€", 32), back.Forbindelse);
}

// The result is the day of the month, with 0 for a start that is no date. The time of day is cut
// off, not rounded: 36234.99 is still the 15th.
TEST(OpkaldFormat, DamagedStartIsNoDay) {
    EXPECT_EQ(DagAfStart(std::nan("")), 0);
    EXPECT_EQ(DagAfStart(1e300), 0);
    EXPECT_EQ(DagAfStart(-1e300), 0);
    EXPECT_EQ(DagAfStart(36234.99), 15);
    EXPECT_EQ(DagAfStart(EncodeDate(9999, 12, 31)), 31);
}

// DanOpkald ------------------------------------------------------------------------------------

MaaltOpkald Maalt(int taksttype) {
    MaaltOpkald m;
    m.StartTid = EncodeDateTime(1999, 3, 15, 9, 5, 30);
    m.OpkaldSek = 600;
    m.Forbindelsesnavn = "Net";
    m.AktuelBruger = "Ikke-identificeret";
    // The two texts below are what the ordinary kind copies; kind 9 makes its duration and price
    // itself.
    m.Taksttype = TakstArtAfKode(taksttype);
    m.TidTekst = "00:10:00";
    m.ForbrugTekst = "2,40";
    return m;
}

TEST(DanOpkald, OrdinaryKindTakesTheShownTextsAndReadsTheAmountFromThem) {
    MaaltOpkald m = Maalt(1);
    m.Forbindelsesnavn = std::string(40, 'x');
    m.ForbrugTekst = "Kr. 1.234,56 ekstra"; // cut to 12 before the digits are read
    bool kvote = true;
    Regional dots;
    dots.timeSeparator = ".";
    // The start is 09:05:30, so Klokken drops the seconds and uses the given separator.
    const TOpkald o = DanOpkald(m, kvote, dots);
    EXPECT_EQ(o.Status, 1);
    EXPECT_EQ(o.Start, m.StartTid);
    EXPECT_EQ(o.Klokken, "09.05");
    EXPECT_EQ(o.Forbindelse, std::string(32, 'x'));
    EXPECT_EQ(o.Bruger, "Ikke-identificeret");
    EXPECT_EQ(o.Tid, "00:10:00");
    EXPECT_EQ(o.Pris, "Kr. 1.234,56");
    // 123456 - 65536 = 57920. Pris keeps the readable amount, so the two can differ for large
    // sums.
    EXPECT_EQ(o.Oere, 57920); // 123456 keeps its low 16 bits
    EXPECT_EQ(o.Sek, 600);
    EXPECT_EQ(o.Note, "");
    EXPECT_EQ(o.Reserveret1, 0);
    EXPECT_EQ(o.Reserveret2, 0);
    EXPECT_TRUE(kvote) << "the quota flag belongs to kind 9 only";
}

TEST(DanOpkald, SeventyThousandSecondsKeepTheFullTextButLow16BitsInSek) {
    MaaltOpkald m = Maalt(9);
    m.OpkaldSek = 70000;
    // Kind 9 calls this function for its price, so it has to be set even where the price does not
    // matter.
    m.PrisToPerioder = [](std::int32_t, std::int32_t, TDateTime) { return 0; };
    bool kvote = false;
    const TOpkald o = DanOpkald(m, kvote, Regional::Danish());
    // 70000 s is 19 h 26 min 40 s, made from OpkaldSek and not from the 00:10:00 in TidTekst. Sek
    // keeps 70000 - 65536 = 4464.
    EXPECT_EQ(o.Tid, "19:26:40");
    EXPECT_EQ(o.Sek, 4464);
}

TEST(DanOpkald, QuotaKindPricesThePartBeyondTheQuota) {
    struct Case {
        std::int32_t rest;
        bool kvoteSkift;
        std::int32_t wantNormal, wantBillig;
        std::uint16_t wantOere;
        const char* wantPris;
        bool flagAfter;
    };
    const Case cases[] = {
        {-10, false, 120, 30, 150, "1,50", false}, // beyond the quota: the seconds over it
        {50, false, 0, 0, 0, "0,00", false},       // inside the quota: call charge only
        {-10, true, -1, -1, 0, "0,00", false},     // period changed: nothing, flag cleared
    };
    for (const Case& c : cases) {
        MaaltOpkald m = Maalt(9);
        m.RestNormalSek = c.rest;
        m.OverNormalSek = 120;
        m.OverBilligSek = 30;
        int calls = 0;
        // -1 is not among the values the priced cases expect, so it shows that the function was
        // not reached.
        std::int32_t gotNormal = -1, gotBillig = -1;
        m.PrisToPerioder = [&](std::int32_t n, std::int32_t b, TDateTime start) {
            ++calls;
            gotNormal = n;
            gotBillig = b;
            EXPECT_EQ(start, m.StartTid);
            return n + b;
        };
        m.TidTekst = "ignored";
        bool kvote = c.kvoteSkift;
        const TOpkald o = DanOpkald(m, kvote, Regional::Danish());
        EXPECT_EQ(o.Oere, c.wantOere) << c.rest;
        EXPECT_EQ(o.Pris, c.wantPris) << c.rest;
        EXPECT_EQ(o.Tid, "00:10:00");
        EXPECT_EQ(kvote, c.flagAfter);
        // Inside the quota the function is still called, with 0 and 0, so that it can add a call
        // charge. After a period change it is not called.
        EXPECT_EQ(calls, c.kvoteSkift ? 0 : 1);
        if (!c.kvoteSkift) {
            EXPECT_EQ(gotNormal, c.wantNormal);
            EXPECT_EQ(gotBillig, c.wantBillig);
        }
    }
}

// Period totals add records' counts and the running call's, which the link counters may make larger than
// a record holds: the sum stops at the largest stored count, never wraps to a small one.
TEST(OpkaldData, TotalsOfCountsStopAtTheLargestStoredOne) {
    const struct {
        const char* name;
        std::uint64_t a, b, sum;
    } cases[] = {
        {"ordinary", 20'000'000, 3, 20'000'003},
        {"reaches the largest", kMaksDataBytes - 1, 1, kMaksDataBytes},
        {"passes it", kMaksDataBytes, kMaksDataBytes, kMaksDataBytes},
        {"a count beyond 64 bits' reach added", ~std::uint64_t{0}, 2, kMaksDataBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LagretSum(c.a, c.b), c.sum);
        // Both orders are tried because a clamp on just one operand would miss the other. A plain
        // 64-bit sum of the last case would wrap to 1.
        EXPECT_EQ(LagretSum(c.b, c.a), c.sum);
    }
}

} // namespace
} // namespace km
