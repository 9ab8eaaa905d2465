#pragma once

// The status window's rules for its status text, its call buttons and its menus, free of any widget toolkit.
// Its sizes are in StatusGeometri, its colours in Farve, the phonebook it lists in Telefonbog and its first
// place in StartPlads.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/Farve.h"
#include "common/DateTime.h"

namespace km {

class SettingsStore;
class StartDefaults;

// The status window's own settings, read when asked (another program may change them meanwhile), each with
// its default from the table of "Start".
class StatusWindowModel {
public:
    StatusWindowModel(const SettingsStore& store, const StartDefaults& defaults)
        : store_(store), defaults_(defaults) {}

    bool Tray() const;          // "Tray": minimised to the notification area
    bool Oeverst() const;       // "Topvindue": kept on top
    bool Titel() const;         // "Titel": a title bar; the status text shows in it
    bool VisSamlet() const;     // "VisSamletData": the period totals
    bool Opkaldsstatus() const; // "Opkaldsstatus": the status row shows a call's states
    int RoeretLoeftesMs() const;
    Farve Baggrund() const;
    Farve Skrift() const;
    // The data file of the month of dato in "Opkaldsmappe".
    std::string DatafilNavn(TDateTime dato) const;

private:
    const SettingsStore& store_;
    const StartDefaults& defaults_;
};

// What SaetOpkaldsknapper shows.
struct Opkaldsknapper {
    bool btnTilslut = false;
    bool btnAfbryd = false;
    bool popAfbryd = false;
    bool N6 = false;
    bool operator==(const Opkaldsknapper&) const = default;
};
// Nothing changes when ledig equals the present visibility of btnTilslut.
std::optional<Opkaldsknapper> SaetOpkaldsknapper(bool ledig, bool tilslutSynlig);

// Program n (1..6) of the connection selected in the connections window.
struct ProgramPunkt {
    std::string navn;
    std::string sti;
};

// popFunktioner as it opens: N1 and pop1..pop6.
struct FunktionsMenu {
    bool N1 = false;
    std::array<bool, 6> pop{};
    std::array<std::string, 6> caption;
};
// valgtIndeks is the selected item of the connections window's list, -1 for none; item 0 is the line
// "Opret ny forbindelse" and has no programs.
FunktionsMenu PopFunktionerVed(const std::array<ProgramPunkt, 6>& programmer, int valgtIndeks);

inline constexpr int kKaldOpPunkter = 9;
// "&Kald op" as it opens: the captions of popF1 .. popFn for the list's items 1..n (at most 9); the
// items beyond n are left as they were.
std::vector<std::string> KaldOpPunkter(const std::vector<std::string>& listeTekster);
// The list item that popFn with this caption dials: the first item after item 0 with that whole text,
// letter case ignored; -1 when none has it (a left-over item of a longer list).
int KaldOpEmne(const std::vector<std::string>& listeTekster, const std::string& caption);

// VisStatus: the caption that shows the text when the strip has a caption (titel); nothing when lblStatus
// shows it.
std::optional<std::string> StatusTitel(bool titel, const std::string& tekst);

// The dial button's hint for the current connection.
std::string KaldOpTip(const std::string& forbindelsesnavn);

} // namespace km
