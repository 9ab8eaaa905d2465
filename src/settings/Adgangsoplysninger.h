#pragma once

#include <string>

#include "common/DurableFiles.h"
#include "common/Udfald.h"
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

// When the secret store did not answer the store in time. Its job is not taken back, so the store may
// still keep the password: the text says so rather than promising it is gone at the close.
std::string KodeIkkeGemtTekst();
std::string KodeIkkeHentetTekst();
// For the box when an old scrambled password could only be kept in memory.
std::string GammelKodeIkkeFlyttetTekst();

// What a move of old scrambled passwords out of the settings met.
struct GamleKoder {
    int fundet = 0;          // values found, each emptied in the settings
    int kunDenneKoersel = 0; // of them, kept by the secret store for this run only
};

struct LaesteAdgangsoplysninger {
    Adgangsoplysninger oplysninger;
    bool lagerUtilgaengeligt = false; // a saved password could not be read (KodeIkkeHentetTekst)
    GamleKoder gamle;                 // old scrambled passwords moved out of the section
};

struct GemteAdgangsoplysninger {
    bool skrevet = false;             // the section's values were written
    bool kodeKunDenneKoersel = false; // the password is only kept for this run (KodeIkkeGemtTekst)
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

// Hands every scrambled password in the connection's section to the secret store and empties each value,
// also when the system store cannot be reached: secrets must then keep it for this run (as
// FallbackSecretStore does), and it is never written out again.
GamleKoder FlytGamleKoder(SettingsStore& store, SecretStore& secrets, const std::string& forbindelsesnavn);
// The same over every connection section (after a restore of an old backup).
GamleKoder FlytAlleGamleKoder(SettingsStore& store, SecretStore& secrets);
// Empties every scrambled password in the connection sections of the settings backup file and of its
// ".bak" copy, so that neither carries one again. A missing file is left alone; fails with a Danish text
// when a file holding one could not be rewritten.
Udfald FjernGamleKoderFraKopier(DurableFiles& files, const std::string& file);
// Deletes from the secret store the passwords of every user the connection's section names; call it
// before the section is erased.
void GlemAdgangskoder(const SettingsStore& store, SecretStore& secrets, const std::string& forbindelsesnavn);

} // namespace km
