/*
 * Converts a call between TOpkald, with UTF-8 texts, and the stored record of kOpkaldBytes bytes,
 * and builds a TOpkald from a measured call. KodOpkald and LaesOpkald mirror each other and must
 * be changed together, as they share the offsets below. A call's data count has no field of its
 * own: it is spread over the two reserved fields and two padding bytes, and a marker in
 * Reserveret1 tells a reader which meaning applies.
 */
#include "calllog/Opkald.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "common/Faelles.h"
#include "common/Text.h"

namespace km {

namespace {

// Offsets of the stored record.
constexpr std::size_t kStatus = 0;
// Start is eight bytes long at an offset that is no multiple of eight, which is why it is read and
// written byte by byte.
constexpr std::size_t kStart = 4;
constexpr std::size_t kKlokken = kOpkaldFeltPlads[static_cast<int>(OpkaldFelt::Klokken)].offset;
constexpr std::size_t kForbindelse = kOpkaldFeltPlads[static_cast<int>(OpkaldFelt::Forbindelse)].offset;
constexpr std::size_t kTid = kOpkaldFeltPlads[static_cast<int>(OpkaldFelt::Tid)].offset;
constexpr std::size_t kPris = kOpkaldFeltPlads[static_cast<int>(OpkaldFelt::Pris)].offset;
constexpr std::size_t kBruger = kOpkaldFeltPlads[static_cast<int>(OpkaldFelt::Bruger)].offset;
constexpr std::size_t kSek = 110;
constexpr std::size_t kOere = 112;
constexpr std::size_t kReserveret1 = 114;
constexpr std::size_t kReserveret2 = 116;
constexpr std::size_t kNote = kOpkaldFeltPlads[static_cast<int>(OpkaldFelt::Note)].offset;
// Padding bytes that carry the high bits of a call's bytes.
constexpr std::size_t kDataBits31 = 115;
// Holds bits 39 to 46; with 31 bits in Reserveret2 and 8 in the byte above, the record has room
// for 47 bits.
constexpr std::size_t kDataBits39 = 109;

// The range of dates that DecodeDate can turn into a civil date (years 1..9999).
constexpr double kFoersteDag = -693593.0;
// The bound is exclusive, so any time of day on 31 December 9999 still passes.
constexpr double kSidsteDag = 2958466.0;

// Builds the value from its lowest byte up, whatever the alignment or the machine's byte order. T
// must be 2, 4 or 8 bytes long; for other sizes bit_cast does not compile.
template <typename T> T LoadLe(const std::uint8_t* p) {
    using U = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>;
    U u = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        u |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    }
    return std::bit_cast<T>(u);
}

template <typename T> void StoreLe(std::uint8_t* p, T value) {
    using U = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>;
    const U u = std::bit_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        p[i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
}

// Writes a length byte and then the text, cut to capacity. Bytes after the text are not touched,
// so the caller must have zeroed the record.
void StoreShort(std::uint8_t* p, const std::string& utf8, std::size_t capacity) {
    const std::string ansi = Utf8ToCp1252(utf8);
    const std::size_t n = std::min(ansi.size(), capacity);
    p[0] = static_cast<std::uint8_t>(n);
    std::memcpy(p + 1, ansi.data(), n);
}

// A length byte above capacity is cut to it, so a damaged record cannot pull in the next field.
std::string LoadShort(const std::uint8_t* p, std::size_t capacity) {
    const std::size_t n = std::min<std::size_t>(p[0], capacity);
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p + 1), n));
}

// With b = 5000000000 the low 31 bits are 705032704, the byte for bit 31 and up is 2 and the last
// byte is 0. Reserveret2 gets 31 bits and not 32, so it stays non-negative when read as a signed
// number.
void KodData(std::uint64_t bytes, std::uint8_t* out) {
    const std::uint64_t b = LagretBytes(bytes);
    out[kReserveret1] = kDataMarkering;
    StoreLe<std::uint32_t>(out + kReserveret2, static_cast<std::uint32_t>(b & 0x7FFFFFFFu));
    out[kDataBits31] = static_cast<std::uint8_t>(b >> 31);
    out[kDataBits39] = static_cast<std::uint8_t>(b >> 39);
}

// Puts the three parts together again: 705032704 + 2 × 2^31 = 5000000000. It does not look at the
// marker, so callers must test Reserveret1 first.
std::uint64_t LaesData(const std::uint8_t* in) {
    return (LoadLe<std::uint32_t>(in + kReserveret2) & 0x7FFFFFFFu) |
           (static_cast<std::uint64_t>(in[kDataBits31]) << 31) |
           (static_cast<std::uint64_t>(in[kDataBits39]) << 39);
}

} // namespace

// out must have room for kOpkaldBytes. The clearing comes first because padding and the unused
// ends of texts are not written afterwards.
void KodOpkald(const TOpkald& r, std::uint8_t* out) {
    std::memset(out, 0, kOpkaldBytes);
    out[kStatus] = r.Status;
    StoreLe<double>(out + kStart, r.Start);
    StoreShort(out + kKlokken, r.Klokken, kKlokkenKapacitet);
    StoreShort(out + kForbindelse, r.Forbindelse, kForbindelseKapacitet);
    StoreShort(out + kTid, r.Tid, kTidKapacitet);
    StoreShort(out + kPris, r.Pris, kPrisKapacitet);
    StoreShort(out + kBruger, r.Bruger, kBrugerKapacitet);
    StoreLe<std::uint16_t>(out + kSek, r.Sek);
    StoreLe<std::uint16_t>(out + kOere, r.Oere);
    // A count takes the place of Reserveret1 and Reserveret2, whose values in r are then not
    // stored.
    if (r.Bytes) {
        KodData(*r.Bytes, out);
    } else {
        out[kReserveret1] = r.Reserveret1;
        StoreLe<std::int32_t>(out + kReserveret2, r.Reserveret2);
    }
    StoreShort(out + kNote, r.Note, kNoteKapacitet);
}

OpkaldBytes KodOpkald(const TOpkald& record) {
    OpkaldBytes bytes{};
    KodOpkald(record, bytes.data());
    return bytes;
}

TOpkald LaesOpkald(const std::uint8_t* in) {
    TOpkald r;
    r.Status = in[kStatus];
    r.Start = LoadLe<double>(in + kStart);
    r.Klokken = LoadShort(in + kKlokken, kKlokkenKapacitet);
    r.Forbindelse = LoadShort(in + kForbindelse, kForbindelseKapacitet);
    r.Tid = LoadShort(in + kTid, kTidKapacitet);
    r.Pris = LoadShort(in + kPris, kPrisKapacitet);
    r.Bruger = LoadShort(in + kBruger, kBrugerKapacitet);
    r.Sek = LoadLe<std::uint16_t>(in + kSek);
    r.Oere = LoadLe<std::uint16_t>(in + kOere);
    // With the marker the two bytes groups are a count, so the reserved members keep their
    // defaults instead of taking parts of it.
    if (in[kReserveret1] == kDataMarkering) {
        r.Bytes = LaesData(in);
    } else {
        r.Reserveret1 = in[kReserveret1];
        r.Reserveret2 = LoadLe<std::int32_t>(in + kReserveret2);
    }
    r.Note = LoadShort(in + kNote, kNoteKapacitet);
    return r;
}

// Gets the count straight from a stored record, without decoding its texts; a record without the
// marker has none.
std::optional<std::uint64_t> RaaBytes(const std::uint8_t* rec) {
    if (rec[kReserveret1] != kDataMarkering) {
        return std::nullopt;
    }
    return LaesData(rec);
}

std::string LaesTekst(const std::uint8_t* rec, OpkaldFelt felt) {
    return Cp1252ToUtf8(RaaTekst(rec, felt));
}

std::string KlipTekst(std::string_view utf8, std::size_t kapacitet) {
    // Every character becomes one Windows-1252 byte (unknown ones a "?"), so characters count as bytes.
    return Utf8Left(utf8, kapacitet);
}

bool ErDato(TDateTime start) {
    // NaN fails both comparisons.
    return start >= kFoersteDag && start < kSidsteDag;
}

// 0 is no day of a month, so it can stand for a start that is no date; testing first keeps such a
// value from DecodeDate.
int DagAfStart(TDateTime start) {
    if (!ErDato(start)) {
        return 0;
    }
    return DecodeDate(start).day;
}

// With timekvote the price is worked out here; otherwise the texts already shown for the call are
// taken over. kvoteSkift is read and cleared in the first case alone.
TOpkald DanOpkald(const MaaltOpkald& m, bool& kvoteSkift, const Regional& r) {
    TOpkald o;
    o.Status = 1;
    o.Reserveret1 = 0;
    o.Reserveret2 = 0;
    o.Start = m.StartTid;
    o.Klokken = FormatDateTime("hh:nn", m.StartTid, r);
    o.Forbindelse = KlipTekst(m.Forbindelsesnavn, kForbindelseKapacitet);
    o.Bruger = KlipTekst(m.AktuelBruger, kBrugerKapacitet);
    o.Sek = static_cast<std::uint16_t>(static_cast<std::uint32_t>(m.OpkaldSek));
    if (Egenskaber(m.Taksttype).timekvote) {
        o.Tid = KlipTekst(VarighedTekst(m.OpkaldSek, r), kTidKapacitet);
        std::int32_t oere = 0;
        // The call that meets the flag costs 0 and clears it, so the next one is priced as usual.
        if (kvoteSkift) {
            kvoteSkift = false;
        } else if (m.PrisToPerioder) {
            // The seconds over are passed on once RestNormalSek is below zero; until then the
            // price is asked for with 0 and 0.
            oere = m.RestNormalSek < 0 ? m.PrisToPerioder(m.OverNormalSek, m.OverBilligSek, m.StartTid)
                                       : m.PrisToPerioder(0, 0, m.StartTid);
        }
        o.Oere = static_cast<std::uint16_t>(static_cast<std::uint32_t>(oere));
        o.Pris = KlipTekst(BeloebTekst(oere), kPrisKapacitet);
    } else {
        o.Tid = KlipTekst(m.TidTekst, kTidKapacitet);
        o.Pris = KlipTekst(m.ForbrugTekst, kPrisKapacitet);
        // Read from the text after it was cut, so the number agrees with the price that is stored.
        o.Oere = static_cast<std::uint16_t>(static_cast<std::uint32_t>(TalAfTekst(o.Pris)));
    }
    o.Bytes = m.Bytes;
    return o;
}

} // namespace km
