#pragma once

// What the link network reads of pppd's files: the peers (the phonebook), the pid files that tell which
// peer an interface belongs to, and the command line of the pppd behind it; and the words of the dial
// and hang-up commands.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace km::platform::link {

struct PppMapper {
    std::string peers = "/etc/ppp/peers/"; // one options file per peer
    std::string run = "/var/run/";         // pppd's pid files
    std::string proc = "/proc/";
};

// The readable peers of the folder, sorted; a missing folder has none. False when the folder exists
// but cannot be read. Hidden files and names that would read as an option ("-...") are no peers.
bool LaesPeers(const std::string& folder, std::vector<std::string>& names);

// The name pppd gives the link on interface ifname, when it is one of pppd's: its link name (the pid
// file ppp-<name>.pid that names the interface), else the linkname, ipparam or peer ("call") on the
// command line of the pppd whose pid the interface's own pid file (<ifname>.pid) holds. Nothing when
// pppd says nothing of it (yet).
std::optional<std::string> PppLinkNavn(const PppMapper& mapper, const std::string& ifname);

// The patterns of a setting: words separated by spaces or commas ("ppp* wwan*").
std::vector<std::string> Moenstre(std::string_view tekst);
// ifname matches one of the patterns (shell wildcards: *, ?, [...]).
bool Matcher(const std::vector<std::string>& moenstre, const std::string& ifname);

// The words of a command (split at spaces, no shell), each "%s" in them replaced by peer; with no "%s"
// the peer comes last. Empty for an empty command.
std::vector<std::string> KommandoOrd(std::string_view kommando, const std::string& peer);

} // namespace km::platform::link
