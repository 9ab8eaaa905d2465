#pragma once

// Finds every text of a shown window that its control has no room for, measured with the control's own
// font against the room its style gives the text: labels, buttons, check boxes, radio buttons, tabs, group
// titles, header sections and the cells below them, status sections, menu items and tool bars. Hidden
// controls are not looked at.

#include <functional>

#include <QString>
#include <QStringList>

class QWidget;

namespace km::test {

// One line per text that does not fit: the control's path of object names, the text, the room it needs
// and the room it has.
QStringList KlippedeTekster(QWidget& vindue);

// The same for every page of every stacked widget and tab widget of the window in turn (each page shown
// once, the others as they were), the duplicates merged; the pages are left as they were found. hverSide,
// when given, is called with each page shown, after it was measured.
QStringList KlippedeTeksterPaaAlleSider(QWidget& vindue, const std::function<void()>& hverSide = {});

} // namespace km::test
