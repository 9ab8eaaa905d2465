/*
 * Copies the settings to an initialization file and back, so that they can be restored at a later
 * start. Export gathers the text values through SettingsStore into an IniFile, serializes it and
 * hands the bytes to ErstatMedBackup, which keeps the previous file as ".bak" before replacing it.
 * Import parses the file first, compares its program slots with the settings still in place, asks
 * the caller's callback about those that would newly start something, and only then writes, inside
 * one RegistryBatch. The two entry points at the end run these steps when the flags BUReg and
 * GendanReg are set, both on the file named by BURegFil.
 */
#include "settings/SettingsBackup.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/IniFile.h"
#include "settings/Noegler.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

// The binary dates; an import never writes a binary value, so they are not copied at all.
bool IsBinaryDateName(const std::string& name) {
    return SameText(name, "StartDato") || SameText(name, "SlutDato") || SameText(name, "Dato");
}

// The file's bytes, when it is a regular file the port can read; an unreadable old backup is replaced.
std::optional<std::string> Contents(DurableFiles& files, const std::string& file) {
    std::error_code ec;
    const std::unique_ptr<OpenFile> in = files.OpenForReading(file, ec);
    std::uint64_t size = 0;
    // The size is checked before the buffer is allocated, so a huge file costs no memory.
    if (!in || in->Size(size) || size > kIniMaksBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t got = 0;
    if (in->ReadAt(0, bytes, got)) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()), got);
}

constexpr int kProgramSlots = 6;
// The values of a program slot, each followed by its number.
constexpr const char* kSlotVaerdier[] = {
    noegler::forbindelse::ProgramSti.navn, noegler::forbindelse::ProgramStart.navn,
    noegler::forbindelse::ProgramParameter.navn, noegler::forbindelse::ProgramValgt.navn};

bool ErForbindelse(const std::string& section) {
    // A bare "KM_" does not count: at least one character must follow the prefix.
    return section.size() > 3 && SameText(section.substr(0, 3), "KM_");
}

// Section and slot tell ErUdeladt which values to hold back; tekst is the command shown in the
// question.
struct NytProgram {
    std::string section;
    int slot;
    std::string tekst;
};

// The slots of the file's connection sections that would start a program at every connection other than
// the one the settings hold now.
std::vector<NytProgram> NyeProgrammer(const SettingsStore& store, const IniFile& ini) {
    std::vector<NytProgram> nye;
    for (const IniFile::Section& section : ini.Sections()) {
        if (!ErForbindelse(section.name)) {
            continue;
        }
        for (int n = 1; n <= kProgramSlots; ++n) {
            bool aendret = false;
            std::array<std::string, 4> efter;
            for (std::size_t v = 0; v < efter.size(); ++v) {
                const std::string navn = kSlotVaerdier[v] + std::to_string(n);
                const std::string nu = store.ReadString(section.name, navn, "");
                const std::optional<std::string> ny = ini.Read(section.name, navn);
                // The slot is judged as it would stand after the import, with a value absent from
                // the file keeping its present text. If the settings hold Sti1 with a path and
                // chk1 "0", a file with nothing but chk1=1 still counts as a new program.
                efter[v] = ny ? *ny : nu;
                aendret = aendret || efter[v] != nu;
            }
            std::int32_t chk = 0;
            // The indexes follow the order of kSlotVaerdier: 0 is the path, 2 the parameters, 3
            // the check mark. A mark that is no integer, or a blank path, starts nothing and needs
            // no question.
            const bool starter = HeltalAfTekst(efter[3], chk) && chk != 0 && !Trim(efter[0]).empty();
            if (aendret && starter) {
                nye.push_back({section.name, n, efter[0] + (efter[2].empty() ? "" : " " + efter[2])});
            }
        }
    }
    return nye;
}

// For slot 2 this matches Sti2, Start2, Parameter2 and chk2. They are held back together, so a
// refused slot does not end up mixing old and new values.
bool ErUdeladt(const std::vector<NytProgram>& udeladte, const std::string& section, const std::string& navn) {
    for (const NytProgram& p : udeladte) {
        if (!SameText(p.section, section)) {
            continue;
        }
        for (const char* v : kSlotVaerdier) {
            if (SameText(navn, v + std::to_string(p.slot))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

GodkendProgrammer SpoergOmProgrammer(Dialogs& dialogs, const std::string& file) {
    // The dialogs are captured by reference and must outlive the returned function; the file name
    // is copied. Any answer but Yes counts as a refusal.
    return [&dialogs, file](const std::vector<std::string>& programmer) {
        std::string liste;
        for (const std::string& p : programmer) {
            liste += "\n" + p;
        }
        const std::string tekst =
            Udfyld(Tr("SettingsBackup", "Filen '%1' sætter programmer, der startes ved hver "
                                        "forbindelse:\n%2\n\nSkal programmerne bruges?"),
                   {file, liste});
        return dialogs.Message(tekst, kProgramnavn, DlgButtons::YesNo, DlgIcon::Warning, DlgAnswer::No) ==
               DlgAnswer::Yes;
    };
}

std::string BackupFileName(const std::string& file) {
    // "km.ini" gives "km.bak". A file already ending in ".bak" gives its own name, which
    // ErstatMedBackup has to allow for.
    std::filesystem::path p(file);
    p.replace_extension(".bak");
    return p.string();
}

Udfald ErstatMedBackup(DurableFiles& files, const std::string& bytes, const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string bak = BackupFileName(file);
    // The link itself is examined, not its target, so a dangling link also counts as existing.
    const fs::file_status st = fs::symlink_status(file, ec);
    if (fs::exists(st) && !fs::is_regular_file(st) && !fs::is_symlink(st)) {
        return Udfald::Fejlet(Udfyld(
            Tr("SettingsBackup", "Filen '%1' er ikke en almindelig fil og er ikke overskrevet."), {file}));
    }
    if (bak != file && fs::exists(st)) {
        // The copy comes before the replacement: when it fails, the function returns with the
        // current file untouched.
        if (files.ReplaceWithCopy(file, bak)) {
            return Udfald::Fejlet(
                Udfyld(Tr("SettingsBackup", "Den forrige sikkerhedskopi '%1' kunne ikke kopieres til '%2'."),
                       {file, bak}));
        }
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (files.ReplaceAtomically(file, std::span<const std::uint8_t>(data, bytes.size()))) {
        return Udfald::Fejlet(Udfyld(Tr("SettingsBackup", "Filen '%1' kunne ikke skrives."), {file}));
    }
    return {};
}

Udfald EksporterIndstillinger(SettingsStore& store, DurableFiles& files, const std::string& file) {
    std::error_code ec;
    // This follows links, so a link to a folder is refused here, whereas ErstatMedBackup lets
    // links through.
    if (std::filesystem::is_directory(file, ec)) {
        return Udfald::Fejlet(Udfyld(Tr("SettingsBackup", "Filen '%1' kunne ikke skrives."), {file}));
    }
    IniFile ini;
    Udfald result;
    for (const std::string& section : store.ReadSections()) {
        for (const std::string& name : store.ReadSection(section)) {
            if (IsBinaryDateName(name)) {
                // ReadString gives nothing for a binary value, so without this skip the first such
                // date would end the export as incomplete.
                continue;
            }
            const auto text = store.registry().ReadString(store.KeyPath(section), name);
            if (!text) {
                result = Udfald::Fejlet(
                    Udfyld(Tr("SettingsBackup", "Værdien '%1' i sektionen '%2' kan ikke læses "
                                                "som tekst. Sikkerhedskopien er ufuldstændig."),
                           {name, section}));
                // Leaves only the inner loop; the test of result below ends the outer one. What
                // was gathered so far is still written, and the failure is returned afterwards.
                break;
            }
            ini.Write(section, name, *text);
        }
        if (!result) {
            break;
        }
    }
    const std::string fresh = ini.Serialize();
    // A backup that says what the last one says changes nothing, so the ".bak" keeps the copy before it.
    if (Contents(files, file) == fresh) {
        return result;
    }
    const Udfald placed = ErstatMedBackup(files, fresh, file);
    // A failure to place the file outranks an incomplete export, since then no new backup exists
    // at all.
    return placed ? result : placed;
}

Udfald ImporterIndstillinger(SettingsStore& store, DurableFiles& files, const std::string& file,
                             const GodkendProgrammer& godkend) {
    std::error_code ec;
    // No file means nothing to import, which is a success. A dangling link passes this test and is
    // left for Laes to report.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        return {};
    }
    const Resultat<IniFile> ini = IniFile::Laes(files, file);
    if (!ini.Ok()) {
        return ini.SomUdfald();
    }
    // Must run before the first write, because it compares the file with the settings as they are
    // now.
    std::vector<NytProgram> udeladte = NyeProgrammer(store, *ini);
    if (!udeladte.empty()) {
        std::vector<std::string> linjer;
        for (const NytProgram& p : udeladte) {
            linjer.push_back(p.section + ": " + p.tekst);
        }
        // Without a callback the new programs are left out, as after a refusal; the other values
        // are still imported.
        if (godkend && godkend(linjer)) {
            udeladte.clear();
        }
    }
    RegistryBatch batch(store.registry());
    for (const IniFile::Section& section : ini->Sections()) {
        // A section without a key name would name the settings root itself, which holds the user records.
        if (SplitKeyPath(section.name).empty()) {
            continue;
        }
        for (const IniFile::Value& value : section.values) {
            if (ErUdeladt(udeladte, section.name, value.name)) {
                continue;
            }
            if (!store.WriteString(section.name, value.name, value.text)) {
                // Returning here lets the batch's destructor end the batch; values already written
                // are not rolled back.
                return Udfald::Fejlet(
                    Udfyld(Tr("SettingsBackup", "Værdien '%1' i sektionen '%2' kunne ikke skrives "
                                                "i indstillingerne. Indlæsningen er afbrudt."),
                           {value.name, section.name}));
            }
        }
    }
    // Inside a batch a write may say true before it is durable, so only this answer tells whether
    // the import was kept.
    if (!batch.Afslut()) {
        return Udfald::Fejlet(
            Udfyld(Tr("SettingsBackup", "Indstillingerne fra '%1' kunne ikke gemmes."), {file}));
    }
    return {};
}

Udfald SikkerhedskopierVedAfslutning(SettingsStore& store, DurableFiles& files,
                                     const StartDefaults& defaults) {
    if (!defaults.ReadBool(store, "BUReg")) {
        return {};
    }
    return EksporterIndstillinger(store, files, defaults.ReadString(store, "BURegFil"));
}

Udfald GendanVedStart(SettingsStore& store, DurableFiles& files, const StartDefaults& defaults,
                      const GodkendProgrammer& godkend) {
    if (!defaults.ReadBool(store, "GendanReg")) {
        return {};
    }
    Udfald result = ImporterIndstillinger(store, files, defaults.ReadString(store, "BURegFil"), godkend);
    // Written also after a failed import: the version of a half-read backup must not start the first run.
    if (!store.WriteString("Start", "Version", kProgramVersion)) {
        // An import failure is kept as the result, since it tells the user more than the missing
        // version does.
        if (result) {
            result = Udfald::Fejlet(
                Tr("SettingsBackup", "Værdien 'Version' i sektionen 'Start' kunne ikke skrives."));
        }
    }
    return result;
}

} // namespace km
