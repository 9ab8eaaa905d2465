#pragma once

#include <QIcon>

namespace km::gui {

// The program's own icon, the one the desktop file names (data/icons), for the windows and the
// notification area. Made from raw pixels compiled in: an image file would be read through Qt's image
// reader, which first looks through every image plug-in, at each start.
QIcon ProgramIkon();

} // namespace km::gui
