// A month's data file of any bytes: every reader of it, and a period walk across it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "calllog/Datafiler.h"
#include "calllog/Opkald.h"
#include "platform/posix/PosixDurableFiles.h"

using namespace km;

// Checks the record codec in memory first, then writes the same bytes to a file and lets each
// reader go over it. The readers are held against one another: counts and sums from one must agree
// with those from the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Any 148 bytes decode; encoding what was read and reading it again changes nothing.
    for (std::size_t at = 0; at + kOpkaldBytes <= size; at += kOpkaldBytes) {
        // Arbitrary input need not encode back to the same bytes, so the comparison starts from
        // the first encoding, not from data.
        const TOpkald once = LaesOpkald(data + at);
        const OpkaldBytes bytes = KodOpkald(once);
        const OpkaldBytes again = KodOpkald(LaesOpkald(bytes.data()));
        fuzz::Require(bytes == again, "a record read back from its own encoding differs");
        const int day = DagAfStart(once.Start);
        fuzz::Require(day >= 0 && day <= 31, "a day of the month outside 0..31");
    }

    // Named as March 2000, which the period walk below relies on; each input replaces the file of
    // the one before.
    const std::string path = fuzz::WriteScratch("km032000.dat", data, size);
    platform::PosixDurableFiles files;
    std::size_t seen = 0;
    std::int32_t activeSeconds = 0;
    LaesMaaned(files, path, 1, 31, [&](const TOpkald& r) {
        ++seen;
        if (r.Status != 0 && DagAfStart(r.Start) >= 1) {
            // Added as unsigned because arbitrary seconds can overflow, which is undefined for
            // signed integers: 2147483647 + 1 wraps to -2147483648.
            activeSeconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(activeSeconds) + r.Sek);
        }
    });
    // A trailing part of a record does not count: 300 bytes hold two records and 4 bytes left
    // over.
    fuzz::Require(seen <= size / kOpkaldBytes, "more records than whole 148-byte blocks");
    const MaanedsSum sum = SummerMaaned(files, path, 1, 31);
    fuzz::Require(sum.Sekunder == activeSeconds, "the month's sum disagrees with its records");

    if (const auto last = LaesSidsteOpkald(files, path)) {
        fuzz::Require(size >= kOpkaldBytes, "a last record in a file shorter than one");
    }
    std::size_t blocks = 0;
    DatafilLaeser(files).Gennemgaa(path, [&](std::span<const std::uint8_t> poster) {
        // A span may hold several records, so its length is counted, not the calls.
        blocks += poster.size() / kOpkaldBytes;
        return true;
    });
    fuzz::Require(blocks == size / kOpkaldBytes, "the reader does not hand over every whole record");

    // The walk from mid-February to mid-April meets this file as its middle month.
    std::size_t walked = 0;
    // March lies wholly inside the period, and no February or April file is written here, so the
    // count must equal seen.
    IndlaesPeriode(files, fuzz::Scratch().string() + "/", EncodeDate(2000, 2, 15), EncodeDate(2000, 4, 15),
                   [&](const TOpkald&) { ++walked; });
    fuzz::Require(walked == seen, "the period walk does not hand over the middle month's records");
    const PeriodeSum period = SummerPeriode(files, fuzz::Scratch().string() + "/", EncodeDate(2000, 2, 15),
                                            EncodeDate(2000, 4, 15));
    fuzz::Require(period.Sekunder == sum.Sekunder, "the period sum disagrees with the month's");
    return 0;
}
