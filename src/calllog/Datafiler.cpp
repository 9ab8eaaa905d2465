#include "calllog/Datafiler.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "common/Faelles.h"

namespace km {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void Fejl(const std::string& path, int err) {
    throw DatafilFejl(path + ": " + std::generic_category().message(err));
}

// Reads the whole file into buffer in one go and returns its size; nothing for a missing file. The
// buffer keeps its size as capacity for the next file, so a walk over many months allocates once.
std::optional<std::size_t> LaesInd(const std::string& path, std::vector<std::uint8_t>& buffer) {
    errno = 0;
    const File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        Fejl(path, errno != 0 ? errno : EIO);
    }
    if (buffer.size() < (1u << 17)) {
        buffer.resize(1u << 17);
    }
    std::size_t have = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer.data() + have, 1, buffer.size() - have, f.get());
        have += got;
        if (have < buffer.size()) {
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    if (std::ferror(f.get())) {
        Fejl(path, errno != 0 ? errno : EIO);
    }
    return have;
}

// Offset and capacity of the short strings that identify a stored call.
struct Felt {
    std::size_t offset;
    std::size_t capacity;
};
constexpr Felt kMatchFelter[] = {{12, 8}, {21, 32}, {54, 8}, {63, 12}, {76, 32}, {120, 24}};

bool SammeKorteStreng(const std::uint8_t* a, const std::uint8_t* b, const Felt& f) {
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

MaanedsSum SummerBuffer(const std::uint8_t* data, std::size_t size, int firstDay, int lastDay) {
    std::uint32_t sek = 0;
    std::uint32_t oere = 0;
    std::int32_t antal = 0;
    const std::size_t n = size / kOpkaldBytes;
    const std::uint8_t* rec = data;
    // The records of a file are mostly of one month: once a date of that month is decoded, the day of
    // any other date of the month is a subtraction.
    std::int64_t monthFirst = 0;
    std::int64_t monthEnd = 0; // exclusive
    for (std::size_t i = 0; i < n; ++i, rec += kOpkaldBytes) {
        if (RaaStatus(rec) == 0) {
            continue;
        }
        const TDateTime start = RaaStart(rec);
        int day = 0;
        if (ErDato(start)) {
            const std::int64_t dayNumber = Dagtal(start);
            if (dayNumber >= monthFirst && dayNumber < monthEnd) {
                day = static_cast<int>(dayNumber - monthFirst) + 1;
            } else {
                const CivilDate c = DecodeDate(start);
                day = c.day;
                monthFirst = dayNumber - (c.day - 1);
                monthEnd = monthFirst + DaysInMonth(c.year, c.month);
            }
        }
        if (IDagene(day, firstDay, lastDay)) {
            sek += RaaSek(rec);
            oere += RaaOere(rec);
            ++antal;
        }
    }
    return MaanedsSum{static_cast<std::int32_t>(sek), static_cast<std::int32_t>(oere), antal};
}

MaanedsSum SummerMaanedMed(const std::string& path, int firstDay, int lastDay,
                           std::vector<std::uint8_t>& buffer) {
    const std::optional<std::size_t> size = LaesInd(path, buffer);
    if (!size) {
        return {};
    }
    return SummerBuffer(buffer.data(), *size, firstDay, lastDay);
}

} // namespace

std::string DatafilNavn(std::string_view mappe, TDateTime dato) {
    std::string path(mappe);
    path += "km";
    path += MaanedKode(dato);
    path += ".dat";
    return path;
}

std::string BakNavn(const std::string& datafil) {
    return fs::path(datafil).replace_extension(".bak").string();
}

bool LaesHeleFilen(const std::string& path, std::vector<std::uint8_t>& buffer) {
    const std::optional<std::size_t> size = LaesInd(path, buffer);
    buffer.resize(size.value_or(0));
    return size.has_value();
}

bool GemOpkald(const TOpkald& record, const std::string& path, bool buLog, DurableFiles& files) {
    try {
        std::error_code ec;
        const fs::file_status st = fs::status(path, ec);
        std::uint64_t size = 0;
        if (fs::exists(st)) {
            if (!fs::is_regular_file(st)) {
                return false;
            }
            size = fs::file_size(path, ec);
            if (ec) {
                return false;
            }
        } else if (ec && ec != std::errc::no_such_file_or_directory) {
            return false;
        }
        const OpkaldBytes bytes = KodOpkald(record);
        if (files.WriteAt(path, size - size % kOpkaldBytes, bytes)) {
            return false;
        }
        if (buLog) {
            // The record is safe already; a missing backup copy is not worth a failure.
            (void)files.ReplaceWithCopy(path, BakNavn(path));
        }
        return true;
    } catch (...) {
        return false;
    }
}

void ErstatOpkald(const TOpkald& old, const TOpkald& neu, const std::string& path, DurableFiles& files) {
    std::vector<std::uint8_t> buffer;
    if (!LaesHeleFilen(path, buffer)) {
        return;
    }
    const OpkaldBytes oldBytes = KodOpkald(old);
    const std::size_t n = buffer.size() / kOpkaldBytes;
    for (std::size_t i = 0; i < n; ++i) {
        if (Matcher(buffer.data() + i * kOpkaldBytes, oldBytes.data())) {
            const OpkaldBytes newBytes = KodOpkald(neu);
            if (const std::error_code ec = files.WriteAt(path, i * kOpkaldBytes, newBytes)) {
                throw DatafilFejl(path + ": " + ec.message());
            }
            return;
        }
    }
}

MaanedsSum SummerMaaned(const std::string& path, int firstDay, int lastDay) {
    std::vector<std::uint8_t> buffer;
    return SummerMaanedMed(path, firstDay, lastDay, buffer);
}

bool LaesMaaned(const std::string& path, int firstDay, int lastDay, const OpkaldModtager& modtager,
                const MellemPoster& mellem) {
    std::vector<std::uint8_t> buffer;
    if (!LaesHeleFilen(path, buffer)) {
        return true;
    }
    const std::size_t n = buffer.size() / kOpkaldBytes;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && mellem && !mellem()) {
            return false;
        }
        const std::uint8_t* rec = buffer.data() + i * kOpkaldBytes;
        if (IDagene(DagAfStart(RaaStart(rec)), firstDay, lastDay)) {
            modtager(LaesOpkald(rec));
        }
    }
    return true;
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
    while ((month <= e.month && year <= e.year) || year < e.year) {
        const int firstDay = (year == s.year && month == s.month) ? s.day : 1;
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

bool IndlaesPeriode(std::string_view mappe, TDateTime start, TDateTime slut, const OpkaldModtager& modtager,
                    const MellemPoster& mellem) {
    bool fuldfoert = true;
    GennemgaaMaaneder(start, slut, [&](int year, int month, int firstDay, int lastDay) {
        fuldfoert =
            LaesMaaned(DatafilNavn(mappe, EncodeDate(year, month, 1)), firstDay, lastDay, modtager, mellem);
        return fuldfoert;
    });
    return fuldfoert;
}

PeriodeSum SummerPeriode(std::string_view mappe, TDateTime start, TDateTime slut) {
    std::uint32_t sek = 0;
    std::uint32_t oere = 0;
    std::vector<std::uint8_t> buffer;
    GennemgaaMaaneder(start, slut, [&](int year, int month, int firstDay, int lastDay) {
        const MaanedsSum m =
            SummerMaanedMed(DatafilNavn(mappe, EncodeDate(year, month, 1)), firstDay, lastDay, buffer);
        sek += static_cast<std::uint32_t>(m.Sekunder);
        oere += static_cast<std::uint32_t>(m.Oere);
        return true;
    });
    return PeriodeSum{static_cast<std::int32_t>(sek), static_cast<std::int32_t>(oere)};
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
        throw EConvertError("'" + name + "' er ikke navnet på en opkaldsfil");
    }
    return EncodeDate(*year, *month, 1);
}

std::optional<TOpkald> LaesSidsteOpkald(const std::string& path) {
    std::vector<std::uint8_t> buffer;
    if (!LaesHeleFilen(path, buffer) || buffer.size() < kOpkaldBytes) {
        return std::nullopt;
    }
    const std::size_t last = (buffer.size() / kOpkaldBytes - 1) * kOpkaldBytes;
    return LaesOpkald(buffer.data() + last);
}

} // namespace km
