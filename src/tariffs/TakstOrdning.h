#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "common/Regional.h"
#include "tariffs/TakstArt.h"

namespace km {

class Dialogs;
class SettingsStore;

// The settings key under which the schemes are stored, one subkey each.
inline const std::string kTaksterRod = "Takster\\";

// A connection's choice of scheme ("Gruppe").
enum class OrdningsGruppe : std::int32_t { Standard = 1, Bruger = 2, Gratis = 3 };

// A tariff scheme. Amounts and counts keep the text they were typed and stored as (the engine
// converts them when it prices); times of day are day fractions.
struct TTakstOrdning {
    TakstArt Taksttype = TakstArt::I;
    std::string Opkaldstakst = "12,5";
    std::string Takst1 = "29";
    std::string Takst2 = "14,5";
    std::string Takst3 = "10";
    std::string Takst4 = "7";
    std::string RabatTakst = "8";
    std::string MinTilRabat = "60";
    TDateTime Periode1 = 8.0 / 24.0;
    TDateTime Periode2 = 19.5 / 24.0;
    TDateTime Periode3 = 20.0 / 24.0;
    TDateTime Periode4 = 0.0;
    bool Hellig = false;
    bool OpkaldVForb = false;
    bool RoeretLoeftes = true;
    bool OpkaldNormal = true;
    bool OpkaldNedsat = true;
    std::string OpkaldsTid = "0";
    std::string OpkaldsTidNedsat = "0";
    bool Loerdag = false;
    bool Soendag = true;
    std::string NormalTimer = "30";
    std::string BilligTimer = "30";
    std::int32_t Maaneder = 3;
    bool StartILavTakst = false;
    TDateTime RabatEfter = 18.0 / 24.0;
    // Data (kind Data): øre per MB with one decimal inside the allowance, the allowance in whole MB per
    // quota period ("Maaneder"; 0: none), øre per MB beyond it. The time price is that of kind I.
    std::string MBTakst = "0";
    std::string MBKvote = "0";
    std::string MBOverTakst = "0";
    // The date of a standard scheme's prices, as the schemes file carries it; never saved.
    std::string Dato;
    // First and last day of the current quota period (kind 9); not among the stored values.
    TDateTime StartDato = 0.0;
    TDateTime SlutDato = 0.0;
};

// Loading and saving schemes in the settings store. Times are always read and written in the colon
// form and dates with "." as separator, whatever the user's locale says, so that a scheme stored on
// one machine reads on another.
class TakstLager {
public:
    // Dates follow the short date form of Regional::Current() at each call, or of the given settings.
    TakstLager(SettingsStore& store, Dialogs& dialogs);
    TakstLager(SettingsStore& store, Dialogs& dialogs, Regional regional);

    // Reads every stored value of section into ordning, each with its default; returns "Dato", or
    // today's date in the short date form with "." when the section has none.
    std::string LaesTakstOrdning(const std::string& section, TTakstOrdning& ordning) const;
    // Writes every stored value except "Dato".
    void GemTakstOrdning(const std::string& section, const TTakstOrdning& ordning);

    // Loads the scheme chosen for the connection whose section is forbindelsesnoegle ("KM_" + escaped
    // name). Returns the scheme's date, empty unless a scheme was loaded. A missing standard scheme is
    // reported and leaves ordning as it was.
    std::string LaesForbindelsesOrdning(const std::string& forbindelsesnoegle, TTakstOrdning& ordning) const;
    // Stores the wizard's outcome: for Standard, name is the scheme's name; for Bruger, the caption of
    // the chosen user kind; for Gratis it is not used.
    void GemOrdningsValg(const std::string& forbindelsesnoegle, OrdningsGruppe gruppe,
                         const std::string& name, const TTakstOrdning& ordning);

    // Names of the standard schemes (keys below "Takster"), sorted.
    std::vector<std::string> HentStandardOrdninger() const;

    // Today in the short date form with "." as separator.
    std::string IDag() const;

private:
    SettingsStore& store_;
    Dialogs& dialogs_;
    std::optional<Regional> regional_;
};

} // namespace km
