/*
 * Keeps a connection's user name and choices in the settings but its password in the secret store,
 * and moves old scrambled passwords from the one to the other. Each secret is found through the
 * name of a settings value, the old-password prefix plus the user name in key form, so the value
 * stays behind with empty text after its password has left. Reading a connection moves its old
 * passwords on the way, while saving writes the settings first and then stores or deletes the
 * secret. The ini copies on disk are emptied separately.
 */
#include "settings/Adgangsoplysninger.h"

#include <optional>

#include "common/Faelles.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/IniFile.h"
#include "settings/Krypt.h"
#include "settings/Noegler.h"
#include "settings/SettingsBackup.h"

namespace km {

std::string KodeIkkeGemtTekst() {
    return Tr(
        "Adgangsoplysninger",
        "Nøgleringen svarede ikke i tide, da adgangskoden skulle gemmes. Kaldometer husker den, indtil "
        "programmet lukkes, og nøgleringen kan have gemt den alligevel: er feltet tomt ved næste start, "
        "så skriv den igen.");
}

std::string KodeIkkeHentetTekst() {
    return Tr("Adgangsoplysninger", "Den gemte adgangskode kunne ikke hentes fra nøgleringen.");
}

std::string GammelKodeIkkeFlyttetTekst() {
    return Tr(
        "Adgangsoplysninger",
        "Den gamle adgangskode fra sikkerhedskopien kunne ikke flyttes til nøgleringen i tide. Kaldometer "
        "husker den, indtil programmet lukkes, og nøgleringen kan have gemt den alligevel. Den er fjernet "
        "fra indstillingerne og sikkerhedskopierne; er feltet tomt ved næste start, så skriv den igen.");
}

namespace {

constexpr std::string_view kKodePrefix = noegler::forbindelse::GammelKode.navn;

// The prefix alone also counts: it is the value name that belongs to an empty user name.
bool ErKodeVaerdi(const std::string& navn) {
    return navn.size() >= kKodePrefix.size() && SameText(navn.substr(0, kKodePrefix.size()), kKodePrefix);
}

// A secret is named after the hive value it replaces, compared as the hive compares names (without
// regard to case), so the value name alone finds its secret again.
std::string BrugerAfVaerdiNavn(const std::string& navn) {
    // navn must have passed ErKodeVaerdi or come from KodeVaerdiNavn; substr throws when the name
    // is shorter than the prefix.
    return FoldCase(navn.substr(kKodePrefix.size()));
}

// Goes by way of the value name instead of folding the user name directly, so that the result
// equals what BrugerAfVaerdiNavn gives for the same name read back from the settings. Otherwise a
// secret saved here would not be found by GlemAdgangskoder.
std::string SecretNavn(const std::string& brugernavn) {
    return BrugerAfVaerdiNavn(KodeVaerdiNavn(brugernavn));
}

// Something must follow "KM_", since FlytAlleGamleKoder takes the rest of the section as the
// connection's name.
bool ErForbindelsesSektion(const std::string& sektion) {
    return sektion.size() > 3 && SameText(sektion.substr(0, 3), "KM_");
}

// True when the file held a scrambled password and still does.
bool FjernGamleKoderFraFil(DurableFiles& files, const std::string& file) {
    std::optional<IniFile> ini = IniFile::Load(files, file);
    if (!ini) {
        return false;
    }
    bool fundet = false;
    for (const std::string& sektion : ini->SectionNames()) {
        if (!ErForbindelsesSektion(sektion)) {
            continue;
        }
        for (const std::string& navn : ini->ValueNames(sektion)) {
            // Values already empty are passed over, so a file that has been through this once is
            // not written again.
            if (ErKodeVaerdi(navn) && !ini->ReadString(sektion, navn, "").empty()) {
                ini->Write(sektion, navn, "");
                fundet = true;
            }
        }
    }
    // Save runs only when something was emptied, and the answer is true only when that save
    // failed.
    return fundet && !ini->Save(files, file);
}

} // namespace

// The user name is trimmed first, so "Ole" typed with a space after it leads to the same value and
// the same secret.
std::string KodeVaerdiNavn(const std::string& brugernavn) {
    return std::string(kKodePrefix) + NavnTilNoegle(Trim(brugernavn));
}

// Handles the old passwords of every user name in the connection's section, not just the current
// one. fundet counts the non-empty values, kunDenneKoersel those the secret store did not answer
// Ok for.
GamleKoder FlytGamleKoder(SettingsStore& store, SecretStore& secrets, const std::string& forbindelsesnavn) {
    const std::string sektion = ForbindelsesNoegle(forbindelsesnavn);
    GamleKoder svar;
    for (const auto& navn : store.ReadSection(sektion)) {
        if (!ErKodeVaerdi(navn)) {
            continue;
        }
        const std::string gammel = store.ReadString(sektion, navn, noegler::forbindelse::GammelKode.standard);
        if (gammel.empty()) {
            continue;
        }
        ++svar.fundet;
        const std::string kode = DekrypterKode(gammel);
        // An old value that decodes to nothing is not stored, as it could replace a good secret
        // with an empty one; it still counts as found and is emptied below.
        if (!kode.empty() &&
            secrets.Store(forbindelsesnavn, BrugerAfVaerdiNavn(navn), kode) != SecretResult::Ok) {
            ++svar.kunDenneKoersel;
        }
        // Left in the settings it would go into every backup while the keyring stays away.
        store.WriteString(sektion, navn, "");
    }
    return svar;
}

GamleKoder FlytAlleGamleKoder(SettingsStore& store, SecretStore& secrets) {
    GamleKoder svar;
    for (const auto& sektion : store.ReadSections()) {
        if (ErForbindelsesSektion(sektion)) {
            // Secrets are filed under the connection's name, not its section, so the key form is
            // turned back here. FlytGamleKoder derives the section from that name again, so the
            // two conversions must undo each other.
            const GamleKoder g = FlytGamleKoder(store, secrets, NoegleTilNavn(sektion.substr(3)));
            svar.fundet += g.fundet;
            svar.kunDenneKoersel += g.kunDenneKoersel;
        }
    }
    return svar;
}

Udfald FjernGamleKoderFraKopier(DurableFiles& files, const std::string& file) {
    std::string fejl;
    if (file.empty()) {
        return {};
    }
    // The backup is handled even when the file itself failed, and each failure adds its own
    // sentence to the text.
    for (const std::string& fil : {file, BackupFileName(file)}) {
        if (FjernGamleKoderFraFil(files, fil)) {
            fejl +=
                (fejl.empty() ? "" : " ") +
                Udfyld(Tr("Adgangsoplysninger", "Den gamle adgangskode kunne ikke fjernes fra '%1'."), {fil});
        }
    }
    return fejl.empty() ? Udfald() : Udfald::Fejlet(fejl);
}

LaesteAdgangsoplysninger LaesAdgangsoplysninger(SettingsStore& store, SecretStore& secrets,
                                                const std::string& forbindelsesnavn) {
    const std::string sektion = ForbindelsesNoegle(forbindelsesnavn);
    LaesteAdgangsoplysninger svar;
    auto& o = svar.oplysninger;
    o.Brugernavn = store.Laes(sektion, noegler::forbindelse::Brugernavn);
    o.GemKode = store.Laes(sektion, noegler::forbindelse::GemKode);
    // Without a saved password only the user name is returned: neither the old value nor the
    // secret store is touched.
    if (!o.GemKode) {
        return svar;
    }
    const std::string bruger = SecretNavn(o.Brugernavn);
    // Read before FlytGamleKoder runs, because that empties the value; read afterwards, the
    // password for this run would be lost when the store did not take it.
    const std::string gammel =
        store.ReadString(sektion, KodeVaerdiNavn(o.Brugernavn), noegler::forbindelse::GammelKode.standard);
    if (!gammel.empty()) {
        // Whether or not it could be moved, this run dials with it.
        svar.gamle = FlytGamleKoder(store, secrets, forbindelsesnavn);
        o.Adgangskode = DekrypterKode(gammel);
        return svar;
    }
    const SecretResult r = secrets.Read(forbindelsesnavn, bruger, o.Adgangskode);
    // Whatever a failed read left in the field is dropped, so a password from the store is used
    // only after Ok.
    if (r != SecretResult::Ok) {
        o.Adgangskode.clear();
    }
    // Only Unavailable sets the flag, so the caller can tell a store that did not answer from
    // other results without a password.
    svar.lagerUtilgaengeligt = r == SecretResult::Unavailable;
    return svar;
}

GemteAdgangsoplysninger GemAdgangsoplysninger(SettingsStore& store, SecretStore& secrets,
                                              const std::string& forbindelsesnavn,
                                              const Adgangsoplysninger& data) {
    const std::string sektion = ForbindelsesNoegle(forbindelsesnavn);
    const std::string bruger = SecretNavn(data.Brugernavn);
    GemteAdgangsoplysninger svar;
    bool ok = store.Gem(sektion, noegler::forbindelse::Brugernavn, data.Brugernavn);
    // The hive keeps the value's name only; the password never goes there, in any form.
    ok = store.WriteString(sektion, KodeVaerdiNavn(data.Brugernavn), "") && ok;
    // The write stands to the left of "&& ok" so that it runs even when an earlier one failed; the
    // other way round it would be skipped.
    ok = store.Gem(sektion, noegler::forbindelse::GemKode, data.GemKode) && ok;
    if (data.GemKode) {
        svar.kodeKunDenneKoersel =
            secrets.Store(forbindelsesnavn, bruger, data.Adgangskode) != SecretResult::Ok;
    } else {
        secrets.Delete(forbindelsesnavn, bruger);
    }
    // Covers the settings only; trouble with storing the secret shows in kodeKunDenneKoersel.
    svar.skrevet = ok;
    return svar;
}

// The value names in the section are the only list of user names with a secret, so this must run
// before the section is deleted or renamed. The settings themselves are left as they are.
void GlemAdgangskoder(const SettingsStore& store, SecretStore& secrets, const std::string& forbindelsesnavn) {
    for (const auto& navn : store.ReadSection(ForbindelsesNoegle(forbindelsesnavn))) {
        if (ErKodeVaerdi(navn)) {
            secrets.Delete(forbindelsesnavn, BrugerAfVaerdiNavn(navn));
        }
    }
}

} // namespace km
