/*
 * Shifts a window back onto the screen; top and left are corrected last, so an oversized window
 * keeps its top-left corner visible.
 */
#include "app/VinduesGeometri.h"

namespace km {

WinRect HoldPaaSkaermen(WinRect w, int screenWidth, int screenHeight) {
    if (w.Right() > screenWidth) {
        w.left = screenWidth - w.width;
    }
    if (w.Bottom() > screenHeight) {
        w.top = screenHeight - w.height;
    }
    if (w.top < 0) {
        w.top = 0;
    }
    if (w.left < 0) {
        w.left = 0;
    }
    return w;
}

} // namespace km
