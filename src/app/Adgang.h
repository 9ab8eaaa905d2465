#pragma once

#include <string>

#include "app/IdentificationPrompt.h"
#include "common/Dialogs.h"
#include "metering/ProgramValues.h"
#include "settings/Bruger.h"
#include "settings/PasswordHasher.h"
#include "settings/SettingsStore.h"

namespace km {

// Right codes: the argument of HarAdgang. 1..5 are also the positions in a user's rights text.
inline constexpr int retStart = -1;
inline constexpr int retOpkald = 0;
inline constexpr int retBrugere = 1;
inline constexpr int retIndstillinger = 2;
inline constexpr int retOversigt = 3;
inline constexpr int retTakstWizard = 4;
inline constexpr int retAfslut = 5;

// "Sikkerhed": when a user must identify.
enum class Sikkerhed { Aldrig = 0, VedProgramstart = 1, VedOpkald = 2 };
// The stored number of a level and the level of a stored number (one that is none of them: Aldrig).
constexpr int SikkerhedKode(Sikkerhed s) {
    return static_cast<int>(s);
}
Sikkerhed SikkerhedAfKode(int kode);

// "Sikkerhed", "IDAfslut" and "SekTilID" of "Start".
struct AdgangsIndstillinger {
    Sikkerhed sikkerhed = Sikkerhed::Aldrig;
    bool idAfslut = true;
    int sekTilID = 10;
};
AdgangsIndstillinger LaesAdgangsIndstillinger(const SettingsStore& store);

// The one access check of the program, and the identified user.
class Adgang {
public:
    // brugere is the live users list (held by the settings dialog) and values the program's values,
    // whose AktuelBruger this object sets; both must outlive it.
    Adgang(const SettingsStore& store, const TBrugere& brugere, ProgramValues& values,
           const PasswordHasher& hasher, IdentificationPrompt& prompt, Dialogs& dialogs);

    // Yes or no for one right; may ask for identification, refuse with a message and set AktuelBruger.
    bool HarAdgang(int ret);
    // The refusal message of a right.
    void AfvisAdgang(int ret);

    const std::string& AktuelBruger() const { return values_.AktuelBruger; }

private:
    bool Spoerg(int ret, const AdgangsIndstillinger& indstillinger);

    const SettingsStore& store_;
    const TBrugere& brugere_;
    ProgramValues& values_;
    const PasswordHasher& hasher_;
    IdentificationPrompt& prompt_;
    Dialogs& dialogs_;
};

// How the settings dialog opens: the status window's and connections window's "Brugere" and
// "Indstillinger" commands.
enum class IndstilSide { Generelt, Brugere };
struct IndstilAabning {
    bool tilladt = false;
    IndstilSide side = IndstilSide::Generelt;
    bool visBrugereOgLog = false; // the pages "Brugere" and "Log" are shown
    bool vaelgFoersteBruger = false;
};
// brugerSide: the users page was asked for. antalBrugereIListen / brugerValgt: the users list's state.
IndstilAabning AabnIndstillinger(Adgang& adgang, const SettingsStore& store, bool brugerSide,
                                 std::size_t antalBrugereIListen, bool brugerValgt);

} // namespace km
