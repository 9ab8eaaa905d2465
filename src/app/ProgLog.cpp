/*
 * Keeps the run log file: it appends a record when a run opens, fills in its end time, lists the
 * runs and acknowledges old ones. Each operation reads the whole file through Laes, derives the
 * record count from its size and writes only the bytes it has to change. Opening remembers the
 * record's index and start time, and closing uses both to recognise its own record, so without a
 * successful opening it writes nothing. Failures pass through Fejl, whose single flag is shared by
 * all operations.
 */
#include "app/ProgLog.h"
#include "common/Tekst.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>

namespace km {

namespace {

constexpr std::size_t kAfsluttetOffset = 8;
constexpr std::size_t kKvitteretOffset = 16;

// Shifting puts the lowest byte first whatever the byte order of the machine. 1.0 has the bits
// 0x3FF0000000000000, so at[6] becomes 0xF0, at[7] 0x3F and the rest 0.
void PutDouble(std::uint8_t* at, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

double GetDouble(const std::uint8_t* at) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

std::string Tekst(TDateTime dt, const Regional& r) {
    return DateToStr(dt, r) + " " + TimeToStr(dt, r);
}

} // namespace

// An ordinary == would call +0 and -0 equal and a NaN different from itself; comparing the bits
// avoids both.
bool TProgLogPost::Aaben() const {
    // Bit for bit: the end was never written.
    return std::bit_cast<std::uint64_t>(Aabnet) == std::bit_cast<std::uint64_t>(Afsluttet);
}

std::array<std::uint8_t, kProgLogPostStoerrelse> KodProgLogPost(const TProgLogPost& post) {
    std::array<std::uint8_t, kProgLogPostStoerrelse> b{};
    PutDouble(b.data(), post.Aabnet);
    PutDouble(b.data() + kAfsluttetOffset, post.Afsluttet);
    b[kKvitteretOffset] = post.Kvitteret ? 1 : 0;
    return b;
}

TProgLogPost AfkodProgLogPost(std::span<const std::uint8_t, kProgLogPostStoerrelse> b) {
    TProgLogPost p;
    p.Aabnet = GetDouble(b.data());
    p.Afsluttet = GetDouble(b.data() + kAfsluttetOffset);
    // Any value but 0 reads as acknowledged, which agrees with ProgLogNulstil, where only a 0 is
    // changed.
    p.Kvitteret = b[kKvitteretOffset] != 0;
    return p;
}

std::string DenneSession() {
    return Tr("ProgLog", "Denne session");
}

std::string NulstilSpoergsmaal() {
    return Tr("ProgLog", "Ønsker du at nulstille de registrerede hændelser?");
}

std::string NulstilTitel() {
    return Tr("ProgLog", "Nulstil log");
}

TProgLog::TProgLog(std::string fil, DurableFiles& filer, const Clock& ur)
    : fil_(std::move(fil)), filer_(filer), ur_(ur) {}

// Returns a text for the first failure only. The flag is not kept per operation: after a failed
// opening, an unreadable file in ProgLogVis gives no message either.
std::optional<std::string> TProgLog::Fejl(Handling handling) {
    if (fejlet_) {
        return std::nullopt;
    }
    fejlet_ = true;
    switch (handling) {
    case Handling::Skrive:
        return Udfyld(Tr("ProgLog", "Log'en %1 kan ikke skrives."), {fil_});
    case Handling::Afslutte:
        return Udfyld(Tr("ProgLog", "Log'en %1 kan ikke afsluttes."), {fil_});
    case Handling::Laese:
        return Udfyld(Tr("ProgLog", "Log'en %1 kan ikke læses."), {fil_});
    case Handling::Nulstille:
        return Udfyld(Tr("ProgLog", "Log'en %1 kan ikke nulstilles."), {fil_});
    }
    return std::nullopt;
}

// Separates three outcomes: a missing file gives empty bytes with findes false, a readable one its
// bytes, and nothing means it exists or may exist but cannot be read. Callers depend on this to
// avoid treating an unreadable log as an empty one.
std::optional<std::vector<std::uint8_t>> TProgLog::Laes(bool& findes) const {
    std::error_code ec;
    findes = std::filesystem::exists(fil_, ec);
    if (ec) {
        findes = true; // something is there that we may not look at
        return std::nullopt;
    }
    if (!findes) {
        return std::vector<std::uint8_t>{};
    }
    // Opening a directory as a stream can succeed on some platforms, so it is refused here.
    if (std::filesystem::is_directory(fil_, ec)) {
        return std::nullopt;
    }
    std::ifstream in(fil_, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    char buf[4096];
    // The last, short block makes read fail although bytes arrived, hence the test of gcount. A
    // file of 5000 bytes gives 4096, then 904, then 0, which ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buf, buf + in.gcount());
    }
    // End of file sets only eof and fail; bad means a real read error, and a partly read log must
    // not be used to count records.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> TProgLog::ProgLogSkriv(bool aabning, TDateTime tidspunkt) {
    bool findes = false;
    const std::optional<std::vector<std::uint8_t>> bytes = Laes(findes);
    if (!bytes) {
        return Fejl(aabning ? Handling::Skrive : Handling::Afslutte);
    }
    // A torn last record (fewer than 20 bytes) is not a run; a new record goes in its place.
    const std::uint64_t antal = bytes->size() / kProgLogPostStoerrelse;
    if (aabning) {
        const TProgLogPost post{tidspunkt, tidspunkt, false};
        const auto kode = KodProgLogPost(post);
        // WriteAt returns something true on failure. With 47 bytes in the file antal is 2, so the
        // record goes to offset 40, over the 7 torn bytes.
        if (filer_.WriteAt(fil_, antal * kProgLogPostStoerrelse, kode)) {
            return Fejl(Handling::Skrive);
        }
        // Set only after the write succeeded; closing takes an empty egenPost_ to mean that this
        // run has no record.
        egenPost_ = antal;
        egenAabnet_ = tidspunkt;
        return std::nullopt;
    }
    if (!egenPost_ || *egenPost_ + 1 != antal) {
        // Our record is gone or no longer last (the file was replaced under us): leave the file alone.
        return egenPost_ ? Fejl(Handling::Afslutte) : std::nullopt;
    }
    const std::size_t at = static_cast<std::size_t>(*egenPost_) * kProgLogPostStoerrelse;
    const std::span<const std::uint8_t, kProgLogPostStoerrelse> raa(bytes->data() + at,
                                                                    kProgLogPostStoerrelse);
    TProgLogPost post = AfkodProgLogPost(raa);
    // A replaced file can happen to hold the same number of records, so the start time must match
    // too.
    if (std::bit_cast<std::uint64_t>(post.Aabnet) != std::bit_cast<std::uint64_t>(egenAabnet_)) {
        return Fejl(Handling::Afslutte);
    }
    post.Afsluttet = ur_.Now();
    if (post.Aaben()) {
        // A run that ends in the very instant it began must still read as ended.
        post.Afsluttet = std::nextafter(post.Aabnet, std::numeric_limits<double>::infinity());
    }
    // Only the end time changes; the rest of the record stays as it is on disk.
    std::uint8_t slut[8];
    // For record 2 only the bytes 48 to 55 are written.
    PutDouble(slut, post.Afsluttet);
    if (filer_.WriteAt(fil_, at + kAfsluttetOffset, slut)) {
        return Fejl(Handling::Afslutte);
    }
    return std::nullopt;
}

ProgLogVisning TProgLog::ProgLogVis(bool visAlle, bool logAdvarsel, const Regional& r) {
    ProgLogVisning v;
    bool findes = false;
    const std::optional<std::vector<std::uint8_t>> bytes = Laes(findes);
    if (!findes) {
        return v;
    }
    v.filFindes = true;
    if (!bytes) {
        v.meddelelse = Fejl(Handling::Laese);
        return v;
    }
    const std::size_t antal = bytes->size() / kProgLogPostStoerrelse;
    // With 14 records the listing starts at index 4 and holds ten rows; with 10 or fewer it starts
    // at 0.
    const std::size_t foerste = !visAlle && antal > 10 ? antal - 10 : 0;
    bool ukvitteretUkorrekt = false;
    v.raekker.reserve(antal - foerste);
    for (std::size_t i = foerste; i < antal; ++i) {
        const std::span<const std::uint8_t, kProgLogPostStoerrelse> raa(
            bytes->data() + i * kProgLogPostStoerrelse, kProgLogPostStoerrelse);
        const TProgLogPost p = AfkodProgLogPost(raa);
        ProgLogRaekke rk;
        rk.aabnet = Tekst(p.Aabnet, r);
        if (!p.Aaben()) {
            rk.billede = p.Kvitteret ? kBilledeAfsluttetKvit : kBilledeAfsluttet;
            rk.afsluttet = Tekst(p.Afsluttet, r);
        } else if (i + 1 == antal) {
            // An open record in last place is listed as the current session and never raises the
            // question.
            rk.billede = kBilledeAfsluttet;
            rk.afsluttet = DenneSession();
        } else {
            rk.billede = p.Kvitteret ? kBilledeUkorrektKvit : kBilledeUkorrekt;
            rk.afsluttet = Tr("ProgLog", "Ukorrekt afslutning!");
            ukvitteretUkorrekt = ukvitteretUkorrekt || !p.Kvitteret;
        }
        v.raekker.push_back(std::move(rk));
    }
    // Rows were read oldest first; the list shows the newest at the top.
    std::reverse(v.raekker.begin(), v.raekker.end());
    // Only listed rows count: an improper end older than the last ten runs does not raise the
    // question.
    v.spoerg = logAdvarsel && ukvitteretUkorrekt && !visAlle;
    return v;
}

std::optional<std::string> TProgLog::ProgLogNulstil() {
    bool findes = false;
    std::optional<std::vector<std::uint8_t>> bytes = Laes(findes);
    if (!bytes) {
        return Fejl(Handling::Nulstille);
    }
    if (!findes) {
        if (filer_.WriteAt(fil_, 0, {})) {
            return Fejl(Handling::Nulstille);
        }
        return std::nullopt;
    }
    const std::size_t antal = bytes->size() / kProgLogPostStoerrelse;
    std::optional<std::size_t> fra;
    std::size_t til = 0;
    // The last record is left out, and writing i + 1 < antal keeps an empty file from wrapping
    // below zero.
    for (std::size_t i = 0; i + 1 < antal; ++i) {
        std::uint8_t& kvit = (*bytes)[i * kProgLogPostStoerrelse + kKvitteretOffset];
        if (kvit == 0) {
            kvit = 1;
            if (!fra) {
                fra = i;
            }
            til = i;
        }
    }
    // Nothing to acknowledge, so the file is not written at all.
    if (!fra) {
        return std::nullopt;
    }
    // One write from the first to the last changed flag; the bytes between are written back as they are.
    const std::size_t start = *fra * kProgLogPostStoerrelse + kKvitteretOffset;
    // One past the last changed flag. With records 1 and 3 changed, start is 36 and slut 77, so 41
    // bytes are written.
    const std::size_t slut = til * kProgLogPostStoerrelse + kKvitteretOffset + 1;
    if (filer_.WriteAt(fil_, start, std::span<const std::uint8_t>(bytes->data() + start, slut - start))) {
        return Fejl(Handling::Nulstille);
    }
    return std::nullopt;
}

bool SpoergOmUkorrektAfslutning(Dialogs& dialogs) {
    return dialogs.Message(Tr("ProgLog",
                              "Kaldometer er blevet ukorrekt afsluttet. Ønsker du at se detaljer og få "
                              "mulighed for at nulstille log'en?"),
                           Tr("ProgLog", "Ukorrekt afslutning"), DlgButtons::YesNo, DlgIcon::Warning,
                           DlgAnswer::Yes) == DlgAnswer::Yes;
}

} // namespace km
