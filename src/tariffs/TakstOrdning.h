#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "common/Regional.h"
#include "settings/Noegler.h"
#include "tariffs/TakstArt.h"

namespace km {

class Dialogs;
class SettingsStore;

// The settings key under which the schemes are stored, one subkey each.
inline const std::string kTaksterRod = "Takster\\";

// A connection's choice of scheme ("Gruppe").
enum class OrdningsGruppe : std::int32_t { Standard = 1, Bruger = 2, Gratis = 3 };

// A tariff scheme. Amounts and counts keep the text they were typed and stored as (the engine
// converts them when it prices); times of day are day fractions. The defaults are the stored values'.
struct TTakstOrdning {
    TakstArt Taksttype = TakstArt::I;
    std::string Opkaldstakst = noegler::takst::Opkaldstakst.standard;
    std::string Takst1 = noegler::takst::Takst1.standard;
    std::string Takst2 = noegler::takst::Takst2.standard;
    std::string Takst3 = noegler::takst::Takst3.standard;
    std::string Takst4 = noegler::takst::Takst4.standard;
    std::string RabatTakst = noegler::takst::RabatTakst.standard;
    std::string MinTilRabat = noegler::takst::MinTilRabat.standard;
    TDateTime Periode1 = noegler::takst::Periode1.standard;
    TDateTime Periode2 = noegler::takst::Periode2.standard;
    TDateTime Periode3 = noegler::takst::Periode3.standard;
    TDateTime Periode4 = noegler::takst::Periode4.standard;
    bool Hellig = noegler::takst::Hellig.standard;
    bool OpkaldVForb = noegler::takst::OpkaldVForb.standard;
    bool RoeretLoeftes = noegler::takst::RoeretLoeftes.standard;
    bool OpkaldNormal = noegler::takst::OpkaldNormal.standard;
    bool OpkaldNedsat = noegler::takst::OpkaldNedsat.standard;
    std::string OpkaldsTid = noegler::takst::OpkaldsTid.standard;
    std::string OpkaldsTidNedsat = noegler::takst::OpkaldsTidNedsat.standard;
    bool Loerdag = noegler::takst::Loerdag.standard;
    bool Soendag = noegler::takst::Soendag.standard;
    std::string NormalTimer = noegler::takst::NormalTimer.standard;
    std::string BilligTimer = noegler::takst::BilligTimer.standard;
    std::int32_t Maaneder = noegler::takst::Maaneder.standard;
    bool StartILavTakst = noegler::takst::StartILavTakst.standard;
    TDateTime RabatEfter = noegler::takst::RabatEfter.standard;
    // Data (kind Data): øre per MB with one decimal inside the allowance, the allowance in whole MB per
    // quota period ("Maaneder"; 0: none), øre per MB beyond it. The time price is that of kind I.
    std::string MBTakst = noegler::takst::MBTakst.standard;
    std::string MBKvote = noegler::takst::MBKvote.standard;
    std::string MBOverTakst = noegler::takst::MBOverTakst.standard;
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
