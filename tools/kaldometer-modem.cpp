// Control of the simulated modem network: its phonebook and its lines, as another dialer sees them.

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ConnTrace.h"
#include "common/Faelles.h"
#include "common/Tekst.h"
#include "platform/Paths.h"
#include "platform/Sprogmiljoe.h"
#include "platform/sim/SimModemNetwork.h"

using namespace km;
using km::platform::sim::SimModemNetwork;

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  kaldometer-modem entries\n"
    "  kaldometer-modem add-entry NAME [--number N] [--isdn] [--user U --password P]\n"
    "                   [--fail busy|noanswer|auth] [--drop-after SECONDS]\n"
    "  kaldometer-modem remove-entry NAME\n"
    "  kaldometer-modem dial NAME [--user U --password P]\n"
    "  kaldometer-modem hangup NAME\n"
    "  kaldometer-modem drop NAME\n"
    "  kaldometer-modem traffic NAME [--rx BYTES] [--tx BYTES] [--rx-rate BYTES/S] [--tx-rate BYTES/S]\n"
    "  kaldometer-modem status\n";

// Exit code 2 means the command line was wrong, 1 from Fail that the request itself failed. Both
// write to stderr, so stdout carries results only.
int Usage(const std::string& why = {}) {
    if (!why.empty()) {
        std::cerr << "kaldometer-modem: " << why << "\n";
    }
    std::cerr << kUsage;
    return 2;
}

int Fail(const std::string& why) {
    std::cerr << "kaldometer-modem: " << why << "\n";
    return 1;
}

// Success prints nothing here. A failure shows the network's text with the number after it, since
// the text changes with the language and the number does not.
int Result(SimModemNetwork& net, unsigned rc) {
    return rc == kRasOk ? 0 : Fail(net.ErrorText(rc) + " (" + std::to_string(rc) + ")");
}

// A repeated option keeps its last value, because ParseArgs assigns into the map. A flag is stored
// as "1".
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
};

// Options that take a value, and flags that do not; anything else is a usage error.
bool ParseArgs(int argc, char** argv, const std::vector<std::string>& valued,
               const std::vector<std::string>& flags, Args& out, std::string& why) {
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Only a leading "--" makes an option; "-x" counts as a name.
        if (a.rfind("--", 0) != 0) {
            out.positional.push_back(a);
            continue;
        }
        if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
            out.options[a] = "1";
        } else if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
            if (i + 1 >= argc) {
                why = a + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: in "dial A --user --password x"
            // the user becomes "--password" and x a second positional, which main then refuses.
            out.options[a] = argv[++i];
        } else {
            why = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// An option that was left out and one given as empty text both return "". Callers that must tell
// them apart look in options.count first.
std::string Opt(const Args& a, const std::string& name) {
    const auto it = a.options.find(name);
    return it == a.options.end() ? std::string() : it->second;
}

} // namespace

int main(int argc, char** argv) {
    // The network's own texts (states, errors) in the locale's language; this tool's are English.
    VaelgSprog(platform::MiljoetsSprog());
    if (argc < 2) {
        return Usage();
    }
    const std::string cmd = argv[1];
    std::vector<std::string> valued, flags;
    // One NAME is the rule; only entries and status change it.
    std::size_t names = 1;
    if (cmd == "entries" || cmd == "status") {
        names = 0;
    } else if (cmd == "add-entry") {
        valued = {"--number", "--user", "--password", "--fail", "--drop-after"};
        flags = {"--isdn"};
    } else if (cmd == "dial") {
        valued = {"--user", "--password"};
    } else if (cmd == "traffic") {
        valued = {"--rx", "--tx", "--rx-rate", "--tx-rate"};
    } else if (cmd != "remove-entry" && cmd != "hangup" && cmd != "drop") {
        // remove-entry, hangup and drop pass with both lists empty, so ParseArgs refuses every
        // option given to them.
        return Usage("unknown command " + cmd);
    }
    Args args;
    std::string why;
    if (!ParseArgs(argc, argv, valued, flags, args, why)) {
        return Usage(why);
    }
    if (args.positional.size() != names) {
        return Usage(names == 0 ? cmd + " takes no name" : cmd + " needs one NAME");
    }
    const std::string name = names ? args.positional[0] : std::string();

    SimModemNetwork net(platform::DataFolder());

    if (cmd == "entries") {
        std::vector<std::string> entries;
        if (const unsigned rc = net.EnumEntries(entries); rc != kRasOk) {
            return Result(net, rc);
        }
        for (const auto& e : entries) {
            std::cout << e << "\n";
        }
        return 0;
    }
    if (cmd == "status") {
        std::vector<RasConnRecord> buf(16);
        std::size_t count = 0;
        unsigned rc = net.EnumConnections(buf, count);
        // Sixteen records are tried first. If they are too few, count holds the number needed and
        // the list is fetched once more; should it have grown again in between, that error is
        // reported like any other.
        if (rc == kRasErrBufferTooSmall) {
            buf.assign(count, RasConnRecord{});
            rc = net.EnumConnections(buf, count);
        }
        if (rc != kRasOk) {
            return Result(net, rc);
        }
        for (std::size_t i = 0; i < count; ++i) {
            RasConnStatus st;
            if (net.GetConnectStatus(buf[i].hrasconn, st) != kRasOk) {
                continue; // left the list meanwhile
            }
            std::cout << buf[i].hrasconn << '\t' << buf[i].szEntryName << '\t' << st.rasconnstate << '\t'
                      << TilstandTekst(st.rasconnstate) << "\n";
        }
        return 0;
    }
    if (cmd == "add-entry") {
        platform::sim::SimEntry e;
        e.name = name;
        e.number = Opt(args, "--number");
        e.isdn = !Opt(args, "--isdn").empty();
        e.user = Opt(args, "--user");
        if (args.options.count("--fail")) {
            const auto f = platform::sim::FaultFromName(Opt(args, "--fail"));
            // The name of the None fault is refused too: leaving out --fail is the way to ask for
            // no fault.
            if (!f || *f == platform::sim::SimFault::None) {
                return Usage("--fail takes busy, noanswer or auth");
            }
            e.fail = *f;
        }
        if (args.options.count("--drop-after")) {
            const std::string s = Opt(args, "--drop-after");
            // The digit check comes first because stoi would read "12a" as 12 and accept "-5".
            // Seven digits give at most 9999999, which fits an int, so stoi cannot throw.
            if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 7) {
                return Usage("--drop-after takes whole seconds");
            }
            e.dropAfterSeconds = std::stoi(s);
        }
        return Result(net, net.AddEntry(e, Opt(args, "--password")));
    }
    if (cmd == "remove-entry") {
        return Result(net, net.DeleteEntry(name));
    }
    if (cmd == "dial") {
        RasHandle h = 0;
        unsigned rc = kRasOk;
        // Either option is enough to leave the stored credentials aside: with --user alone, the
        // password goes out as empty text.
        if (args.options.count("--user") || args.options.count("--password")) {
            RasDialParams p;
            p.entryName = name;
            p.userName = Opt(args, "--user");
            p.password = Opt(args, "--password");
            rc = net.Dial(p, {}, h);
        } else {
            rc = net.DialStored(name, h);
        }
        // The handle is printed only for a successful dial; on failure stdout stays empty and
        // Result reports the error.
        if (rc == kRasOk) {
            std::cout << h << "\n";
        }
        return Result(net, rc);
    }
    // hangup, drop, traffic
    const RasHandle h = net.ActiveHandleOf(name);
    if (h == 0) {
        return Fail("no live connection of " + name);
    }
    if (cmd == "traffic") {
        // The optional keeps "not given" apart from 0. A missing --rx or --tx becomes 0 bytes, but
        // a missing rate is handed on as nullopt, whereas "--rx-rate 0" hands on a real 0.
        std::optional<std::uint64_t> v[4];
        const char* navne[4] = {"--rx", "--tx", "--rx-rate", "--tx-rate"};
        for (int i = 0; i < 4; ++i) {
            if (!args.options.count(navne[i])) {
                continue;
            }
            const std::string s = Opt(args, navne[i]);
            // Fifteen digits stay far below the 64-bit limit, so stoull cannot overflow. All four
            // values are checked before Traffic is called, so a bad last one leaves nothing half
            // applied.
            if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 15) {
                return Usage(std::string(navne[i]) + " takes a whole number of bytes");
            }
            v[i] = std::stoull(s);
        }
        return Result(net, net.Traffic(h, v[0].value_or(0), v[1].value_or(0), v[2], v[3]));
    }
    // Every other command has returned by now, so what is not hangup is drop.
    return Result(net, cmd == "hangup" ? net.HangUp(h) : net.Drop(h));
}
