#pragma once

// The status window's display rules, free of any widget toolkit: sizes at the screen's pixels per inch,
// the status row, the call buttons, keeping the window on the screen, the popup menu's visibility, and what
// the window reads from the phonebook and the settings.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace km {

class DialupNetwork;
class SettingsStore;
class StartDefaults;

// The status window's caption; a status text follows it while the strip has a caption.
inline constexpr const char* kStatusvindueTitel = "Tarnvig's Kaldometer";

// A window rectangle in screen pixels.
struct WinRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const WinRect&) const = default;
};

// A size designed at 96 dots per inch, at the screen's pixels per inch (integer division).
constexpr int Skaler(int px96, int ppi) {
    return px96 * ppi / 96;
}

// Design sizes of the strip at 96 dots per inch.
inline constexpr int kHoejdeUdenTitel = 21;
inline constexpr int kHoejdeMedTitel = 44;
inline constexpr int kTitelEkstraBredde = 4; // the single-line border, unscaled

// Moves the window so that it lies on a screen of the given size: flush with the right and bottom edges
// when it sticks out there, then never above or left of 0.
WinRect HoldPaaSkaermen(WinRect window, int screenWidth, int screenHeight);

// The look that SaetTitellinje gives the window.
struct Titellinje {
    bool rammeSynlig = false; // the six drawn frame lines
    bool kant = false;        // single-line border with caption
    int width = 0;            // the window's width and height, border included
    int height = 0;
    // The client area inside the border. With a caption the desktop draws its own title bar and border
    // around a client area as high as the borderless strip.
    int clientWidth = 0;
    int clientHeight = 0;
    int hoejreInderstLeft = 0; // shpHoejreInderst: the client width minus 2
};

// gemtBredde is the full width with totals, lbl3Left the left edge of "Samlet tid:" (both in pixels).
Titellinje BeregnTitellinje(bool titel, bool visSamlet, int ppi, int gemtBredde, int lbl3Left);

// VisStatuslinje: the window's new height when the status row is to be shown, else nothing.
// shpVenstreHoejde and lblStatusHoejde are the heights of shpVenstreInderst and lblStatus.
std::optional<int> VisStatuslinjeHoejde(bool opkaldsstatus, bool titel, int height, int shpVenstreHoejde,
                                        int lblStatusHoejde);
// SkjulStatuslinje: the window's height afterwards (lblStatus is hidden in any case).
int SkjulStatuslinjeHoejde(int height, int shpVenstreHoejde, int lblStatusHoejde);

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

// A colour as Windows stores it (0x00BBGGRR) split into red, green and blue.
struct Farve {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Farve&) const = default;
};
Farve FraWindowsFarve(std::int32_t bgr);

// VisStatus: the caption that shows the text when the strip has a caption (titel); nothing when lblStatus
// shows it.
std::optional<std::string> StatusTitel(bool titel, const std::string& tekst);

// The dial button's hint for the current connection.
std::string KaldOpTip(const std::string& forbindelsesnavn);

// The start page of the help pages in the program folder; "&Hjælp" is enabled only when it is there.
std::string HjaelpFil(const std::string& programmappe);
bool HjaelpFindes(const std::string& programmappe);

// LaesTelefonbog: the phonebook's first kMaxTelefonbog entry names. When the phonebook cannot be read there
// are none, and fejl is the error's text for the status (at most 128 characters).
inline constexpr std::size_t kMaxTelefonbog = 16;
struct Telefonbog {
    std::vector<std::string> navne;
    std::optional<std::string> fejl;
};
Telefonbog LaesTelefonbog(DialupNetwork& network);

// The strip's place at its first show: where the last run left it; without a stored place, at the top the
// defaults give and flush with the right edge of the screen (rammeBredde: the window's width with border).
struct StartPlads {
    int top = 0;
    int left = 0;
    bool operator==(const StartPlads&) const = default;
};
StartPlads LaesStartPlads(const SettingsStore& store, const StartDefaults& defaults, int skaermBredde,
                          int rammeBredde);

} // namespace km
