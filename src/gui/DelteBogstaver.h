#pragma once

class QMenuBar;

namespace km::gui {

// Menu titles that share their letter ("&Filer" and "&Funktioner"): the letter opens them in turn, one
// more time each press, and in a menu opened so a letter only moves to its item, Enter runs it, so that
// no command runs from a menu the user did not mean to open.
void DelteBogstaverSkifter(QMenuBar& bar);

} // namespace km::gui
