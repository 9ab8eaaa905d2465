#pragma once

#include <QString>

namespace km::gui {

// The program's title: the text the desktop shows for the running program (the status strip's
// taskbar entry) and the tray tip's fallback. Not Qt's application display name, which the desktop
// would append to the caption of every window.
void SaetProgramtitel(const QString& titel);
QString Programtitel();

} // namespace km::gui
