/*
 * Turns old monthly text logs into records appended to monthly data files, and corrects price
 * texts in existing data files in place. Both folder runs share one walk over the months, which
 * calls a function for the file and turns its KonverteringsFejl into the Udfald that stops the
 * walk. The count of files goes up after that function returns, so the file that failed is not in
 * it. An import reads the whole log into lines first and then takes them five at a time, one block
 * to a call. A correction reads the whole data file before its first write.
 */
#include "calllog/Konvertering.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "calllog/Datafiler.h"
#include "calllog/Opkald.h"
#include "common/Faelles.h"
#include "common/Regional.h"
#include "common/Tekst.h"
#include "common/Text.h"

namespace km {

namespace {

// The walk counts down from kFoersteAar to kSidsteAar, so kFoersteAar must be the larger or no
// file is visited.
constexpr int kFoersteAar = 2000;
constexpr int kSidsteAar = 1997;
// Must equal the offset at which KodOpkald stores Pris, since RetDatafil changes the record's
// bytes directly.
constexpr std::size_t kPrisFelt = 63; // length byte, then kPrisKapacitet characters

bool ErCiffer(char c) {
    return c >= '0' && c <= '9';
}

// One number of a date; linje is the whole date line and serves the error message alone. Empty
// text is refused before the conversion is tried.
std::int32_t Tal(std::string_view tekst, std::string_view linje) {
    std::int32_t v = 0;
    if (tekst.empty() || !HeltalAfTekst(tekst, v)) {
        throw EConvertError(Udfyld(Tr("Konvertering", "'%1' er ikke en gyldig dato"), {linje}));
    }
    return v;
}

// The month is padded to two digits and the year follows at once: month 3 of 1998 with ".log"
// gives "km031998.log". mappe must already end with a separator.
std::string Filnavn(const std::string& mappe, int maaned, int aar, const char* endelse) {
    char navn[32];
    std::snprintf(navn, sizeof navn, "km%.2d%d%s", maaned, aar, endelse);
    return mappe + navn;
}

// The error_code overload makes a missing or unreachable path a plain false instead of an
// exception; a folder with such a name is passed over too.
bool Findes(const std::string& sti) {
    std::error_code ec;
    return std::filesystem::is_regular_file(sti, ec);
}

// Each existing file of the old versions' years in mappe, the years from 2000 down and each year's months
// from 12 down, until one fails: its error then.
Udfald GennemgaaGamleFiler(const std::string& mappe, const char* endelse,
                           const std::function<void(const std::string&)>& fn) {
    for (int aar = kFoersteAar; aar >= kSidsteAar; --aar) {
        for (int maaned = 12; maaned >= 1; --maaned) {
            const std::string sti = Filnavn(mappe, maaned, aar, endelse);
            if (!Findes(sti)) {
                continue;
            }
            // Other exception types are not caught here and pass on to the caller of the folder
            // run.
            try {
                fn(sti);
            } catch (const KonverteringsFejl& e) {
                return Udfald::Fejlet(e.what());
            }
        }
    }
    return {};
}

// The most of a first-version log that is read: a month of calls a minute, day and night, is a few MB.
constexpr std::uint64_t kLogMaksBytes = 64u * 1024u * 1024u;

// The lines of a text file without their CR LF; trailing empty lines are no calls. Read in chunks through
// the port (a FIFO or device is refused without waiting), and refused beyond kLogMaksBytes before any
// of it is read.
std::vector<std::string> Linjer(DurableFiles& files, const std::string& sti) {
    std::error_code ec;
    const std::unique_ptr<OpenFile> in = files.OpenForReading(sti, ec);
    std::uint64_t size = 0;
    if (!in || in->Size(size)) {
        throw KonverteringsFejl(Udfyld(Tr("Konvertering", "Filen %1 kan ikke læses."), {sti}));
    }
    if (size > kLogMaksBytes) {
        throw KonverteringsFejl(
            Udfyld(Tr("Konvertering", "Filen %1 er for stor til at være en logfil."), {sti}));
    }
    std::vector<std::string> linjer;
    std::string linje;
    std::vector<std::uint8_t> bid(64u * 1024u);
    std::uint64_t laest = 0;
    // got starts at the full chunk size so that the first read takes place; a chunk that comes
    // back short is the end of the file.
    for (std::size_t got = bid.size(); got == bid.size(); laest += got) {
        if (in->ReadAt(laest, bid, got)) {
            throw KonverteringsFejl(Udfyld(Tr("Konvertering", "Filen %1 kan ikke læses."), {sti}));
        }
        // Tested again while reading, because the file may have grown after its size was taken.
        if (laest + got > kLogMaksBytes) {
            throw KonverteringsFejl(
                Udfyld(Tr("Konvertering", "Filen %1 er for stor til at være en logfil."), {sti}));
        }
        for (std::size_t i = 0; i < got; ++i) {
            const char c = static_cast<char>(bid[i]);
            // linje lives outside the chunk loop, so a line split between two chunks is put
            // together here.
            if (c != '\n') {
                linje += c;
                continue;
            }
            if (!linje.empty() && linje.back() == '\r') {
                linje.pop_back();
            }
            linjer.push_back(std::move(linje));
            linje.clear();
        }
    }
    // The last line may lack its LF and would otherwise be lost.
    if (!linje.empty()) {
        if (linje.back() == '\r') {
            linje.pop_back();
        }
        linjer.push_back(std::move(linje));
    }
    // Without this, blank lines at the end would start another block of five and fail as a call
    // without a date.
    while (!linjer.empty() && Trim(linjer.back()).empty()) {
        linjer.pop_back();
    }
    return linjer;
}

// A line cut to a field's capacity (the rest of the line is skipped), as UTF-8.
std::string Felt(const std::string& cp1252, std::size_t kapacitet) {
    // The cut is made on the Windows-1252 bytes, where a character is one byte, so it cannot split
    // a UTF-8 sequence.
    return Cp1252ToUtf8(cp1252.substr(0, kapacitet));
}

} // namespace

// Strips the weekday, then cuts day, month and year at the two full stops: "Mandag d. 2.3.1998"
// becomes "2.3.1998", then 2, 3 and 1998. The year may have fewer digits; "2.3.98" gives the year
// 98, which ImporterLogfil then replaces.
TDateTime LaesLogDato(std::string_view linje) {
    std::string s(linje);
    const auto d = s.find("d. ");
    // Without "d. " two characters are dropped instead, or as many as there are, and the loop
    // below drops up to two more that are not digits.
    s.erase(0, d == std::string::npos ? std::min<std::size_t>(2, s.size()) : d + 3);
    for (int i = 0; i < 2 && !s.empty() && !ErCiffer(s[0]); ++i) {
        s.erase(0, 1);
    }
    const auto p1 = s.find('.');
    if (p1 == std::string::npos) {
        throw EConvertError(Udfyld(Tr("Konvertering", "'%1' er ikke en gyldig dato"), {linje}));
    }
    const std::int32_t dag = Tal(std::string_view(s).substr(0, p1), linje);
    s.erase(0, p1 + 1);
    const auto p2 = s.find('.');
    if (p2 == std::string::npos) {
        throw EConvertError(Udfyld(Tr("Konvertering", "'%1' er ikke en gyldig dato"), {linje}));
    }
    const std::int32_t maaned = Tal(std::string_view(s).substr(0, p2), linje);
    // At most four characters are taken, so text after a four-digit year does no harm. A line
    // ending at the second full stop gives an empty year, which Tal refuses.
    const std::int32_t aar = Tal(std::string_view(s).substr(p2 + 1, 4), linje);
    if (!IsValidDate(aar, maaned, dag)) {
        throw EConvertError(Udfyld(Tr("Konvertering", "'%1' er ikke en gyldig dato"), {linje}));
    }
    return EncodeDate(aar, maaned, dag);
}

int ImporterLogfil(const std::string& sti, const std::string& destination, bool buLog, DurableFiles& files,
                   const ImportFremskridt& f) {
    const std::string navn = std::filesystem::path(sti).filename().string();
    // The substr positions below count back from the end of both strings, and with shorter ones
    // the unsigned subtraction would wrap.
    if (sti.size() < 6 || navn.size() < 4) {
        throw KonverteringsFejl(Udfyld(Tr("Konvertering", "Filen %1 er ikke en logfil."), {sti}));
    }
    // The two characters before the four of the extension: "98" in "km031998.log".
    const std::string yy = sti.substr(sti.size() - 6, 2);
    // The file name gives the month and the four-digit year of every call in it.
    const int filAar = std::atoi(navn.substr(4, 4).c_str());
    if (f.besked) {
        f.besked(Udfyld(Tr("Konvertering", "Importerer %1..."), {sti}));
    }
    // The data file keeps the log's name with another extension: "km031998.log" goes to
    // "km031998.dat" in destination.
    const std::string maal = destination + navn.substr(0, navn.size() - 4) + ".dat";
    const std::vector<std::string> linjer = Linjer(files, sti);
    const int maks = static_cast<int>(linjer.size());
    int position = 0;
    if (f.position) {
        f.position(0, maks);
    }
    int antal = 0;
    // A call is five lines: date, clock time, connection, duration and price. Lines missing from
    // the last block read as empty.
    for (std::size_t i = 0; i < linjer.size(); i += 5) {
        if (f.mellem) {
            f.mellem();
        }
        const auto linje = [&](std::size_t n) {
            return i + n < linjer.size() ? linjer[i + n] : std::string();
        };
        const int nr = static_cast<int>(i) + 1;
        std::string datolinje = linje(0);
        // A date written without its year, such as "2.3.", gets the file's two digits and becomes
        // "2.3.98"; a line that has them anywhere is left alone.
        if (datolinje.find(yy) == std::string::npos) {
            datolinje += yy;
        }
        TOpkald o;
        try {
            // Converted first, because the exception's message quotes the line and must be UTF-8.
            o.Start = LaesLogDato(Cp1252ToUtf8(datolinje));
        } catch (const EConvertError& e) {
            throw KonverteringsFejl(
                Udfyld(Tr("Konvertering", "%1, linje %2: %3."), {sti, std::to_string(nr), e.what()}));
        }
        // A year of one or two digits (the file name's two were appended) is the file name's year.
        if (const CivilDate d = DecodeDate(o.Start); d.year < 100 && IsValidDate(filAar, d.month, d.day)) {
            // Year 98 in "km031998.log" becomes 1998. The date is tested again for the new year,
            // since 29 February may not exist in it.
            o.Start = EncodeDate(filAar, d.month, d.day);
        }
        o.Klokken = Felt(linje(1), kKlokkenKapacitet);
        o.Forbindelse = Felt(linje(2), kForbindelseKapacitet);
        o.Tid = Felt(linje(3), kTidKapacitet);
        o.Pris = Felt(linje(4), kPrisKapacitet);
        const std::optional<TDateTime> tid = StrToTime(o.Tid);
        if (!tid) {
            throw KonverteringsFejl(
                Udfyld(Tr("Konvertering", "%1, linje %2: '%3' er ikke en gyldig varighed."),
                       {sti, std::to_string(nr + 3), o.Tid}));
        }
        o.Status = 1;
        o.Sek = static_cast<std::uint16_t>(SekunderAfTid(*tid));
        o.Oere = static_cast<std::uint16_t>(static_cast<std::uint32_t>(TalAfTekst(o.Pris)));
        // Bytes stays unset for an imported call, so KodOpkald stores these two values as they
        // are.
        o.Reserveret1 = 0;
        o.Reserveret2 = -1;
        position += 5;
        if (f.position) {
            // The last block may be short: with 12 lines the bar goes 5, 10, 12.
            f.position(std::min(position, maks), maks);
        }
        // Calls are written one by one, so a failure here leaves the earlier ones of this log in
        // the data file.
        if (!GemOpkald(o, maal, buLog, files)) {
            throw KonverteringsFejl(
                Udfyld(Tr("Konvertering", "Opkaldet fra %1, linje %2, kunne ikke skrives til %3."),
                       {sti, std::to_string(nr), maal}));
        }
        ++antal;
    }
    return antal;
}

ImportResultat ImporterLogfiler(const std::string& fra, const std::string& til, bool buLog,
                                DurableFiles& files, const ImportFremskridt& f) {
    ImportResultat r;
    // The lambda changes r.filer while the walk runs; udfald is set when the walk ends.
    r.udfald = GennemgaaGamleFiler(fra, ".log", [&](const std::string& sti) {
        ImporterLogfil(sti, til, buLog, files, f);
        ++r.filer;
    });
    return r;
}

std::string ImportAfsluttet(int filer) {
    return Udfyld(Tr("Konvertering", "Importen er afsluttet. Kaldometer importerede %1 fil(er)."),
                  {std::to_string(filer)});
}

int RetDatafil(const std::string& sti, DurableFiles& files) {
    std::error_code ec;
    const std::unique_ptr<OpenFile> fil = files.OpenLocked(sti, false, ec);
    if (!fil) {
        // Any other reason for not opening, such as a refused lock, is an error and not a file
        // without records.
        if (ec == std::errc::no_such_file_or_directory) {
            return 0;
        }
        throw KonverteringsFejl(
            Udfyld(Tr("Konvertering", "Filen %1 kan ikke åbnes: %2."), {sti, ec.message()}));
    }
    // Found first, written after: a file that cannot be read is left as it was.
    std::vector<std::pair<std::uint64_t, OpkaldBytes>> rettelser;
    // File offset of the first record in the current chunk; added to i it gives the place where a
    // changed record is written back.
    std::uint64_t bidStart = 0;
    try {
        DatafilLaeser laeser(files);
        laeser.Gennemgaa(*fil, sti, [&](std::span<const std::uint8_t> poster) {
            for (std::size_t i = 0; i < poster.size(); i += kOpkaldBytes) {
                OpkaldBytes rec;
                std::copy_n(poster.data() + i, kOpkaldBytes, rec.begin());
                // The stored length is held to the field's capacity, so a damaged length byte
                // cannot make the text run into the next field.
                const std::size_t len = std::min<std::size_t>(rec[kPrisFelt], kPrisKapacitet);
                std::string pris(reinterpret_cast<const char*>(&rec[kPrisFelt + 1]), len);
                // A price already corrected has lost the prefix, so a new run after a failure
                // passes over it.
                if (pris.rfind("Kr. ", 0) != 0) {
                    continue;
                }
                pris.erase(0, 4);
                // The zero stays when it is the whole number of kroner: "Kr. 01,25" gives "1,25",
                // but "Kr. 0,25" gives "0,25".
                if (pris.size() >= 2 && pris[0] == '0' && pris[1] != ',') {
                    pris.erase(0, 1);
                }
                rec[kPrisFelt] = static_cast<std::uint8_t>(pris.size());
                // The new text is shorter than the old, so the field is zeroed first to leave no
                // tail of the old one behind it.
                std::fill_n(&rec[kPrisFelt + 1], kPrisKapacitet, std::uint8_t{0});
                std::copy(pris.begin(), pris.end(), &rec[kPrisFelt + 1]);
                rettelser.emplace_back(bidStart + i, rec);
            }
            bidStart += poster.size();
            return true;
        });
    } catch (const DatafilFejl& e) {
        throw KonverteringsFejl(e.what());
    }
    // Records corrected before a failed write stay corrected; n is their number and goes into the
    // message.
    for (std::size_t n = 0; n < rettelser.size(); ++n) {
        if (const std::error_code wec = fil->WriteAt(rettelser[n].first, rettelser[n].second)) {
            throw KonverteringsFejl(
                Udfyld(Tr("Konvertering", "Filen %1 kunne ikke skrives efter %2 rettede poster: %3."),
                       {sti, std::to_string(n), wec.message()}));
        }
    }
    return static_cast<int>(rettelser.size());
}

RetResultat RetDatafiler(const std::string& mappe, DurableFiles& files) {
    RetResultat r;
    r.udfald = GennemgaaGamleFiler(mappe, ".dat", [&](const std::string& sti) {
        // Nothing is added when RetDatafil throws, so poster leaves out the file that failed; its
        // message tells how many records were written there.
        r.poster += RetDatafil(sti, files);
        ++r.filer;
    });
    return r;
}

std::string RetSpoergsmaal() {
    return Tr("Konvertering", "Kaldometer vil gennemgå dine opkaldsfiler og opdatere dem. Opdateringen "
                              "indbefatter\r - Fjernelse af møntenheden fra priskolonnen\r - Fjernelse af "
                              "dobbelt foranstillede nuller i priskolonnen");
}

std::string RetTitel() {
    return Tr("Konvertering", "Opdater opkaldsfiler");
}

std::string RetAfsluttet(const RetResultat& r) {
    return Udfyld(Tr("Konvertering", "Kaldometer rettede %1 poster i %2 fil(er)."),
                  {std::to_string(r.poster), std::to_string(r.filer)});
}

} // namespace km
