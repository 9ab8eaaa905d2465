#pragma once

// The status strip's sizes: with or without a caption, with or without its status row.

#include <optional>

#include "app/VinduesGeometri.h"

namespace km {

// Design sizes of the strip at 96 dots per inch.
inline constexpr int kHoejdeUdenTitel = 21;
inline constexpr int kHoejdeMedTitel = 44;
inline constexpr int kTitelEkstraBredde = 4; // the single-line border, unscaled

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

} // namespace km
