#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "common/Dialogs.h"
#include "settings/Bruger.h"

namespace km {

// A refusal on the users page, shown with the information icon.
struct BrugerBesked {
    std::string tekst;
    std::string titel;
};

// Another user (all users but `redigeret`) already has this password.
std::optional<BrugerBesked> KodeIAnvendelse(const TBrugere& brugere, std::optional<std::size_t> redigeret,
                                            const std::string& kode, const PasswordHasher& hasher);
// The checks after the repetition: a semicolon in name or password, then a repetition that differs.
std::optional<BrugerBesked> KontrollerIndtastning(const std::string& navn, const std::string& kode,
                                                  const std::string& gentaget);

// The input box: title, prompt, starting text, masked. Nothing when cancelled.
using BrugerIndtastning = std::function<std::optional<std::string>(
    const std::string& titel, const std::string& prompt, const std::string& start, bool skjult)>;

// "&Ny bruger...": asks name, password and repetition, refusing as the users page does, and appends
// the user with no rights. The index of the new user, or nothing when the user gave up.
std::optional<std::size_t> NyBruger(TBrugere& brugere, const BrugerIndtastning& indtast, Dialogs& dialogs,
                                    const PasswordHasher& hasher);
// "&Rediger...": the same for the user at `valgt`, whose rights stay. The password box starts empty
// because the old password is not known; left empty (and repeated empty) it keeps the old password.
std::optional<std::size_t> RedigerBruger(TBrugere& brugere, std::size_t valgt,
                                         const BrugerIndtastning& indtast, Dialogs& dialogs,
                                         const PasswordHasher& hasher);

} // namespace km
