#pragma once

// One resident meter per settings home, whatever the environment of a start: a lock held on a file in the
// config folder for the whole run, and beside it the path of the socket the running meter listens on, so
// that a second start finds it whatever its TMPDIR or XDG_RUNTIME_DIR.

#include <optional>
#include <string>
#include <vector>

namespace km::platform {

class InstansLaas {
public:
    // Takes the lock on "kaldometer.lock" in configFolder (made 0700 when missing) without waiting; when
    // that file cannot be made (a read-only folder), on one for these settings in the user's runtime
    // folder, or else in /tmp/kaldometer-<uid>. Nothing when another process holds it; fejl then stays empty.
    // Nothing with fejl set when no lock file can be made or opened (a symlink planted in its place is
    // refused).
    static std::optional<InstansLaas> Tag(const std::string& configFolder, std::string& fejl);

    InstansLaas(InstansLaas&& other) noexcept;
    InstansLaas& operator=(InstansLaas&&) = delete;
    InstansLaas(const InstansLaas&) = delete;
    InstansLaas& operator=(const InstansLaas&) = delete;
    // Releases the lock.
    ~InstansLaas();

    // Records the socket this run listens on, for the next start to find.
    bool SkrivSokkel(const std::string& sokkel);

    // The socket the run holding the lock recorded; empty when none is recorded.
    static std::string LaesSokkel(const std::string& configFolder);

    // Where this run's socket goes: the user's runtime folder ($XDG_RUNTIME_DIR), or else the config folder
    // itself when the path fits a socket address, or else a folder of the user's own below /tmp.
    static std::string SokkelSti(const std::string& configFolder);

private:
    explicit InstansLaas(int fd) : fd_(fd) {}
    static std::vector<std::string> LaaseFiler(const std::string& configFolder);
    int fd_;
};

} // namespace km::platform
