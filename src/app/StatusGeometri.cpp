/*
 * Works out the strip's outer and client sizes in pixels, and the height changes when its status
 * row is shown or hidden.
 */
#include "app/StatusGeometri.h"

namespace km {

Titellinje BeregnTitellinje(bool titel, bool visSamlet, int ppi, int gemtBredde, int lbl3Left) {
    Titellinje t;
    t.rammeSynlig = !titel;
    t.kant = titel;
    t.height = Skaler(titel ? kHoejdeMedTitel : kHoejdeUdenTitel, ppi);
    t.width = visSamlet ? gemtBredde : lbl3Left + 1;
    if (titel) {
        // Only the outer width grows: lbl3Left 200 without totals gives width 205 with a caption,
        // clientWidth 201 and hoejreInderstLeft 199.
        t.width += kTitelEkstraBredde;
    }
    t.clientWidth = titel ? t.width - kTitelEkstraBredde : t.width;
    t.clientHeight = titel ? Skaler(kHoejdeUdenTitel, ppi) : t.height;
    t.hoejreInderstLeft = t.clientWidth - 2;
    return t;
}

std::optional<int> VisStatuslinjeHoejde(bool opkaldsstatus, bool titel, int height, int shpVenstreHoejde,
                                        int lblStatusHoejde) {
    // Grows once only: heights 21, 17 and 15 give 36, and a second call finds 36 >= 32 and returns
    // nothing. Hiding takes 36 back to 21 and then leaves it.
    if (opkaldsstatus && !titel && height < shpVenstreHoejde + lblStatusHoejde) {
        return height + lblStatusHoejde;
    }
    return std::nullopt;
}

int SkjulStatuslinjeHoejde(int height, int shpVenstreHoejde, int lblStatusHoejde) {
    if (shpVenstreHoejde + lblStatusHoejde < height) {
        return height - lblStatusHoejde;
    }
    return height;
}

} // namespace km
