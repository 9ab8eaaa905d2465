#pragma once

#include <memory>

#include "common/Shell.h"

class QTextBrowser;

namespace km::platform {

// Documents open with the desktop's default application; programs start detached, never through a shell;
// the program's own pages in a window of its own.
class QtShell : public Shell {
public:
    QtShell();
    ~QtShell() override;
    // A web or mail address (a scheme of two letters or more followed by ":") opens as given; anything else
    // is a local path and must exist.
    bool OpenDocument(const std::string& target) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& startFolder) override;
    // One window ("frmHjaelp") for every page; its links to other pages follow in it, web addresses go to
    // the desktop.
    bool ShowHelp(const std::string& page) override;

private:
    std::unique_ptr<QTextBrowser> help_;
};

} // namespace km::platform
