/*
 * Finds out from the file system which peers can be dialed and which peer a running interface
 * belongs to, and prepares the words of commands and interface patterns. The folders come in
 * through PppMapper or as an argument, and no state is kept, so each call sees the files as they
 * are at that moment. For an interface, the link pid files are tried first and the command line of
 * its pppd second.
 */
#include "platform/link/PppFiler.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>

namespace km::platform::link {

namespace {

// An empty folder stays empty, since a slash added to it would turn a relative path into the root.
std::string MedSkraastreg(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// The dot test also drops the folder entries "." and "..". Emptiness is tested first because
// front() needs a character.
bool ErPeerNavn(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.front() != '-';
}

// The first two lines of a pid file: the pid and (in a link's file) the interface.
bool LaesPidFil(const std::string& path, std::string& pid, std::string& ifname) {
    // The pid must be digits only, as callers append it to the proc folder to form a path. With a
    // single line in the file, ifname ends up empty and the result can still be true.
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::getline(in, pid);
    std::getline(in, ifname);
    return !pid.empty() && std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only tells that some process has this pid now, not that it is pppd.
bool Lever(const PppMapper& m, const std::string& pid) {
    struct stat st {};
    return ::stat((MedSkraastreg(m.proc) + pid).c_str(), &st) == 0;
}

// ppp-<name>.pid naming ifname; a live pppd's file before a stale one, else the newest.
std::optional<std::string> FraLinkPidFil(const PppMapper& m, const std::string& ifname) {
    const std::string run = MedSkraastreg(m.run);
    DIR* dir = ::opendir(run.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    bool bestLever = false;
    long long bestTid = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view n = e->d_name;
        // The prefix and suffix take 8 characters, so a longer name leaves at least one for the
        // link: "ppp-isp.pid" has 11 and yields "isp".
        if (n.size() <= 8 || n.substr(0, 4) != "ppp-" || n.substr(n.size() - 4) != ".pid") {
            continue;
        }
        std::string pid;
        std::string navngivet;
        const std::string path = run + std::string(n);
        struct stat st {};
        if (!LaesPidFil(path, pid, navngivet) || navngivet != ifname || ::stat(path.c_str(), &st) != 0) {
            continue;
        }
        const bool lever = Lever(m, pid);
        const long long tid = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        // A live process outranks any file time; the time decides only between two live or two
        // stale files. On equal times the one read first stays.
        if (!best || (lever && !bestLever) || (lever == bestLever && tid > bestTid)) {
            best = std::string(n.substr(4, n.size() - 8));
            bestLever = lever;
            bestTid = tid;
        }
    }
    ::closedir(dir);
    return best;
}

std::optional<std::string> FraKommandolinje(const PppMapper& m, const std::string& ifname) {
    std::string pid;
    std::string ignored;
    if (!LaesPidFil(MedSkraastreg(m.run) + ifname + ".pid", pid, ignored)) {
        return std::nullopt;
    }
    // The arguments in cmdline are separated by NUL bytes, hence binary reading and the split at
    // '\0'. If the process has ended, nothing is read, args stays empty and no name is found.
    std::ifstream in(MedSkraastreg(m.proc) + pid + "/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::istringstream words(all);
    for (std::string w; std::getline(words, w, '\0');) {
        args.push_back(w);
    }
    // The option loop is the outer one, so rank beats position: "pppd call isp ipparam work" gives
    // "work".
    for (const char* option : {"linkname", "ipparam", "call"}) {
        // Starts after the program name and stops one short of the end, so that args[i + 1]
        // exists.
        for (std::size_t i = 1; i + 1 < args.size(); ++i) {
            if (args[i] == option && !args[i + 1].empty()) {
                return args[i + 1];
            }
        }
    }
    return std::nullopt;
}

} // namespace

bool LaesPeers(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    const std::string dirPath = MedSkraastreg(folder);
    DIR* dir = ::opendir(dirPath.c_str());
    if (dir == nullptr) {
        // Read errno before any other call can change it. No such folder means an empty phonebook,
        // while a refusal, for example, is a failure.
        return errno == ENOENT || errno == ENOTDIR;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        struct stat st {};
        const std::string path = dirPath + name;
        // stat follows symbolic links, so a link to a regular file counts as a peer.
        if (ErPeerNavn(name) && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(path.c_str(), R_OK) == 0) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    // readdir promises no order.
    std::sort(names.begin(), names.end());
    return true;
}

std::optional<std::string> PppLinkNavn(const PppMapper& mapper, const std::string& ifname) {
    if (auto navn = FraLinkPidFil(mapper, ifname)) {
        return navn;
    }
    return FraKommandolinje(mapper, ifname);
}

// Runs of separators give no empty patterns: "ppp*, wwan*" becomes two words.
std::vector<std::string> Moenstre(std::string_view tekst) {
    std::vector<std::string> out;
    std::string w;
    for (const char c : tekst) {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!w.empty()) {
                out.push_back(std::move(w));
                w.clear();
            }
        } else {
            w += c;
        }
    }
    // The last word has no separator behind it to push it out.
    if (!w.empty()) {
        out.push_back(std::move(w));
    }
    return out;
}

// The pattern must cover the whole name: "ppp*" takes ppp0 but not xppp0. An empty list matches
// nothing.
bool Matcher(const std::vector<std::string>& moenstre, const std::string& ifname) {
    return std::any_of(moenstre.begin(), moenstre.end(),
                       [&](const std::string& p) { return ::fnmatch(p.c_str(), ifname.c_str(), 0) == 0; });
}

// Splitting comes before replacing, so a peer with a space remains one argument: "poff %s" with
// "my isp" gives two words.
std::vector<std::string> KommandoOrd(std::string_view kommando, const std::string& peer) {
    std::vector<std::string> words;
    std::istringstream in{std::string(kommando)};
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    bool placed = false;
    for (std::string& w : words) {
        // The search resumes behind the inserted peer; otherwise a peer that itself contains "%s"
        // would be replaced without end.
        for (std::size_t at = w.find("%s"); at != std::string::npos; at = w.find("%s", at + peer.size())) {
            w.replace(at, 2, peer);
            placed = true;
        }
    }
    if (!words.empty() && !placed) {
        words.push_back(peer);
    }
    return words;
}

} // namespace km::platform::link
