#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calllog/Opkald.h"
#include "common/DateTime.h"
#include "common/DurableFiles.h"
#include "common/Udfald.h"

// The monthly call data files: a plain sequence of 148-byte records, no header, in the order written.
// A trailing fragment shorter than a record is not a record.
namespace km {

// A read or write failure inside a data file operation, with the system's text; the caller shows it
// in the general error report. A missing file is never such a failure.
class DatafilFejl : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// folder + "km" + "mmyyyy" + ".dat"; the folder ends with a separator.
std::string DatafilNavn(std::string_view mappe, TDateTime dato);
// The same path with ".bak" in place of ".dat".
std::string BakNavn(const std::string& datafil);

// Appends record at the last whole record boundary (a trailing fragment of an earlier crash is
// overwritten), creating the file but never its folder, in one write flushed to disk, holding the file's
// lock from finding that boundary to the end of the copy, so two processes appending at once lose nothing.
// When buLog is on the whole file then replaces its ".bak" copy; a failed copy is ignored. Succeeds only when
// the record is on disk; a failure names the file and the system's reason, and leaves the file as it was
// (unless even taking the write back failed).
Udfald GemOpkald(const TOpkald& record, const std::string& path, bool buLog, DurableFiles& files);
// GemOpkald for a call that may be in the file already — one kept after a failed try, the recovery's: when a
// record of the file is the same call (same start, clock text and connection), that record is written again
// where it is, as it is, and flushed instead; the call is never in the file twice.
Udfald GemOpkaldEnGang(const TOpkald& record, const std::string& path, bool buLog, DurableFiles& files);

// Overwrites in place the first record that matches old: same calendar day of Start and equal
// Klokken, Forbindelse, Tid, Pris, Bruger and Note as stored short strings, under the file's lock; among
// several matches the first whose Status is active exactly when old's is, else the first. Nothing happens
// for a missing file or when nothing matches. Throws DatafilFejl on a read or write failure.
void ErstatOpkald(const TOpkald& old, const TOpkald& neu, const std::string& path, DurableFiles& files);

struct MaanedsSum {
    std::int32_t Sekunder = 0;
    std::int32_t Oere = 0;
    std::int32_t Antal = 0;
    friend bool operator==(const MaanedsSum&, const MaanedsSum&) = default;
};

// No month holds more calls than this (one every quarter of a second, day and night): a file beyond it is a
// damaged or sparse file, not calls, and reading it would cost minutes and the memory of its rows.
inline constexpr std::uint64_t kDatafilMaksPoster = 10'000'000;

// Reads data files in fixed chunks of whole records into one page-aligned buffer (the kernel copies into
// an aligned buffer at full speed), reused for every file it reads. A file of any size needs no more memory.
class DatafilLaeser {
public:
    // Receives the whole records of one chunk (a multiple of kOpkaldBytes); false stops the reading.
    using Bidmodtager = std::function<bool(std::span<const std::uint8_t> poster)>;

    explicit DatafilLaeser(DurableFiles& files);

    // The records of the file at path in file order; a trailing fragment is left out. False for a missing
    // file, and for one beyond kDatafilMaksPoster records, which is remembered for KastAfviste and not
    // read: a reading of many months reads the others. Throws DatafilFejl, also for a file that is not a
    // regular file.
    bool Gennemgaa(const std::string& path, const Bidmodtager& bid);
    // The same over an open file; the offset of the chunk that stopped the reading, nothing when it ran
    // to the end. A file beyond kDatafilMaksPoster records throws DatafilFejl at once.
    std::optional<std::uint64_t> Gennemgaa(OpenFile& file, const std::string& path, const Bidmodtager& bid);
    // Throws the DatafilFejl of the first file Gennemgaa left unread for its size, if any.
    void KastAfviste() const;
    // Whether no file was left unread for its size; the failure carries the first one's message, for a
    // reading that shows what it read beside it.
    const Udfald& Fuldstaendig() const { return afvist_; }

private:
    static constexpr std::size_t kSide = 4096;
    // As many pages as records: both whole.
    static constexpr std::size_t kLaeseBid = kSide * kOpkaldBytes;
    struct Frigiv {
        void operator()(std::uint8_t* p) const;
    };

    DurableFiles& files_;
    std::unique_ptr<std::uint8_t, Frigiv> buffer_;
    Udfald afvist_;
};

// Sek, Oere and the count of the active records (Status non-zero) whose day of the month lies from
// firstDay to lastDay. Sums wrap as 32-bit signed integers. Zeros for a missing file. Throws DatafilFejl.
MaanedsSum SummerMaaned(DurableFiles& files, const std::string& path, int firstDay, int lastDay);
// The same through a reader that is used for many files.
MaanedsSum SummerMaaned(DatafilLaeser& laeser, const std::string& path, int firstDay, int lastDay);

// The bytes of the counted records that carry them, and how many do.
struct DataSum {
    std::uint64_t Bytes = 0;
    std::int32_t Antal = 0;
};
// SummerMaaned, and the data of the same records into data.
MaanedsSum SummerMaaned(DatafilLaeser& laeser, const std::string& path, int firstDay, int lastDay,
                        DataSum& data);

// Receives every record handed over.
using OpkaldModtager = std::function<void(const TOpkald&)>;
// Receives a stored record as its kOpkaldBytes bytes, valid only during the call.
using PostModtager = std::function<void(const std::uint8_t* post)>;
// Runs between two records so the user interface can process its pending events; returning false
// stops the reading (the window is closing).
using MellemPoster = std::function<bool()>;

// Hands every record, whatever its Status, whose day of the month lies from firstDay to lastDay to
// modtager, in file order. Nothing for a missing file. Returns false when mellem stopped it. Throws
// DatafilFejl.
bool LaesMaaned(DurableFiles& files, const std::string& path, int firstDay, int lastDay,
                const OpkaldModtager& modtager, const MellemPoster& mellem = {});
// The same with the records as stored, for a reader that decodes only what it needs.
bool LaesMaanedsPoster(DurableFiles& files, const std::string& path, int firstDay, int lastDay,
                       const PostModtager& modtager, const MellemPoster& mellem = {});

// Calls fn(year, month, firstDay, lastDay) for the months of a date range, from start's month: days
// from start's day in the first month, to end's day in the last, 1..31 in between. A start after the
// end visits nothing, or one month with firstDay > lastDay. fn returns false to stop.
void GennemgaaMaaneder(TDateTime start, TDateTime slut,
                       const std::function<bool(int year, int month, int firstDay, int lastDay)>& fn);

// LaesMaaned over the data files in mappe of every month of the range. Returns false when stopped.
bool IndlaesPeriode(DurableFiles& files, std::string_view mappe, TDateTime start, TDateTime slut,
                    const OpkaldModtager& modtager, const MellemPoster& mellem = {});
bool IndlaesPeriodensPoster(DurableFiles& files, std::string_view mappe, TDateTime start, TDateTime slut,
                            const PostModtager& modtager, const MellemPoster& mellem = {});

// 64 bits: a long period of many calls passes the range of one record's field.
struct PeriodeSum {
    std::int64_t Sekunder = 0;
    std::int64_t Oere = 0;
    friend bool operator==(const PeriodeSum&, const PeriodeSum&) = default;
};

// The seconds and øre of SummerMaaned over the data files in mappe of every month of the range.
PeriodeSum SummerPeriode(DurableFiles& files, std::string_view mappe, TDateTime start, TDateTime slut);

// The first day of the month a data file name encodes: characters 3-4 of the bare file name are the
// month, 5-8 the year ("km031999.dat" is 1 March 1999). Throws EConvertError for any other name.
TDateTime MaanedAfFilnavn(const std::string& path);

// Whether a record of the file began at start with the clock text klokken: that can only be the same
// call. False for a missing file. Throws DatafilFejl.
bool HarOpkald(DurableFiles& files, const std::string& path, TDateTime start, const std::string& klokken);

// The last whole record of a file, or nothing for a missing file or one without a whole record.
// Throws DatafilFejl.
std::optional<TOpkald> LaesSidsteOpkald(DurableFiles& files, const std::string& path);

} // namespace km
