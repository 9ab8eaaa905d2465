#pragma once

#include <QPixmap>

namespace km::gui {

// The status window's image lists, drawn at run time: 16×16 (imlSmaa) and 32×32 (imlStore).
// Used: 2 dial, 3 hang up, 6..9 run-log rows (ended, ended and acknowledged, incorrect shutdown,
// incorrect and acknowledged), 10 user. Other indexes give an empty (transparent) image.
QPixmap SmaaBillede(int index);
QPixmap StortBillede(int index);

} // namespace km::gui
