#pragma once

#include <string>
#include <vector>

namespace km {

// The desktop shell: opening documents and starting programs.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a document, folder or web address with its default application. False when nothing could open it.
    virtual bool OpenDocument(const std::string& target) = 0;
    // Starts an executable with its arguments (never through a shell) in a start folder (empty: the current
    // one). False when it could not be started.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& startFolder) = 0;
    // Shows a page of the program's own help or presentation in the program's help window, so it opens also
    // where the desktop has no application for it. False when the page does not exist.
    virtual bool ShowHelp(const std::string& page) = 0;
};

} // namespace km
