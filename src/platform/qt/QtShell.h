#pragma once

#include "common/Shell.h"

namespace km::platform {

// Documents open with the desktop's default application; programs start detached, never through a shell.
class QtShell : public Shell {
public:
    // A web or mail address (a scheme of two letters or more followed by ":") opens as given; anything else
    // is a local path and must exist.
    bool OpenDocument(const std::string& target) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& startFolder) override;
};

} // namespace km::platform
