#pragma once

#include <QPixmap>

namespace km::gui {

// The status window's image lists, drawn at run time: 16×16 (imlSmaa) and 32×32 (imlStore).
// Used: 2 dial, 3 hang up, 6..9 run-log rows (ended, ended and acknowledged, incorrect shutdown,
// incorrect and acknowledged), 10 user; the connections window's buttons: 4 month, 5 price comparison, 11
// tariff, 12 call overview, 13 settings, 14 leave the program, 15 save. Other indexes give an empty
// (transparent) image.
QPixmap SmaaBillede(int index);
QPixmap StortBillede(int index);

} // namespace km::gui
