#pragma once

#include <string>

#include "settings/SecretStore.h"
#include "settings/SettingsStore.h"

namespace km {

// The dial-up credentials of one connection. In the connection's section: "Brugernavn", "GemKode" and
// "USER_" + escaped trimmed user name, which stays empty: the password itself lives in the secret store
// under the connection name and that value's name without "USER_", folded to upper case.
struct Adgangsoplysninger {
    std::string Brugernavn;
    std::string Adgangskode;
    bool GemKode = false;
};

// For the status line when the secret store could not be reached.
inline constexpr const char* kKodeIkkeGemtTekst =
    "Adgangskoden kunne ikke gemmes i nøgleringen og huskes kun, indtil Kaldometer lukkes.";
inline constexpr const char* kKodeIkkeHentetTekst =
    "Den gemte adgangskode kunne ikke hentes fra nøgleringen.";

struct LaesteAdgangsoplysninger {
    Adgangsoplysninger oplysninger;
    bool lagerUtilgaengeligt = false; // a saved password could not be read (kKodeIkkeHentetTekst)
};

struct GemteAdgangsoplysninger {
    bool skrevet = false;             // the section's values were written
    bool kodeKunDenneKoersel = false; // the password is only kept for this run (kKodeIkkeGemtTekst)
};

// "USER_" + NavnTilNoegle(trimmed user name).
std::string KodeVaerdiNavn(const std::string& brugernavn);

// Reads the connection's credentials; the password only when "GemKode" is on. A digit-scrambled
// password of an older installation found in the section is moved into the secret store first.
LaesteAdgangsoplysninger LaesAdgangsoplysninger(SettingsStore& store, SecretStore& secrets,
                                                const std::string& forbindelsesnavn);
// Writes user name and "GemKode"; the password goes to the secret store when it is to be saved and is
// deleted from there when not.
GemteAdgangsoplysninger GemAdgangsoplysninger(SettingsStore& store, SecretStore& secrets,
                                              const std::string& forbindelsesnavn,
                                              const Adgangsoplysninger& data);

// Moves every scrambled password in the connection's section into the secret store and empties each
// value that was moved; a value stays while the secret store cannot be reached. Returns how many stay.
int FlytGamleKoder(SettingsStore& store, SecretStore& secrets, const std::string& forbindelsesnavn);
// The same over every connection section (after a restore of an old backup).
int FlytAlleGamleKoder(SettingsStore& store, SecretStore& secrets);
// Deletes from the secret store the passwords of every user the connection's section names; call it
// before the section is erased.
void GlemAdgangskoder(const SettingsStore& store, SecretStore& secrets, const std::string& forbindelsesnavn);

} // namespace km
