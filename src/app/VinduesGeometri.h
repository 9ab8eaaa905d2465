#pragma once

// Window rectangles, scaling of sizes designed at 96 dots per inch or for a font, and keeping a window on the
// screen.

namespace km {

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

// A length designed for a font whose letter measures grund pixels, in a font whose letter measures
// faktisk: multiplied, then divided with rounding, as dialog units are converted.
constexpr int SkalerEfterSkrift(int px, int faktisk, int grund) {
    return (px * faktisk + grund / 2) / grund;
}

// Moves the window so that it lies on a screen of the given size: flush with the right and bottom edges
// when it sticks out there, then never above or left of 0.
WinRect HoldPaaSkaermen(WinRect window, int screenWidth, int screenHeight);

} // namespace km
