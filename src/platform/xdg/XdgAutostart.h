#pragma once

#include <string>

#include "app/Autostart.h"

namespace km::platform {

// The autostart entry of the freedesktop.org desktops: <folder>/kaldometer.desktop, whose Exec line
// holds the full path of the program.
class XdgAutostart : public Autostart {
public:
    // folder is the autostart folder ($XDG_CONFIG_HOME/autostart); program the running program's path.
    XdgAutostart(std::string folder, std::string program);

    Udfald Skriv() override;
    Udfald Fjern() override;

    std::string Fil() const;

private:
    std::string folder_;
    std::string program_;
};

// The Exec value that runs program without arguments: quoted when it holds characters that the desktop
// entry format reserves, with the escapes of a quoted argument and of a string value.
std::string DesktopExec(const std::string& program);

} // namespace km::platform
