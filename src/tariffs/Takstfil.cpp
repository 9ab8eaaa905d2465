/*
 * Moves tariff schemes between the settings store and a schemes file in INI form. An import first
 * checks and parses the file's bytes, then picks out the sections and values that may be taken,
 * and only then writes them to the store in one registry batch. The wizard's load and the start-up
 * offer share that import, but the wizard's replaces the stored schemes while the start-up one
 * merges into them. Stamps are compared as plain text to decide whether the file is offered. The
 * export goes the other way: it stores one scheme first and then builds the file from what the
 * store holds.
 */
#include "tariffs/Takstfil.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <variant>

#include "common/Programnavn.h"
#include "common/Regional.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/IniFile.h"
#include "settings/Noegler.h"
#include "settings/Registry.h"
#include "settings/StartDefaults.h"
#include "tariffs/TakstOrdning.h"

namespace km {

namespace {

constexpr const char* kStart = "Start";
constexpr const char* kStempel = "TakstfilDato";

// Character codes decide; a prefix sorts first. An empty stamp never sorts after anything.
bool SortererEfter(const std::string& a, const std::string& b) {
    // The comparison is strict, so equal stamps give false and a file already loaded is not
    // offered again. Year-first dates sort by time this way: "2024-03-09" comes after
    // "2024-02-28".
    return !a.empty() && a > b;
}

// Valid UTF-8 with at least one character beyond ASCII: a file saved as UTF-8 without a byte-order mark.
bool ErUtf8(const std::string& bytes) {
    bool ikkeAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // the tests below would misjudge them.
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the length of the sequence: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x85 matches no pattern and gives 0, and so does 0xF8, the
        // Windows-1252 "ø".
        const std::size_t n = c < 0x80           ? 1
                              : (c >> 5) == 0x6  ? 2
                              : (c >> 4) == 0xE  ? 3
                              : (c >> 3) == 0x1E ? 4
                                                 : 0;
        // 0xC0 and 0xC1 could only encode ASCII in two bytes, which UTF-8 forbids. The length test
        // also keeps the loop below from reading past the end when a sequence is cut short.
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        // Pure ASCII ends up false: it reads the same in both encodings and needs no mark.
        ikkeAscii = ikkeAscii || n > 1;
        i += n;
    }
    return ikkeAscii;
}

// A NUL byte or a byte that Windows-1252 leaves undefined: not a text file of that code page.
bool ErIkkeCp1252(const std::string& bytes) {
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0x00 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
            return true;
        }
    }
    return false;
}

std::size_t LaengsteLinje(const std::string& bytes) {
    std::size_t laengst = 0;
    std::size_t start = 0;
    // Runs one step past the last byte so that a final line without a line end is measured too.
    // "ab\r\ncde" gives 2, then 0 between CR and LF, then 3, so the result is 3.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r') {
            laengst = std::max(laengst, i - start);
            start = i + 1;
        }
    }
    return laengst;
}

// Whether the last line, which has no line end, is whole as a line of the format: many editors save a file
// so. A header without its bracket or a line without its equals sign was cut off. (A cut inside a value's
// text cannot be told from the bytes.)
bool SidsteLinjeHel(const std::string& bytes) {
    const std::size_t efter = bytes.find_last_of("\r\n");
    const std::string linje = Trim(bytes.substr(efter == std::string::npos ? 0 : efter + 1));
    // A blank rest or a comment line carries no data, so a cut there loses nothing.
    if (linje.empty() || linje[0] == ';' || linje[0] == '#') {
        return true;
    }
    if (linje[0] == '[') {
        return linje.find(']') != std::string::npos;
    }
    return linje.find('=') != std::string::npos;
}

// The file's content, or why it cannot be a schemes file.
std::variant<IniFile, std::string> LaesTakstfil(const std::string& fil) {
    namespace fs = std::filesystem;
    // With an error code the file system calls report failure through their result instead of
    // throwing.
    std::error_code ec;
    const fs::file_status st = fs::status(fil, ec);
    if (!fs::exists(st)) {
        return Udfyld(Tr("Takstfil", "Filen '%1' findes ikke."), {fil});
    }
    if (!fs::is_regular_file(st)) {
        return Udfyld(Tr("Takstfil", "Filen '%1' er ikke en almindelig fil."), {fil});
    }
    const auto size = fs::file_size(fil, ec);
    if (ec) {
        return Udfyld(Tr("Takstfil", "Filen '%1' kunne ikke læses."), {fil});
    }
    // The size is tested before the content is read, so an oversized file never gets into memory.
    if (size > kTakstfilMaksBytes) {
        return Udfyld(Tr("Takstfil", "Filen '%1' er for stor til at være en takstfil."), {fil});
    }
    std::ifstream in(fil, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // A stream that could not be opened has its fail bit set without end-of-file, and that is
    // caught here rather than being reported as an empty file.
    if (!in.good() && !in.eof()) {
        return Udfyld(Tr("Takstfil", "Filen '%1' kunne ikke læses."), {fil});
    }
    // Past this point there is at least one byte, which bytes.back() below relies on.
    if (bytes.empty()) {
        return Udfyld(Tr("Takstfil", "Filen '%1' er tom."), {fil});
    }
    if (LaengsteLinje(bytes) > kTakstfilMaksLinje) {
        return Udfyld(Tr("Takstfil", "Filen '%1' har en linje på over %2 tegn og er ikke en takstfil."),
                      {fil, std::to_string(kTakstfilMaksLinje)});
    }
    // UTF-8 is tried before the Windows-1252 check because valid UTF-8 may contain bytes that code
    // page leaves undefined: "Á" is 0xC3 0x81. A file that already has the mark skips both tests.
    const bool bom = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    if (!bom && ErUtf8(bytes)) {
        bytes.insert(0, "\xEF\xBB\xBF");
    } else if (!bom && ErIkkeCp1252(bytes)) {
        return Udfyld(Tr("Takstfil", "Filen '%1' er ikke en tekstfil i tegnsættet Windows-1252."), {fil});
    }
    if (bytes.back() != '\n' && bytes.back() != '\r' && !SidsteLinjeHel(bytes)) {
        return Udfyld(Tr("Takstfil", "Filen '%1' er ufuldstændig: den sidste linje er afbrudt."), {fil});
    }
    return IniFile::Parse(bytes);
}

// What of the file may be written: the schemes with a usable name, and the stamp.
struct Udvalg {
    // Points into the parsed IniFile, which must outlive this selection and stay unchanged.
    std::vector<const IniFile::Section*> ordninger;
    std::optional<std::string> stempel;
    int sprunget = 0;
};

// A rate, a call charge, a discount rate or the kind below zero: no published scheme pays the caller.
bool HarNegativTakst(const IniFile::Section& s) {
    for (const IniFile::Value& v : s.values) {
        // The name is matched at either end without regard to ASCII case: "Takst1" by its start,
        // "Opkaldstakst" by its end. The length test keeps the subtraction from wrapping for names
        // shorter than five characters.
        const std::string navn = UpperAscii(v.name);
        const bool takst = navn.rfind("TAKST", 0) == 0 ||
                           (navn.size() >= 5 && navn.compare(navn.size() - 5, 5, "TAKST") == 0);
        // Only a leading minus counts, so " -0,50" is caught after trimming while an empty text
        // passes.
        if (takst && Trim(v.text).rfind('-', 0) == 0) {
            return true;
        }
    }
    return false;
}

// Sorts each section into taken or left out without writing anything. In "Start" each foreign
// value counts as one skipped item; elsewhere a rejected section counts as one, however many
// values it has.
Udvalg Udvaelg(const IniFile& ini) {
    Udvalg u;
    for (const IniFile::Section& s : ini.Sections()) {
        if (SameText(s.name, kStart)) {
            for (const IniFile::Value& v : s.values) {
                if (SameText(v.name, kStempel)) {
                    u.stempel = v.text;
                } else {
                    ++u.sprunget;
                }
            }
        } else if (s.name.size() > kTaksterRod.size() &&
                   SameText(s.name.substr(0, kTaksterRod.size()), kTaksterRod) &&
                   GyldigtOrdningsnavn(s.name.substr(kTaksterRod.size())) && !s.values.empty() &&
                   !HarNegativTakst(s)) {
            // A scheme without values would be counted as loaded yet never be stored.
            u.ordninger.push_back(&s);
        } else {
            ++u.sprunget;
        }
    }
    return u;
}

} // namespace

bool GyldigtOrdningsnavn(const std::string& navn) {
    // The name becomes a single key level below the schemes' root, and a backslash would open a
    // further level.
    if (Trim(navn).empty() || navn.find('\\') != std::string::npos || navn.find("..") != std::string::npos) {
        return false;
    }
    for (const char c : navn) {
        // The cast keeps letters beyond ASCII, such as "ø", from counting as negative and being
        // refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

std::string IndlaesningsfejlTekst(const std::string& takstFil) {
    return Udfyld(Tr("Takstfil", "Der skete en fejl under indlæsningen af taksterne. Kontrollér, at '%1' er "
                                 "placeret i mappen, hvor du har installeret Kaldometer."),
                  {takstFil});
}

std::string TakstfilStempel(const std::string& takstFil) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error code is tested last because both calls before it may set it. A missing or
    // oversized file thus gives an empty stamp, which never sorts after another.
    if (!fs::is_regular_file(takstFil, ec) || fs::file_size(takstFil, ec) > kTakstfilMaksBytes || ec) {
        return {};
    }
    std::ifstream in(takstFil, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return IniFile::Parse(bytes).ReadString(kStart, kStempel, "");
}

TakstfilResultat ImporterTakstfil(SettingsStore& store, const std::string& takstFil, bool erstat) {
    TakstfilResultat r;
    // Must live until the function returns, since the selection below holds pointers into it.
    const auto laest = LaesTakstfil(takstFil);
    if (const auto* fejl = std::get_if<std::string>(&laest)) {
        return TakstfilResultat{false, *fejl, 0, 0};
    }
    const Udvalg u = Udvaelg(std::get<IniFile>(laest));
    r.sprunget = u.sprunget;
    if (u.ordninger.empty()) {
        return TakstfilResultat{
            false, Udfyld(Tr("Takstfil", "Filen '%1' indeholder ingen takstordninger."), {takstFil}),
            u.sprunget, 0};
    }
    if (u.ordninger.size() > kTakstfilMaksOrdninger) {
        return TakstfilResultat{false,
                                Udfyld(Tr("Takstfil", "Filen '%1' indeholder flere end %2 takstordninger."),
                                       {takstFil, std::to_string(kTakstfilMaksOrdninger)}),
                                u.sprunget, 0};
    }
    // Every refusal of the file itself lies above this line, so a rejected file leaves the
    // existing schemes untouched even when erstat is set.
    RegistryBatch batch(store.registry());
    // Schemes left behind by a failed erase would stay offered as if the file still held them.
    if (erstat && store.SectionExists("Takster") && !store.EraseSection("Takster")) {
        r.ok = false;
        r.fejl = Tr("Takstfil",
                    "Sektionen 'Takster' kunne ikke slettes i indstillingerne. Indlæsningen er afbrudt.");
        return r;
    }
    // Records the first failure in r and tells the caller to stop; the message names the value and
    // its section.
    auto skriv = [&](const std::string& section, const std::string& name, const std::string& text) {
        if (store.WriteString(section, name, text)) {
            return true;
        }
        r.ok = false;
        r.fejl = Udfyld(Tr("Takstfil", "Værdien '%1' i sektionen '%2' kunne ikke skrives i indstillingerne. "
                                       "Indlæsningen er afbrudt."),
                        {name, section});
        return false;
    };
    for (const IniFile::Section* s : u.ordninger) {
        for (const IniFile::Value& v : s->values) {
            if (!skriv(s->name, v.name, v.text)) {
                return r;
            }
        }
        // Counted only once all the scheme's values have been written.
        ++r.ordninger;
    }
    if (u.stempel) {
        // Written after the schemes, so a failure among them never reaches the stamp. The result
        // can be ignored because the lambda has already put any failure into r. A file without a
        // stamp leaves the stored one as it is.
        skriv(kStart, kStempel, *u.stempel);
    }
    // Afslut comes first in the condition so that the batch is ended even when the stamp failed;
    // the r.ok test then keeps the earlier, more precise message.
    if (!batch.Afslut() && r.ok) {
        // Nothing of the batch stayed.
        r.ok = false;
        r.fejl =
            Udfyld(Tr("Takstfil", "Taksterne fra '%1' kunne ikke gemmes i indstillingerne."), {takstFil});
        r.ordninger = 0;
    }
    return r;
}

std::optional<TakstfilResultat> IndlaesStandardOrdninger(SettingsStore& store, const std::string& takstFil,
                                                         Dialogs& dialogs) {
    std::error_code ec;
    if (!std::filesystem::exists(takstFil, ec)) {
        dialogs.Message(IndlaesningsfejlTekst(takstFil), Tr("Takstfil", "Fejl under indlæsning"),
                        DlgButtons::Ok, DlgIcon::Error);
        return std::nullopt;
    }
    if (dialogs.Message(Tr("Takstfil",
                           "Kaldometer vil nu indlæse standardordningerne fra filen takster.km2. Hvis "
                           "du har ændret i standardordningerne, vil disse ændringer blive overskrevet."),
                        Tr("Takstfil", "Indlæs standardordninger"), DlgButtons::OkCancel,
                        DlgIcon::Information) != DlgAnswer::Ok) {
        // Nothing was attempted, as opposed to a failed import, which returns a result with ok
        // false.
        return std::nullopt;
    }
    TakstfilResultat r = ImporterTakstfil(store, takstFil, true);
    if (!r.ok) {
        dialogs.Message(r.fejl, Tr("Takstfil", "Fejl under indlæsning"), DlgButtons::Ok, DlgIcon::Error);
        return r;
    }
    dialogs.Message(Tr("Takstfil", "Standardordningerne er indlæst"), kProgramnavn, DlgButtons::Ok,
                    DlgIcon::Information);
    return r;
}

bool KontrollerTakstfil(SettingsStore& store, const std::string& takstFil, Dialogs& dialogs) {
    const std::string f = TakstfilStempel(takstFil);
    // A missing file has an empty stamp and ends here, without a message.
    if (!SortererEfter(f, StartText(store, kStempel))) {
        return false;
    }
    // A file stamped 2024-05-02 that the user has already been asked about stays quiet, even if
    // the last one loaded is from 2024-04-01.
    if (!SortererEfter(f, StartText(store, "TakstfilSidstSpurgt"))) {
        return false;
    }
    bool indlaest = false;
    if (dialogs.Message(Tr("Takstfil", "Kaldometer har fundet en nyere takstfil end den sidst indlæste. "
                                       "Ønsker du at indlæse den nu?"),
                        Tr("Takstfil", "Ny takstfil"), DlgButtons::YesNo, DlgIcon::Question,
                        DlgAnswer::Yes) == DlgAnswer::Yes) {
        // Merges: schemes the file does not mention stay, and those it does are overwritten value
        // by value.
        const TakstfilResultat r = ImporterTakstfil(store, takstFil, false);
        if (!r.ok) {
            dialogs.Message(r.fejl, Tr("Takstfil", "Fejl under indlæsning"), DlgButtons::Ok, DlgIcon::Error);
        }
        indlaest = r.ok;
    }
    // Stored whatever the answer, and after a failed import too, so the question comes back only
    // for a later stamp.
    store.WriteString(kStart, "TakstfilSidstSpurgt", f);
    return indlaest;
}

Udfald SkrivTakstfil(SettingsStore& store, TakstLager& lager, DurableFiles& files,
                     const TTakstOrdning& ordning, const std::string& navn, const std::string& fil) {
    // Checked before anything is stored, since the name goes straight into a section name.
    if (!GyldigtOrdningsnavn(navn)) {
        return Udfald::Fejlet(
            Udfyld(Tr("Takstfil", "Navnet '%1' kan ikke bruges til en takstordning."), {navn}));
    }
    const std::string section = kTaksterRod + navn;
    // Read once, so that the scheme's date and the file's stamp come from the same day.
    const TDateTime idag = store.clock().Today();
    {
        // One durable step: a cut never leaves some of the scheme's new values beside its old ones.
        RegistryBatch batch(store.registry());
        store.Gem(section, noegler::takst::Dato, DateToStr(idag));
        lager.GemTakstOrdning(section, ordning);
        // On failure the function leaves before the file is touched. The block also ends the
        // batch's lifetime before the schemes are read back below.
        if (!batch.Afslut()) {
            return Udfald::Fejlet(
                Udfyld(Tr("Takstfil", "Takstordningen '%1' kunne ikke gemmes i indstillingerne."), {navn}));
        }
    }

    // A stamp that sorts after the one last loaded, so that the file is offered where it is installed.
    std::string stempel = FormatDateTime("yyyy-mm-dd", idag, Regional::Danish());
    const std::string forrige = StartText(store, kStempel);
    if (!SortererEfter(stempel, forrige)) {
        stempel = forrige;
    }
    IniFile ini;
    ini.Write(kStart, kStempel, stempel);
    for (const std::string& n : lager.HentStandardOrdninger()) {
        const std::string s = kTaksterRod + n;
        ini.AddSection(s);
        for (const std::string& v : store.ReadSection(s)) {
            // A value that yields no text is left out of the file.
            if (const auto text = store.registry().ReadString(store.KeyPath(s), v)) {
                ini.Write(s, v, *text);
            }
        }
    }
    (void)files.CreateFolders(std::filesystem::path(fil).parent_path().string());
    // If this fails, the scheme stored above remains in the settings; only the file is reported as
    // not written.
    return ErstatMedBackup(files, ini.Serialize(), fil);
}

} // namespace km
