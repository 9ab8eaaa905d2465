#pragma once

class QDateTimeEdit;

namespace km::gui {

// Lets a date or time field be typed whole, separators included ("15.12.2026", "00:45:00"): a section
// filled to its last digit moves on by itself, so the separator typed after it is not taken as a second
// move.
void TastMedSeparatorer(QDateTimeEdit& felt);

} // namespace km::gui
