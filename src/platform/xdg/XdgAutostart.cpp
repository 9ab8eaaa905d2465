/*
 * Writes and removes the desktop entry that starts the program with the user's session. Skriv
 * builds the whole text in memory, with the program path passed through DesktopExec, and replaces
 * the file in one step, while Fjern deletes it. Both get the path from Fil and answer with an
 * empty Udfald on success or a failure text for the user.
 */
#include "platform/xdg/XdgAutostart.h"

#include "common/Tekst.h"

#include "common/Programnavn.h"
#include "platform/posix/PosixDurableFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace km::platform {

namespace {

constexpr const char* kFilnavn = "kaldometer.desktop";

// One such character is enough to have the whole path quoted: "/opt/Mit Program/km" is quoted for
// its space, "/usr/bin/km" is written bare.
bool SkalCiteres(const std::string& s) {
    return s.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") != std::string::npos;
}

} // namespace

// Two layers of escapes, applied in the reverse of the order in which a reader undoes them: first
// those of the quoted argument, then those of the string value. The path /opt/a$b becomes
// "/opt/a\$b" with its quotes and then "/opt/a\\$b"; a single backslash in the path ends as four.
std::string DesktopExec(const std::string& program) {
    std::string arg;
    if (SkalCiteres(program)) {
        arg = "\"";
        for (const char c : program) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') {
                arg += '\\';
            }
            arg += c;
        }
        arg += '"';
    } else {
        arg = program;
    }
    // Then the escapes of every string value of the file, and "%" is a field code unless doubled.
    std::string out;
    for (const char c : arg) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '%') {
            out += "%%";
        } else {
            out += c;
        }
    }
    return out;
}

XdgAutostart::XdgAutostart(std::string folder, std::string program)
    : folder_(std::move(folder)), program_(std::move(program)) {}

std::string XdgAutostart::Fil() const {
    return (std::filesystem::path(folder_) / kFilnavn).string();
}

Udfald XdgAutostart::Skriv() {
    const auto fejl = [this](const std::string& grund) {
        return Udfald::Fejlet(
            Udfyld(Tr("XdgAutostart", "Kaldometer kunne ikke skrive filen '%1', som starter programmet ved "
                                      "opstart: %2."),
                   {Fil(), grund}));
    };
    // A line break would end the Exec line early and turn the rest of the path into a line of its
    // own, so the path is refused before any folder or file is touched.
    if (program_.find('\n') != std::string::npos || program_.find('\r') != std::string::npos) {
        return fejl(Tr("XdgAutostart", "programmets sti indeholder et linjeskift"));
    }
    PosixDurableFiles files;
    if (const std::error_code ec = files.CreateFolders(folder_)) {
        return fejl(ec.message());
    }
    // Replaced whole, so a half-written entry never starts anything.
    const std::string tekst = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=" +
                              std::string(kProgramnavn) +
                              "\n"
                              "Exec=" +
                              DesktopExec(program_) +
                              "\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n";
    // Points into tekst, which must stay alive and unchanged until ReplaceAtomically returns.
    const auto* data = reinterpret_cast<const std::uint8_t*>(tekst.data());
    if (const std::error_code skrevet =
            files.ReplaceAtomically(Fil(), std::span<const std::uint8_t>(data, tekst.size()))) {
        return fejl(skrevet.message());
    }
    return {};
}

Udfald XdgAutostart::Fjern() {
    std::error_code ec;
    std::filesystem::remove(Fil(), ec);
    // A file that is already gone gives no error code, so removing the entry twice succeeds both
    // times.
    if (ec) {
        return Udfald::Fejlet(
            Udfyld(Tr("XdgAutostart", "Kaldometer kunne ikke fjerne filen '%1', som starter programmet "
                                      "ved opstart: %2."),
                   {Fil(), ec.message()}));
    }
    return {};
}

} // namespace km::platform
