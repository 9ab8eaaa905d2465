/*
 * Asks for a user's name and password through the boxes the caller passes in, and puts the answer
 * into the list. NyBruger and RedigerBruger both go through SpoergBruger, which returns data only
 * once the checks have passed. They change the list only after that and after a successful hash,
 * so a cancel or a failed hash leaves it as it was. Nothing here writes to the settings: the
 * caller has to save the list.
 */
#include "settings/BrugerRedigering.h"

#include "common/Tekst.h"
#include "common/Text.h"

namespace km {

namespace {

void Vis(Dialogs& dialogs, const BrugerBesked& besked) {
    dialogs.Message(besked.tekst, besked.titel, DlgButtons::Ok, DlgIcon::Information);
}

// Holds the password in clear text between the boxes and the hashing. On an edit an empty kode
// means that the old password stays.
struct Indtastet {
    std::string navn;
    std::string kode;
};

// Name, then password and repetition until they pass every check. Nothing when given up.
std::optional<Indtastet> SpoergBruger(const TBrugere& brugere, std::optional<std::size_t> redigeret,
                                      const std::string& titel, const BrugerIndtastning& indtast,
                                      Dialogs& dialogs, const PasswordHasher& hasher) {
    // redigeret is used as an index unchecked; RedigerBruger tests the range before calling.
    const std::string startNavn = redigeret ? brugere[*redigeret].Navn : std::string();
    const auto navn = indtast(titel, Tr("Bruger", "Indtast brugernavn (max. 32 tegn):"), startNavn, false);
    // The length is counted in characters, so 32 times "ø" fits although it takes 64 bytes. A
    // longer name ends the dialogue just as a cancel does.
    if (!navn || Utf8Length(*navn) > kMaksBrugerNavn) {
        return std::nullopt;
    }
    for (;;) {
        const auto kode = indtast(titel, Tr("Bruger", "Indtast adgangskode (max. 16 tegn):"), "", true);
        if (!kode || Utf8Length(*kode) > kMaksKodeord) {
            return std::nullopt;
        }
        // An edit that leaves the password empty keeps the user's own password: nothing to compare.
        const bool beholder = redigeret && kode->empty();
        // Checked before the repetition, so nobody has to repeat a password that is going to be
        // refused. For a new user an empty password is compared as well.
        if (!beholder) {
            if (const auto fejl = KodeIAnvendelse(brugere, redigeret, *kode, hasher)) {
                Vis(dialogs, *fejl);
                continue;
            }
        }
        const auto gentaget = indtast(titel, Tr("Bruger", "Indtast adgangskoden igen:"), "", true);
        if (!gentaget) {
            return std::nullopt;
        }
        if (const auto fejl = KontrollerIndtastning(*navn, *kode, *gentaget)) {
            Vis(dialogs, *fejl);
            continue;
        }
        return Indtastet{*navn, *kode};
    }
}

} // namespace

std::optional<BrugerBesked> KodeIAnvendelse(const TBrugere& brugere, std::optional<std::size_t> redigeret,
                                            const std::string& kode, const PasswordHasher& hasher) {
    for (std::size_t i = 0; i < brugere.size(); ++i) {
        // Skipping the edited user lets that user enter the present password again.
        if (redigeret && *redigeret == i) {
            continue;
        }
        // FindBrugerMedKode identifies a user by password alone, so of two users sharing one only
        // the first in the list would be found.
        if (hasher.Verify(brugere[i].KodeHash, kode)) {
            return BrugerBesked{
                Udfyld(Tr("Bruger",
                          "Koden '%1' er allerede i anvendelse. Giv en anden adgangskode til denne bruger."),
                       {kode}),
                Tr("Bruger", "Ugyldig adgangskode")};
        }
    }
    return std::nullopt;
}

std::optional<BrugerBesked> KontrollerIndtastning(const std::string& navn, const std::string& kode,
                                                  const std::string& gentaget) {
    // This test comes first, so input with both faults gets the semicolon message.
    if (navn.find(';') != std::string::npos || kode.find(';') != std::string::npos) {
        return BrugerBesked{Tr("Bruger", "Brugernavn og adgangskode må ikke indeholde semikolon."),
                            Tr("Bruger", "Ugyldigt tegn")};
    }
    if (kode != gentaget) {
        return BrugerBesked{Tr("Bruger", "Du skal indtaste den samme adgangskode to gange."),
                            Tr("Bruger", "Ugyldig kode")};
    }
    return std::nullopt;
}

std::optional<std::size_t> NyBruger(TBrugere& brugere, const BrugerIndtastning& indtast, Dialogs& dialogs,
                                    const PasswordHasher& hasher) {
    const auto svar =
        SpoergBruger(brugere, std::nullopt, Tr("Bruger", "Ny bruger"), indtast, dialogs, hasher);
    if (!svar) {
        return std::nullopt;
    }
    std::string hash = hasher.Hash(svar->kode);
    // An empty hash means that hashing failed; a user stored with it could not be identified by
    // password.
    if (hash.empty()) {
        return std::nullopt;
    }
    brugere.push_back(TBruger{svar->navn, std::move(hash), std::string(kAntalRettigheder, '0')});
    return brugere.size() - 1;
}

std::optional<std::size_t> RedigerBruger(TBrugere& brugere, std::size_t valgt,
                                         const BrugerIndtastning& indtast, Dialogs& dialogs,
                                         const PasswordHasher& hasher) {
    if (valgt >= brugere.size()) {
        return std::nullopt;
    }
    const auto svar = SpoergBruger(brugere, valgt, Tr("Bruger", "Rediger bruger"), indtast, dialogs, hasher);
    if (!svar) {
        return std::nullopt;
    }
    // The hash is made before any field is assigned, so when it fails the old name stays together
    // with the old password.
    if (!svar->kode.empty()) {
        std::string hash = hasher.Hash(svar->kode);
        if (hash.empty()) {
            return std::nullopt;
        }
        brugere[valgt].KodeHash = std::move(hash);
    }
    brugere[valgt].Navn = svar->navn;
    return valgt;
}

} // namespace km
