/*
 * Keeps a small note on disk so that replacing a call with a new record, possibly in another
 * month's file, can be finished after an interruption. BegyndFlytning must succeed before the data
 * files change, and AfslutFlytning settles the note afterwards. FuldfoerFlytning reads a note
 * still pending and retires the old record only if the new one is found stored.
 */
#include "calllog/Flytning.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "calllog/Datafiler.h"
#include "calllog/Opkaldsdata.h"
#include "common/Tekst.h"

namespace km {

namespace {

// The old record, the new one, and whether the move is still under way.
constexpr std::size_t kVentende = 2 * kOpkaldBytes;
constexpr std::size_t kNoteBytes = kVentende + 1;

// The new record stored in its month's file, active.
bool Gemt(const Opkaldsdata& data, const TOpkald& neu) {
    // The match is byte for byte, so a stored record that differs in any field does not count.
    const OpkaldBytes ventet = KodOpkald(neu);
    bool fundet = false;
    DatafilLaeser laeser(data.files());
    laeser.Gennemgaa(data.DatafilNavn(neu.Start), [&](std::span<const std::uint8_t> poster) {
        for (std::size_t i = 0; i < poster.size() && !fundet; i += kOpkaldBytes) {
            fundet =
                std::equal(ventet.begin(), ventet.end(), poster.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return !fundet;
    });
    return fundet;
}

} // namespace

std::string FlytningsNote(const std::string& mappe) {
    return mappe + "kmflyt.tmp";
}

Udfald BegyndFlytning(const Opkaldsdata& data, const TOpkald& old, const TOpkald& neu) {
    std::array<std::uint8_t, kNoteBytes> note{};
    KodOpkald(old, note.data());
    KodOpkald(neu, note.data() + kOpkaldBytes);
    note[kVentende] = 1;
    const std::string fil = FlytningsNote(data.Mappe());
    if (const std::error_code ec = data.files().WriteAt(fil, 0, note)) {
        return Udfald::Fejlet(
            Udfyld(Tr("Flytning", "Filen %1 kunne ikke skrives: %2."), {fil, ec.message()}));
    }
    return {};
}

void AfslutFlytning(const Opkaldsdata& data) {
    // Only the flag at offset 296 (two records of 148 bytes) is overwritten; both records stay in
    // the note.
    const std::array<std::uint8_t, 1> afsluttet{0};
    // A note left pending only makes the next loading look for the new record once more.
    (void)data.files().WriteAt(FlytningsNote(data.Mappe()), kVentende, afsluttet);
}

void FuldfoerFlytning(const Opkaldsdata& data) {
    std::error_code ec;
    const std::unique_ptr<OpenFile> fil = data.files().OpenForReading(FlytningsNote(data.Mappe()), ec);
    std::array<std::uint8_t, kNoteBytes> note{};
    std::size_t laest = 0;
    // A missing, unreadable, short or settled note leaves nothing to finish.
    if (!fil || fil->ReadAt(0, note, laest) || laest != kNoteBytes || note[kVentende] == 0) {
        return;
    }
    const TOpkald old = LaesOpkald(note.data());
    const TOpkald neu = LaesOpkald(note.data() + kOpkaldBytes);
    // Without the new record the old one stays active, so the call is not lost. An exception here
    // skips AfslutFlytning and leaves the note pending for another try.
    if (Gemt(data, neu)) {
        TOpkald slettet = old;
        slettet.Status = 0;
        data.ErstatOpkald(old, slettet, data.DatafilNavn(old.Start));
    }
    AfslutFlytning(data);
}

} // namespace km
