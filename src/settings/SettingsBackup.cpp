/*
 * Copies settings to and from an initialization file, at program end and at start-up. The export
 * collects the values in an IniFile, saves it under a temporary name beside the target and lets
 * ErstatMedBackup swap it in, so a failed save leaves the earlier backup alone. The import writes
 * the file's values back inside one registry batch. An Udfald that tests true means success, and a
 * default one is a success.
 */
#include "settings/SettingsBackup.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "common/Text.h"
#include "settings/IniFile.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

// The binary dates; an import never writes a binary value, so they are not copied at all.
bool IsBinaryDateName(const std::string& name) {
    return SameText(name, "StartDato") || SameText(name, "SlutDato") || SameText(name, "Dato");
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Nothing means the file could not be opened, which differs from an empty file. Binary mode keeps
// the bytes as they are, so two files can be compared exactly.
std::optional<std::string> Contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Only the last extension is replaced: "a.b.ini" gives "a.b.bak". A name already ending in ".bak"
// comes back unchanged.
std::string BackupFileName(const std::string& file) {
    std::filesystem::path p(file);
    p.replace_extension(".bak");
    return p.string();
}

Udfald ErstatMedBackup(const std::string& fresh, const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string bak = BackupFileName(file);
    // With equal names the removal below would delete the very file it should keep, so that case
    // goes straight to the last rename.
    if (bak != file && fs::exists(file, ec)) {
        fs::remove(bak, ec);
        // This call sets ec anew, so a failed removal of an old ".bak", or there being none, does
        // not count by itself. Only the rename decides.
        fs::rename(file, bak, ec);
        if (ec) {
            fs::remove(fresh, ec);
            return Udfald::Fejlet("Den forrige sikkerhedskopi " + Quoted(file) + " kunne ikke omdøbes til " +
                                  Quoted(bak) + ".");
        }
    }
    fs::rename(fresh, file, ec);
    if (ec) {
        fs::remove(fresh, ec);
        return Udfald::Fejlet("Filen " + Quoted(file) + " kunne ikke skrives.");
    }
    return {};
}

Udfald EksporterIndstillinger(SettingsStore& store, const std::string& file) {
    std::error_code ec;
    // Checked before anything is written: ErstatMedBackup would otherwise see an existing path and
    // rename the whole directory to ".bak".
    if (std::filesystem::is_directory(file, ec)) {
        return Udfald::Fejlet("Filen " + Quoted(file) + " kunne ikke skrives.");
    }
    IniFile ini;
    Udfald result;
    for (const std::string& section : store.ReadSections()) {
        for (const std::string& name : store.ReadSection(section)) {
            if (IsBinaryDateName(name)) {
                continue;
            }
            const auto text = store.registry().ReadString(store.KeyPath(section), name);
            if (!text) {
                // The error is remembered, not returned, so that the values gathered so far still
                // reach the file. This break leaves only the inner loop; the test after it leaves
                // the outer one.
                result = Udfald::Fejlet("Værdien " + Quoted(name) + " i sektionen " + Quoted(section) +
                                        " kan ikke læses som tekst. Sikkerhedskopien er ufuldstændig.");
                break;
            }
            ini.Write(section, name, *text);
        }
        if (!result) {
            break;
        }
    }
    // The suffix goes after the full name, as in "a.ini.ny", which keeps the new file in the
    // target's directory and makes the swap a plain rename.
    const std::string fresh = file + ".ny";
    if (!ini.Save(fresh)) {
        return Udfald::Fejlet("Filen " + Quoted(file) + " kunne ikke skrives.");
    }
    // A backup that says what the last one says changes nothing, so the ".bak" keeps the copy before it.
    const std::optional<std::string> old = Contents(file);
    // An unreadable old file never counts as equal. The result returned here may still be the
    // error from an incomplete copy.
    if (old && old == Contents(fresh)) {
        std::filesystem::remove(fresh, ec);
        return result;
    }
    const Udfald placed = ErstatMedBackup(fresh, file);
    // A backup that could not be put in place outranks a value that could not be read.
    return placed ? result : placed;
}

Udfald ImporterIndstillinger(SettingsStore& store, const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return {};
    }
    const auto ini = IniFile::Load(file);
    if (!ini) {
        return Udfald::Fejlet("Filen " + Quoted(file) + " kunne ikke læses.");
    }
    // An early return below lets the destructor end the batch, so the values written before the
    // failure are still handed over.
    RegistryBatch batch(store.registry());
    for (const IniFile::Section& section : ini->Sections()) {
        // A section without a key name would name the settings root itself, which holds the user records.
        if (SplitKeyPath(section.name).empty()) {
            continue;
        }
        for (const IniFile::Value& value : section.values) {
            if (!store.WriteString(section.name, value.name, value.text)) {
                return Udfald::Fejlet("Værdien " + Quoted(value.name) + " i sektionen " +
                                      Quoted(section.name) +
                                      " kunne ikke skrives i indstillingerne. Indlæsningen er afbrudt.");
            }
        }
    }
    // The single writes may all have succeeded and still be lost when the batch ends, so success
    // is known only here.
    if (!batch.Afslut()) {
        return Udfald::Fejlet("Indstillingerne fra " + Quoted(file) + " kunne ikke gemmes.");
    }
    return {};
}

Udfald SikkerhedskopierVedAfslutning(SettingsStore& store, const StartDefaults& defaults) {
    if (!defaults.ReadBool(store, "BUReg")) {
        return {};
    }
    return EksporterIndstillinger(store, defaults.ReadString(store, "BURegFil"));
}

// The order matters: the import may bring a "Version" of its own under "Start", and the write
// after it replaces that with this program's.
Udfald GendanVedStart(SettingsStore& store, const StartDefaults& defaults) {
    if (!defaults.ReadBool(store, "GendanReg")) {
        return {};
    }
    Udfald result = ImporterIndstillinger(store, defaults.ReadString(store, "BURegFil"));
    // Written also after a failed import: the version of a half-read backup must not start the first run.
    if (!store.WriteString("Start", "Version", kProgramVersion)) {
        // A failed import keeps its own message; the version error is reported only when nothing
        // went wrong before it.
        if (result) {
            result = Udfald::Fejlet("Værdien 'Version' i sektionen 'Start' kunne ikke skrives.");
        }
    }
    return result;
}

} // namespace km
