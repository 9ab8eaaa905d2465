#pragma once

// The ports through which the metering drives the windows: what the status window shows, the few
// things the connections window does for a call, and the four timers of a call.

#include <string>

namespace km {

// The status window's value labels.
enum class Etiket {
    lblTid,        // call time
    lblForbrug,    // call amount
    lblSamletTid,  // period time
    lblSamForbrug, // period amount
    lblITid,       // quota row: used normal time
    lblITidNT,     // used reduced time
    lblIRTid,      // remaining normal time
    lblIRTidNT,    // remaining reduced time
    lblData,       // data scheme: the call's megabytes
    lblDataRest,   // what is left of the period's allowance
};

// What the windows show of a data scheme's allowance. Write-only.
class DataVisning {
public:
    virtual ~DataVisning() = default;
    // A message from the notification area (the warning share reached, the daily allowance passed).
    virtual void DataAdvarsel(const std::string& tekst) = 0;
    // Today's use is beyond the daily allowance (the strip's colour says so), or no longer / the call ended.
    virtual void DagsKvoteOverskredet(bool over) = 0;
};

// The status window as the metering sees it. The window only renders; every text is made in core.
class StatusVisning {
public:
    virtual ~StatusVisning() = default;
    virtual void SaetEtiket(Etiket etiket, const std::string& tekst) = 0;
    virtual void SaetTip(const std::string& tekst) = 0;          // the notification icon's tip
    virtual void SaetProgramtitel(const std::string& tekst) = 0; // the application's title
    virtual void VisStatus(const std::string& tekst) = 0;
    virtual void SaetOpkaldsknapper(bool ledig) = 0;
    virtual void SkjulStatuslinje() = 0;
    virtual void VaelgRaekke(bool kvote) = 0;
    // A data scheme's megabytes (lblData, lblDataRest) take the place of the period totals; overskrift is
    // lblData's caption ("MB:" the call's, "Brugt:" the period's).
    virtual void VisDataFelter(bool data, const std::string& overskrift) = 0;
    // Restores the application, brings it to the front and shows the status window (a tray click).
    virtual void VisSomTrayKlik() = 0;
    virtual void GendanProgram() = 0;
    virtual void MinimerProgram() = 0;
    virtual bool TrayAktiv() const = 0;
    // The window is hidden (minimised to the notification area); a plain restore would not show it.
    virtual bool StatusvindueSkjult() const = 0;
};

// What the connections window does for the call.
class TilslutVisning {
public:
    virtual ~TilslutVisning() = default;
    // The connection list: disabled and greyed while charged time runs.
    virtual void SaetListeAktiv(bool aktiv) = 0;
    // The caption of the list's popup item for dialing: "Afbryd" during a call, "Tilslut" after.
    virtual void SaetKaldOpTekst(const std::string& tekst) = 0;
    virtual void SkjulHvisSynlig() = 0;
};

// No connections window (the status window on its own): nothing to show.
class IngenTilslutVisning : public TilslutVisning {
public:
    void SaetListeAktiv(bool) override {}
    void SaetKaldOpTekst(const std::string&) override {}
    void SkjulHvisSynlig() override {}
};

enum class TimerId {
    timOnline,        // the metering tick, 1000 ms, repeating
    timLyd,           // the interval sound, "LydTid" minutes, repeating
    timForbundet,     // the status window's connected timer, 2000 ms, one shot
    timRoeretLoeftes, // the status window's receiver-lifted timer, "RoeretLoeftes" s, one shot
};

// Window timers. A timer that fires calls its handler on the UI thread; one-shot timers are stopped by
// their own handler. Starting a running timer restarts it with the new interval.
class MaaleTimere {
public:
    virtual ~MaaleTimere() = default;
    virtual void Start(TimerId id, int intervalMs) = 0;
    virtual void Stop(TimerId id) = 0;
    virtual bool Aktiv(TimerId id) const = 0;
};

} // namespace km
