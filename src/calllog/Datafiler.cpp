#include "calllog/Datafiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "common/Faelles.h"
#include "common/Tekst.h"

namespace km {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fejl(const std::string& path, const std::error_code& ec) {
    throw DatafilFejl(Udfyld(Tr("Datafiler", "%1: %2"), {path, ec.message()}));
}

Udfald IkkeGemt(const std::string& path, const std::error_code& ec) {
    return Udfald::Fejlet(
        Udfyld(Tr("Datafiler", "%1: %2"), {path, ec ? ec.message() : Tr("Datafiler", "kan ikke åbnes")}));
}

// Whether the file is within kDatafilMaksPoster records; the failure is the refusal of a larger one.
Udfald IndenForMaks(OpenFile& file, const std::string& path) {
    std::uint64_t size = 0;
    if (const std::error_code ec = file.Size(size)) {
        Fejl(path, ec);
    }
    if (size / kOpkaldBytes <= kDatafilMaksPoster) {
        return {};
    }
    return Udfald::Fejlet(
        Udfyld(Tr("Datafiler", "Filen '%1' er for stor til at være en opkaldsfil: den ville "
                               "rumme over 10.000.000 opkald. Den er ikke læst."),
               {path}));
}

// A path that runs through something that is not a folder counts as missing too; any other error,
// such as denied access, is a real failure.
bool Mangler(const std::error_code& ec) {
    return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

// Offset and capacity of the short strings that identify a stored call.
struct Felt {
    std::size_t offset;
    std::size_t capacity;
};
// Each offset points at a length byte, with the characters after it: {12, 8} covers bytes 12 to
// 20, and the next field starts at 21. Bytes 109 to 119 and those from 145 on lie in no field, so
// records that differ only there still match.
constexpr Felt kMatchFelter[] = {{12, 8}, {21, 32}, {54, 8}, {63, 12}, {76, 32}, {120, 24}};

bool SammeKorteStreng(const std::uint8_t* a, const std::uint8_t* b, const Felt& f) {
    // The length byte comes from disk; capping it at the capacity keeps the comparison inside the
    // field when the byte is damaged. Bytes after the string's end are ignored.
    const std::size_t na = std::min<std::size_t>(a[f.offset], f.capacity);
    const std::size_t nb = std::min<std::size_t>(b[f.offset], f.capacity);
    return na == nb && std::memcmp(a + f.offset + 1, b + f.offset + 1, na) == 0;
}

// The calendar day of a stored Start as a day number; nothing for a value that is no date.
std::optional<double> Dagnummer(TDateTime start) {
    if (DagAfStart(start) == 0) {
        return std::nullopt;
    }
    return DateOf(start);
}

// A record whose Start is no date matches nothing, not even an identical copy of itself. The time
// of day is not compared through Start, only its day.
bool Matcher(const std::uint8_t* rec, const std::uint8_t* old) {
    const std::optional<double> a = Dagnummer(RaaStart(rec));
    const std::optional<double> b = Dagnummer(RaaStart(old));
    if (!a || !b || *a != *b) {
        return false;
    }
    for (const Felt& f : kMatchFelter) {
        if (!SammeKorteStreng(rec, old, f)) {
            return false;
        }
    }
    return true;
}

// The whole days of a date-time as DecodeDate counts them: rounded to the millisecond, then cut toward zero.
std::int64_t Dagtal(TDateTime start) {
    // Away from midnight the rounding cannot move the day; only there is the exact rule needed.
    const auto whole = static_cast<std::int64_t>(start);
    // The two tests pass only fractions more than 1e-7 of a day (8.64 ms) away from midnight on
    // either side. 36220.9999999999 fails the second one, is rounded to the millisecond below and
    // becomes day 36221, where a plain cut would give 36220.
    const double fraction = start - static_cast<double>(whole);
    if (fraction > 1e-7 || fraction < -1e-7) {
        if (fraction < 1.0 - 1e-7 && fraction > -1.0 + 1e-7) {
            return whole;
        }
    }
    return std::llround(start * 86400000.0) / 86400000;
}

bool IDagene(int day, int firstDay, int lastDay) {
    return day >= firstDay && day <= lastDay;
}

// Whether the day of the month of a stored Start lies from firstDay to lastDay, exactly as
// IDagene(DagAfStart(start), ...) decides, without decoding a date for each record. The records of a
// file are mostly of one month: once a date of that month is decoded, the day of any other date of it is
// a subtraction, and a start well inside the month's days in range needs two comparisons only.
class DagFilter {
public:
    DagFilter(int firstDay, int lastDay) : firstDay_(firstDay), lastDay_(lastDay) {}

    // The quick test can only say yes. A start outside the window, or close to midnight at its
    // ends, still gets the exact answer from Dag, which may also move the window to another month.
    bool operator()(TDateTime start) {
        // NaN fails both comparisons.
        if (start >= inde_ && start < ude_) {
            return true;
        }
        return IDagene(Dag(start), firstDay_, lastDay_);
    }

private:
    // Far more than the half millisecond by which the rounding of a start can move it across midnight.
    static constexpr double kMargen = 1e-6;

    int Dag(TDateTime start) {
        // Must come before Dagtal, whose cast to a 64-bit integer is undefined for NaN and for
        // values out of range. The 0 returned is no day of a month.
        if (!ErDato(start)) {
            return 0;
        }
        const std::int64_t dayNumber = Dagtal(start);
        // Both bounds start at 0, so the first date is always decoded. For 15 March 1999, day
        // number 36234, the month becomes 36220 up to but not including 36251; 20 March, 36239,
        // then gives 19 + 1 = 20 without decoding.
        if (dayNumber < monthFirst_ || dayNumber >= monthEnd_) {
            const CivilDate c = DecodeDate(start);
            monthFirst_ = dayNumber - (c.day - 1);
            monthEnd_ = monthFirst_ + DaysInMonth(c.year, c.month);
            NyMaaned();
        }
        return static_cast<int>(dayNumber - monthFirst_) + 1;
    }

    // Rebuilds the quick window whenever the cached month changes; a stale one would still accept
    // days of the old month by the old limits.
    void NyMaaned() {
        // The wanted days are cut to the month's real ones, so a lastDay of 31 ends at 30 in a
        // 30-day month. For days 10 to 20 of March 1999, from is 36229 and to is 36240, the
        // midnight after the 20th.
        const std::int64_t from = monthFirst_ + std::max(firstDay_, 1) - 1;
        const std::int64_t to = monthFirst_ + std::min<std::int64_t>(lastDay_, monthEnd_ - monthFirst_);
        // Only from 1899-12-30 on is the day of a start its whole part.
        if (from >= 0 && from < to) {
            inde_ = static_cast<double>(from) + kMargen;
            ude_ = static_cast<double>(to) - kMargen;
        } else {
            // No number is both at least 1 and below 0, so every start takes the exact path.
            inde_ = 1;
            ude_ = 0;
        }
    }

    int firstDay_;
    int lastDay_;
    std::int64_t monthFirst_ = 0;
    std::int64_t monthEnd_ = 0; // exclusive
    // The starts that lie in range for certain; empty until a month is known.
    double inde_ = 1;
    double ude_ = 0;
};

// dataSum may be null: the bytes are then not read at all.
MaanedsSum SummerBuffer(const std::uint8_t* data, std::size_t size, DagFilter& iDagene, DataSum* dataSum) {
    std::uint32_t sek = 0;
    std::uint32_t oere = 0;
    std::int32_t antal = 0;
    const std::uint8_t* const end = data + size - size % kOpkaldBytes;
    for (const std::uint8_t* rec = data; rec != end; rec += kOpkaldBytes) {
        if (RaaStatus(rec) != 0 && iDagene(RaaStart(rec))) {
            sek += RaaSek(rec);
            oere += RaaOere(rec);
            ++antal;
            if (dataSum != nullptr) {
                if (const std::optional<std::uint64_t> b = RaaBytes(rec)) {
                    dataSum->Bytes += *b; // at most 2^47 a record: 2^16 records of a month fit
                    ++dataSum->Antal;
                }
            }
        }
    }
    return MaanedsSum{static_cast<std::int32_t>(sek), static_cast<std::int32_t>(oere), antal};
}

bool LaesMaanedMed(DatafilLaeser& laeser, const std::string& path, int firstDay, int lastDay,
                   const PostModtager& modtager, const MellemPoster& mellem) {
    bool foerste = true;
    bool fuldfoert = true;
    DagFilter iDagene(firstDay, lastDay);
    laeser.Gennemgaa(path, [&](std::span<const std::uint8_t> poster) {
        for (std::size_t i = 0; i < poster.size(); i += kOpkaldBytes) {
            if (!foerste && mellem && !mellem()) {
                fuldfoert = false;
                return false;
            }
            foerste = false;
            const std::uint8_t* rec = poster.data() + i;
            if (iDagene(RaaStart(rec))) {
                modtager(rec);
            }
        }
        return true;
    });
    return fuldfoert;
}

} // namespace

// The folder is joined as it stands; without its closing separator its last part would run into
// the file name.
std::string DatafilNavn(std::string_view mappe, TDateTime dato) {
    std::string path(mappe);
    path += "km";
    path += MaanedKode(dato);
    path += ".dat";
    return path;
}

std::string BakNavn(const std::string& datafil) {
    // Only the extension changes, so the copy lies in the same folder: km031999.dat gives
    // km031999.bak.
    return fs::path(datafil).replace_extension(".bak").string();
}

DatafilLaeser::DatafilLaeser(DurableFiles& files)
    : files_(files),
      buffer_(static_cast<std::uint8_t*>(::operator new (kLaeseBid, std::align_val_t{kSide}))) {}

// Memory from the aligned operator new must be released with the same alignment; the default
// deleter would be undefined behaviour here.
void DatafilLaeser::Frigiv::operator()(std::uint8_t* p) const {
    ::operator delete (p, std::align_val_t{kSide});
}

bool DatafilLaeser::Gennemgaa(const std::string& path, const Bidmodtager& bid) {
    std::error_code ec;
    const std::unique_ptr<OpenFile> file = files_.OpenForReading(path, ec);
    if (!file) {
        if (Mangler(ec)) {
            return false;
        }
        Fejl(path, ec);
    }
    if (Udfald inden = IndenForMaks(*file, path); !inden) {
        if (afvist_) {
            afvist_ = std::move(inden);
        }
        return false;
    }
    Gennemgaa(*file, path, bid);
    return true;
}

void DatafilLaeser::KastAfviste() const {
    if (!afvist_) {
        throw DatafilFejl(afvist_.Besked());
    }
}

std::optional<std::uint64_t> DatafilLaeser::Gennemgaa(OpenFile& file, const std::string& path,
                                                      const Bidmodtager& bid) {
    if (const Udfald inden = IndenForMaks(file, path); !inden) {
        throw DatafilFejl(inden.Besked());
    }
    const std::span<std::uint8_t> buffer(buffer_.get(), kLaeseBid);
    std::uint64_t at = 0;
    for (;;) {
        std::size_t got = 0;
        if (const std::error_code ec = file.ReadAt(at, buffer, got)) {
            Fejl(path, ec);
        }
        const std::size_t hele = got - got % kOpkaldBytes;
        if (hele > 0 && !bid(buffer.first(hele))) {
            return at;
        }
        at += hele;
        if (got < buffer.size()) {
            return std::nullopt;
        }
    }
}

namespace {

MaanedsSum Summer(DatafilLaeser& laeser, const std::string& path, int firstDay, int lastDay, DataSum* data) {
    MaanedsSum sum;
    DagFilter iDagene(firstDay, lastDay);
    laeser.Gennemgaa(path, [&](std::span<const std::uint8_t> poster) {
        const MaanedsSum del = SummerBuffer(poster.data(), poster.size(), iDagene, data);
        sum.Sekunder = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum.Sekunder) +
                                                 static_cast<std::uint32_t>(del.Sekunder));
        sum.Oere = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum.Oere) +
                                             static_cast<std::uint32_t>(del.Oere));
        sum.Antal += del.Antal;
        return true;
    });
    return sum;
}

} // namespace

MaanedsSum SummerMaaned(DatafilLaeser& laeser, const std::string& path, int firstDay, int lastDay) {
    return Summer(laeser, path, firstDay, lastDay, nullptr);
}

MaanedsSum SummerMaaned(DatafilLaeser& laeser, const std::string& path, int firstDay, int lastDay,
                        DataSum& data) {
    return Summer(laeser, path, firstDay, lastDay, &data);
}

namespace {

// One call, whatever the user has changed since (status, note): the same start to the bit, clock text and
// connection.
bool SammeOpkald(const std::uint8_t* a, const std::uint8_t* b) {
    return std::memcmp(a + 4, b + 4, sizeof(double)) == 0 &&
           RaaTekst(a, OpkaldFelt::Klokken) == RaaTekst(b, OpkaldFelt::Klokken) &&
           RaaTekst(a, OpkaldFelt::Forbindelse) == RaaTekst(b, OpkaldFelt::Forbindelse);
}

// Appends at the last whole record boundary of a file whose lock is held.
Udfald Tilfoej(OpenFile& file, const OpkaldBytes& bytes, const std::string& path) {
    std::uint64_t size = 0;
    if (const std::error_code sec = file.Size(size)) {
        return IkkeGemt(path, sec);
    }
    const std::uint64_t at = size - size % kOpkaldBytes;
    if (const std::error_code wec = file.WriteAt(at, bytes)) {
        // A sync that fails leaves the bytes in the file all the same, and a full disk a part of them: the
        // caller keeps the call and tries again, which must not find it there twice, and no reader may count
        // a call that a power cut can still take. Should this fail too, the retry finds the copy.
        (void)file.Truncate(at);
        return IkkeGemt(path, wec);
    }
    return {};
}

// The offset of the record of the same call in a file whose lock is held, with the record as it is there.
std::optional<std::uint64_t> FindOpkald(OpenFile& file, const std::string& path, DurableFiles& files,
                                        const OpkaldBytes& bytes, OpkaldBytes& der) {
    std::uint64_t bidStart = 0;
    std::optional<std::uint64_t> at;
    DatafilLaeser laeser(files);
    laeser.Gennemgaa(file, path, [&](std::span<const std::uint8_t> poster) {
        for (std::size_t i = 0; i < poster.size(); i += kOpkaldBytes) {
            if (SammeOpkald(poster.data() + i, bytes.data())) {
                at = bidStart + i;
                std::memcpy(der.data(), poster.data() + i, kOpkaldBytes);
                return false;
            }
        }
        bidStart += poster.size();
        return true;
    });
    return at;
}

template <typename Skriv>
Udfald UnderLaas(const std::string& path, bool buLog, DurableFiles& files, Skriv skriv) {
    try {
        std::error_code ec;
        // Locked from finding the last whole record until the copy is done, so that another process
        // appending to the same month neither overwrites this record nor gets it overwritten.
        const std::unique_ptr<OpenFile> file = files.OpenLocked(path, true, ec);
        if (!file) {
            return IkkeGemt(path, ec);
        }
        if (Udfald r = skriv(*file); !r) {
            return r;
        }
        if (buLog) {
            // The record is safe already; a missing backup copy is not worth a failure.
            (void)files.ReplaceWithCopy(path, BakNavn(path));
        }
        return {};
    } catch (const DatafilFejl& e) {
        return Udfald::Fejlet(e.what());
    } catch (const std::exception& e) {
        // An adapter out of memory: the call stays unrecorded, and its caller keeps it.
        return Udfald::Fejlet(Udfyld(Tr("Datafiler", "%1: %2"), {path, e.what()}));
    }
}

} // namespace

Udfald GemOpkald(const TOpkald& record, const std::string& path, bool buLog, DurableFiles& files) {
    const OpkaldBytes bytes = KodOpkald(record);
    return UnderLaas(path, buLog, files, [&](OpenFile& file) { return Tilfoej(file, bytes, path); });
}

Udfald GemOpkaldEnGang(const TOpkald& record, const std::string& path, bool buLog, DurableFiles& files) {
    const OpkaldBytes bytes = KodOpkald(record);
    return UnderLaas(path, buLog, files, [&](OpenFile& file) -> Udfald {
        OpkaldBytes der{};
        const std::optional<std::uint64_t> at = FindOpkald(file, path, files, bytes, der);
        if (!at) {
            return Tilfoej(file, bytes, path);
        }
        // Left by an earlier try whose end was not known, or whose sync failed and could not be taken back:
        // written again as it stands (with what the user may have changed), it reaches the disk once.
        if (const std::error_code wec = file.WriteAt(*at, der)) {
            return IkkeGemt(path, wec);
        }
        return {};
    });
}

void ErstatOpkald(const TOpkald& old, const TOpkald& neu, const std::string& path, DurableFiles& files) {
    std::error_code ec;
    const std::unique_ptr<OpenFile> file = files.OpenLocked(path, false, ec);
    if (!file) {
        if (Mangler(ec)) {
            return;
        }
        Fejl(path, ec);
    }
    const OpkaldBytes oldBytes = KodOpkald(old);
    std::optional<std::uint64_t> foerste;
    std::optional<std::uint64_t> valgt;
    // File offset of the chunk being searched. It moves on only after the whole chunk has been
    // searched, so bidStart + i is the record's place in the file.
    std::uint64_t bidStart = 0;
    DatafilLaeser laeser(files);
    laeser.Gennemgaa(*file, path, [&](std::span<const std::uint8_t> poster) {
        for (std::size_t i = 0; i < poster.size(); i += kOpkaldBytes) {
            const std::uint8_t* rec = poster.data() + i;
            if (!Matcher(rec, oldBytes.data())) {
                continue;
            }
            if (!foerste) {
                foerste = bidStart + i;
            }
            // Of identical calls, one whose status is still the old one: toggling two of them changes both.
            if ((RaaStatus(rec) != 0) == (old.Status != 0)) {
                valgt = bidStart + i;
                return false;
            }
        }
        bidStart += poster.size();
        return true;
    });
    // No match has the old status, so the first match is taken whatever its status.
    if (!valgt) {
        valgt = foerste;
    }
    if (!valgt) {
        return;
    }
    // The new record has the same size as the old one, so its neighbours stay untouched. The lock
    // is still held, so the offset found is still valid.
    if (const std::error_code wec = file->WriteAt(*valgt, KodOpkald(neu))) {
        Fejl(path, wec);
    }
}

MaanedsSum SummerMaaned(DurableFiles& files, const std::string& path, int firstDay, int lastDay) {
    DatafilLaeser laeser(files);
    const MaanedsSum sum = SummerMaaned(laeser, path, firstDay, lastDay);
    laeser.KastAfviste();
    return sum;
}

bool LaesMaaned(DurableFiles& files, const std::string& path, int firstDay, int lastDay,
                const OpkaldModtager& modtager, const MellemPoster& mellem) {
    return LaesMaanedsPoster(
        files, path, firstDay, lastDay, [&modtager](const std::uint8_t* rec) { modtager(LaesOpkald(rec)); },
        mellem);
}

bool LaesMaanedsPoster(DurableFiles& files, const std::string& path, int firstDay, int lastDay,
                       const PostModtager& modtager, const MellemPoster& mellem) {
    DatafilLaeser laeser(files);
    const bool fuldfoert = LaesMaanedMed(laeser, path, firstDay, lastDay, modtager, mellem);
    laeser.KastAfviste();
    return fuldfoert;
}

void GennemgaaMaaneder(TDateTime start, TDateTime slut,
                       const std::function<bool(int year, int month, int firstDay, int lastDay)>& fn) {
    if (DagAfStart(start) == 0 || DagAfStart(slut) == 0) {
        return;
    }
    const CivilDate s = DecodeDate(start);
    const CivilDate e = DecodeDate(slut);
    int year = s.year;
    int month = s.month;
    // True while year and month together are not past the end month, so December 1999 to January
    // 2000 runs although 12 is greater than 1.
    while ((month <= e.month && year <= e.year) || year < e.year) {
        const int firstDay = (year == s.year && month == s.month) ? s.day : 1;
        // 31 stands for the end of any month, since the day filter cuts it to the real length.
        // From 20 January to 5 March the calls get 20 to 31, 1 to 31 and 1 to 5.
        const int lastDay = (year == e.year && month == e.month) ? e.day : 31;
        if (!fn(year, month, firstDay, lastDay)) {
            return;
        }
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

bool IndlaesPeriode(DurableFiles& files, std::string_view mappe, TDateTime start, TDateTime slut,
                    const OpkaldModtager& modtager, const MellemPoster& mellem) {
    return IndlaesPeriodensPoster(
        files, mappe, start, slut, [&modtager](const std::uint8_t* rec) { modtager(LaesOpkald(rec)); },
        mellem);
}

bool IndlaesPeriodensPoster(DurableFiles& files, std::string_view mappe, TDateTime start, TDateTime slut,
                            const PostModtager& modtager, const MellemPoster& mellem) {
    bool fuldfoert = true;
    DatafilLaeser laeser(files);
    GennemgaaMaaneder(start, slut, [&](int year, int month, int firstDay, int lastDay) {
        fuldfoert = LaesMaanedMed(laeser, DatafilNavn(mappe, EncodeDate(year, month, 1)), firstDay, lastDay,
                                  modtager, mellem);
        return fuldfoert;
    });
    laeser.KastAfviste();
    return fuldfoert;
}

PeriodeSum SummerPeriode(DurableFiles& files, std::string_view mappe, TDateTime start, TDateTime slut) {
    PeriodeSum sum;
    DatafilLaeser laeser(files);
    GennemgaaMaaneder(start, slut, [&](int year, int month, int firstDay, int lastDay) {
        const MaanedsSum m =
            SummerMaaned(laeser, DatafilNavn(mappe, EncodeDate(year, month, 1)), firstDay, lastDay);
        sum.Sekunder += m.Sekunder;
        sum.Oere += m.Oere;
        return true;
    });
    laeser.KastAfviste();
    return sum;
}

TDateTime MaanedAfFilnavn(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        if (name.size() < from + count) {
            return std::nullopt;
        }
        int v = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (name[i] < '0' || name[i] > '9') {
                return std::nullopt;
            }
            v = v * 10 + (name[i] - '0');
        }
        return v;
    };
    const std::optional<int> month = digits(2, 2);
    const std::optional<int> year = digits(4, 4);
    if (!month || !year || !IsValidDate(*year, *month, 1)) {
        throw EConvertError(Udfyld(Tr("Datafiler", "'%1' er ikke navnet på en opkaldsfil"), {name}));
    }
    return EncodeDate(*year, *month, 1);
}

bool HarOpkald(DurableFiles& files, const std::string& path, TDateTime start, const std::string& klokken) {
    bool fundet = false;
    DatafilLaeser laeser(files);
    laeser.Gennemgaa(path, [&](std::span<const std::uint8_t> poster) {
        for (std::size_t i = 0; i < poster.size() && !fundet; i += kOpkaldBytes) {
            // The start alone first: decoding every record's texts would cost more than the reading.
            if (RaaStart(poster.data() + i) == start) {
                fundet = LaesOpkald(poster.data() + i).Klokken == klokken;
            }
        }
        return !fundet;
    });
    laeser.KastAfviste();
    return fundet;
}

std::optional<TOpkald> LaesSidsteOpkald(DurableFiles& files, const std::string& path) {
    std::error_code ec;
    const std::unique_ptr<OpenFile> file = files.OpenForReading(path, ec);
    if (!file) {
        if (Mangler(ec)) {
            return std::nullopt;
        }
        Fejl(path, ec);
    }
    std::uint64_t size = 0;
    if (const std::error_code sec = file->Size(size)) {
        Fejl(path, sec);
    }
    // Without this check the unsigned subtraction below would wrap to a huge offset.
    if (size < kOpkaldBytes) {
        return std::nullopt;
    }
    OpkaldBytes rec{};
    std::size_t got = 0;
    // First drops the fragment, then steps back one record: 300 bytes give 300 - 4 - 148 = 148,
    // the start of the second record.
    if (const std::error_code rec_ec = file->ReadAt(size - size % kOpkaldBytes - kOpkaldBytes, rec, got)) {
        Fejl(path, rec_ec);
    }
    // The file may have become shorter after its size was read; a partial record is not decoded.
    if (got < kOpkaldBytes) {
        return std::nullopt;
    }
    return LaesOpkald(rec.data());
}

} // namespace km
