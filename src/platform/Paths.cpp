/*
 * Works out the program's folders from the environment at each call, without creating them. The
 * per-user ones come from the program's own home variable if it is set, else from the XDG
 * variables, else from the user's home folder. The read-only folder is found from the executable's
 * place instead, with two compiled-in paths as fallbacks.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace km::platform {

namespace {

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

// An unset variable and an empty one give the same empty string, so callers test only for empty.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string Home() {
    return Environment("KALDOMETER_HOME");
}

// $HOME without "." and ".." steps, doubled or trailing slashes; "/" when it is not set.
std::string UserHome() {
    // For example "/home/a/../b//" normalises to "/home/b/" and then loses its slash: "/home/b". A
    // lone "/" is kept.
    const std::string home = Environment("HOME");
    if (home.empty()) {
        return "/";
    }
    std::string clean = std::filesystem::path(home).lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/') {
        clean.pop_back();
    }
    return clean;
}

// The XDG base folder of variable, or the user's home folder with fallback.
std::string XdgFolder(const char* variable, const char* fallback) {
    std::string folder = Environment(variable);
    return folder.empty() ? UserHome() + fallback : folder;
}

std::string ConfigHome() {
    return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

} // namespace

std::string ConfigFolder() {
    // With KALDOMETER_HOME=/tmp/k this gives "/tmp/k/config/", and the XDG variables are not
    // consulted.
    const std::string home = Home();
    if (!home.empty()) {
        return WithSlash(home + "/config");
    }
    return WithSlash(ConfigHome() + "/kaldometer");
}

std::string DataFolder() {
    const std::string home = Home();
    if (!home.empty()) {
        return WithSlash(home + "/data");
    }
    return WithSlash(XdgFolder("XDG_DATA_HOME", "/.local/share") + "/kaldometer");
}

std::string CacheFolder() {
    const std::string home = Home();
    if (!home.empty()) {
        return WithSlash(home + "/cache");
    }
    return WithSlash(XdgFolder("XDG_CACHE_HOME", "/.cache") + "/kaldometer");
}

std::string AutostartFolder() {
    const std::string home = Home();
    if (!home.empty()) {
        return WithSlash(home + "/autostart");
    }
    // No program name is added here: the autostart folder is shared by the whole desktop.
    return WithSlash(ConfigHome() + "/autostart");
}

std::string ProgramFolder() {
    // An installed tree: <prefix>/bin/program and <prefix>/share/kaldometer, wherever the prefix is.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up from the executable: /opt/k/bin/program leads to /opt/k/share/kaldometer.
        const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "kaldometer";
        // One of the two files is enough; the bare folder does not count as an installation.
        if (std::filesystem::exists(installed / "takster.km2", ec) ||
            std::filesystem::exists(installed / "15min.wav", ec)) {
            return WithSlash(installed.lexically_normal().string());
        }
    }
    if (std::filesystem::exists(KALDOMETER_SOURCE_DATA_DIR, ec)) {
        return WithSlash(KALDOMETER_SOURCE_DATA_DIR);
    }
    return WithSlash(KALDOMETER_INSTALL_DATA_DIR);
}

} // namespace km::platform
