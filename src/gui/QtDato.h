#pragma once

// Dates and times of day between the core (days since 1899-12-30) and Qt's pickers: the one definition,
// split into day and time as the core splits them.

#include <QDate>
#include <QTime>

#include "common/DateTime.h"
#include "common/Faelles.h"

namespace km::gui {

inline QDate TilQDate(TDateTime d) {
    const CivilDate c = DecodeDate(d);
    return QDate(c.year, c.month, c.day);
}

inline TDateTime FraQDate(const QDate& d) {
    return EncodeDate(d.year(), d.month(), d.day());
}

// The time of day of t, whole seconds.
inline QTime TilQTime(TDateTime t) {
    return QTime(0, 0).addSecs(SekunderAfTid(t));
}

inline TDateTime FraQTime(const QTime& t) {
    return EncodeTime(t.hour(), t.minute(), t.second());
}

} // namespace km::gui
