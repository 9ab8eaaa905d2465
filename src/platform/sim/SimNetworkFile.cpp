/*
 * Keeps the network's state as tab-separated text and works out what a connection looks like at a
 * given moment. Serialize and Parse are a pair and must agree on the order of columns. ViewAt
 * computes state, error and visibility from a connection's stored times and the step tables, so no
 * process has to move a dial forward. NextChangeAfter lists the moments at which that result may
 * change, and Prune removes what ViewAt no longer lists. Byte counters work likewise, from stored
 * totals and rates.
 */
#include "platform/sim/SimNetworkFile.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "common/Text.h"

namespace km::platform::sim {

namespace {

// Parse wants exactly this first line, so changing it makes existing files unreadable.
constexpr const char* kMagic = "kaldometer-modemnet 1";

// A state and its time in milliseconds after the dial began. The tables must be in rising order of
// time, because ViewAt takes the last step reached.
struct Step {
    std::int64_t atMs;
    std::uint32_t state;
};

// The states of a dial and when they are reached. The modem spends most of its time dialing and
// training; ISDN connects in about two seconds.
constexpr std::array<Step, 8> kModemSteps = {{{0, RASCS_OpenPort},
                                              {300, RASCS_PortOpened},
                                              {700, RASCS_ConnectDevice},
                                              {5700, RASCS_DeviceConnected},
                                              {5900, RASCS_AllDevicesConnected},
                                              {6100, RASCS_Authenticate},
                                              {7600, RASCS_Authenticated},
                                              {8100, RASCS_Connected}}};
constexpr std::array<Step, 8> kIsdnSteps = {{{0, RASCS_OpenPort},
                                             {100, RASCS_PortOpened},
                                             {200, RASCS_ConnectDevice},
                                             {1200, RASCS_DeviceConnected},
                                             {1300, RASCS_AllDevicesConnected},
                                             {1400, RASCS_Authenticate},
                                             {1900, RASCS_Authenticated},
                                             {2100, RASCS_Connected}}};

constexpr std::int64_t kFailedShownMs = 1000;       // a failed dial shows its error this long
constexpr std::int64_t kDisconnectedShownMs = 1000; // then RASCS_Disconnected this long, then it is gone

const std::array<Step, 8>& Steps(bool isdn) {
    return isdn ? kIsdnSteps : kModemSteps;
}

// A state missing from the table gives 0, the start of the dial, so both tables need every state
// that is asked for here.
std::int64_t StepAt(bool isdn, std::uint32_t state) {
    for (const Step& s : Steps(isdn)) {
        if (s.state == state) {
            return s.atMs;
        }
    }
    return 0;
}

// When and in which state a failing dial stops, relative to the dial.
struct Failure {
    std::int64_t atMs;
    std::uint32_t state;
    std::uint32_t error;
};

// Times count from the dial. Busy comes at 700 + 2500 = 3200 ms on a modem and 200 + 500 = 700 ms
// on ISDN; no answer at 10700 and 4200 ms.
std::optional<Failure> FailureOf(const SimConn& c) {
    switch (c.outcome) {
    case SimFault::Busy:
        return Failure{StepAt(c.isdn, RASCS_ConnectDevice) + (c.isdn ? 500 : 2500), RASCS_ConnectDevice,
                       kRasErrLineBusy};
    case SimFault::NoAnswer:
        return Failure{StepAt(c.isdn, RASCS_ConnectDevice) + (c.isdn ? 4000 : 10000), RASCS_ConnectDevice,
                       kRasErrNoAnswer};
    case SimFault::Auth:
        // The refusal comes when RASCS_Authenticated would have been reached, 7600 ms on a modem
        // and 1900 ms on ISDN, but the state stays at RASCS_Authenticate.
        return Failure{StepAt(c.isdn, RASCS_Authenticated), RASCS_Authenticate, kRasErrAuthFailure};
    case SimFault::None:
        break;
    }
    return std::nullopt;
}

// Empty fields are kept, since columns are told apart by position: an entry without a user still
// has eight. An empty line gives one empty field, so the result has at least one element.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            return out;
        }
        start = tab + 1;
    }
}

// The whole text must be a number: "12x" is refused by the length test, while empty or too large
// text makes stoll throw. out may have been written even when the result is false.
bool ToInt(const std::string& s, std::int64_t& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

const char* FaultName(SimFault f) {
    switch (f) {
    case SimFault::Busy:
        return "busy";
    case SimFault::NoAnswer:
        return "noanswer";
    case SimFault::Auth:
        return "auth";
    case SimFault::None:
        break;
    }
    return "";
}

// The empty name means SimFault::None. An unknown name gives no value, which makes Parse skip the
// line.
std::optional<SimFault> FaultFromName(const std::string& name) {
    for (SimFault f : {SimFault::None, SimFault::Busy, SimFault::NoAnswer, SimFault::Auth}) {
        if (name == FaultName(f)) {
            return f;
        }
    }
    return std::nullopt;
}

// The pointer leads into the vector and holds only until entries are added or removed.
SimEntry* SimNetworkState::FindEntry(const std::string& name) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const SimEntry& e) { return SameText(e.name, name); });
    return it == entries.end() ? nullptr : &*it;
}

const SimEntry* SimNetworkState::FindEntry(const std::string& name) const {
    // The cast is harmless because the other overload only searches; the result becomes const
    // again on return.
    return const_cast<SimNetworkState*>(this)->FindEntry(name);
}

SimConn* SimNetworkState::FindConn(RasHandle h) {
    const auto it = std::find_if(conns.begin(), conns.end(), [h](const SimConn& c) { return c.handle == h; });
    return it == conns.end() ? nullptr : &*it;
}

void SimNetworkState::Prune(std::int64_t nowMs) {
    std::erase_if(conns, [nowMs](const SimConn& c) { return !ViewAt(c, nowMs).listed; });
}

// Depends on nothing but the record and the time, so every process that reads the same file at the
// same moment sees the same state.
SimConnView ViewAt(const SimConn& c, std::int64_t nowMs) {
    SimConnView v;
    const std::int64_t t = nowMs - c.dialMs;
    // A dropped line is tested first and overrides all else: the default view is returned, without
    // RASCS_Disconnected being shown.
    if (c.dropMs != 0 && nowMs >= c.dropMs) {
        return v; // the line went dead: gone without a word
    }

    // The dial itself.
    const auto failure = FailureOf(c);
    std::int64_t goneAt = -1; // relative to the dial; -1: stays up
    // Each step reached overwrites the one before, so the latest remains. At 6000 ms a modem is at
    // RASCS_AllDevicesConnected, reached at 5900.
    for (const Step& s : Steps(c.isdn)) {
        // Needed because a failure can come later than the following steps: no answer shows at
        // 10700 ms on a modem, but RASCS_DeviceConnected would be due at 5700.
        if (failure && s.atMs > StepAt(c.isdn, failure->state)) {
            break; // a failing dial never gets past the state it fails in
        }
        if (t >= s.atMs) {
            v.state = s.state;
        }
    }
    if (failure) {
        // A busy modem dial shows its error from 3200 ms, RASCS_Disconnected from 4200 ms, with
        // the error still set, and is gone at 5200 ms.
        if (t >= failure->atMs) {
            v.state = failure->state;
            v.error = failure->error;
        }
        if (t >= failure->atMs + kFailedShownMs) {
            v.state = RASCS_Disconnected;
        }
        goneAt = failure->atMs + kFailedShownMs + kDisconnectedShownMs;
    } else if (c.dropAfterSeconds > 0) {
        // The seconds count from RASCS_Connected and not from the dial: with 30 seconds a modem
        // connection is gone at 8100 + 30000 = 38100 ms.
        goneAt = StepAt(c.isdn, RASCS_Connected) + std::int64_t{c.dropAfterSeconds} * 1000;
    }

    if (c.hangUpMs != 0) {
        const std::int64_t h = c.hangUpMs - c.dialMs;
        // A hang-up counts only if it comes before the connection would go by itself. It then sets
        // the end anew: hung up at 10000 ms, it shows RASCS_Disconnected until 11000 ms.
        if (goneAt < 0 || h < goneAt) {
            if (t >= h) {
                v.state = RASCS_Disconnected;
            }
            goneAt = h + kDisconnectedShownMs;
        }
    }
    // The end itself is excluded, so at goneAt the connection is already off the list. A time
    // before the dial, as after the clock was set back, is not listed either.
    v.listed = t >= 0 && (goneAt < 0 || t < goneAt);
    return v;
}

// Gives an absolute time, or -1 when nothing more is due. It has to follow ViewAt: a moment added
// there but not here would leave the watcher asleep past it.
std::int64_t NextChangeAfter(const SimConn& c, std::int64_t nowMs) {
    // Every moment at which ViewAt may turn out differently; a moment that changes nothing costs one
    // needless look only.
    std::vector<std::int64_t> at;
    for (const Step& s : Steps(c.isdn)) {
        at.push_back(c.dialMs + s.atMs);
    }
    if (const auto failure = FailureOf(c)) {
        at.push_back(c.dialMs + failure->atMs);
        at.push_back(c.dialMs + failure->atMs + kFailedShownMs);
        at.push_back(c.dialMs + failure->atMs + kFailedShownMs + kDisconnectedShownMs);
    } else if (c.dropAfterSeconds > 0) {
        at.push_back(c.dialMs + StepAt(c.isdn, RASCS_Connected) + std::int64_t{c.dropAfterSeconds} * 1000);
    }
    if (c.hangUpMs != 0) {
        at.push_back(c.hangUpMs);
        at.push_back(c.hangUpMs + kDisconnectedShownMs);
    }
    if (c.dropMs != 0) {
        at.push_back(c.dropMs);
    }
    std::int64_t next = -1;
    for (const std::int64_t t : at) {
        // Strictly later than now; a moment already reached would have the watcher wake again and
        // again for the same change.
        if (t > nowMs && (next < 0 || t < next)) {
            next = t;
        }
    }
    return next;
}

const char* DeviceType(bool isdn) {
    return isdn ? "isdn" : "modem";
}
const char* DeviceName(bool isdn) {
    return isdn ? "ISDN-adapter 64000 bps" : "Standardmodem 56000 bps (V.90)";
}

namespace {

// Nineteen digits always fit in 64 bits, so stoull cannot throw here. Signs and blanks are refused
// too.
bool ToU64(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s.size() > 19 || s.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::stoull(s);
    return true;
}

// Stops at the largest value instead of wrapping round, so a counter does not fall back to a small
// number.
std::uint64_t Sat(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

// The moment the line stopped carrying traffic, or nowMs while it lasts.
std::int64_t TrafficEnd(const SimConn& c, std::int64_t nowMs) {
    std::int64_t end = nowMs;
    // A time of 0 means that it has not happened. If both are set, the earlier one counts.
    for (const std::int64_t t : {c.hangUpMs, c.dropMs}) {
        if (t > 0) {
            end = std::min(end, t);
        }
    }
    return end;
}

// The rate is in bytes a second. Splitting it at 1000 keeps the products smaller than rate * ms
// would be: 7500 for 2400 ms gives 7 * 2400 + 500 * 2400 / 1000 = 18000.
std::uint64_t RateBytes(std::uint64_t rate, std::int64_t fromMs, std::int64_t toMs) {
    if (rate == 0 || toMs <= fromMs) {
        return 0;
    }
    const auto ms = static_cast<std::uint64_t>(toMs - fromMs);
    return rate / 1000 * ms + rate % 1000 * ms / 1000;
}

} // namespace

// The stored totals are those at rateMs, to which the rates add what they carried since. With 1000
// bytes stored and a rate of 4000, ten seconds later it is 41000.
RasLinkBytes BytesAt(const SimConn& c, std::int64_t nowMs) {
    const std::int64_t end = TrafficEnd(c, nowMs);
    const SimTraffic& t = c.traffic;
    return {Sat(t.rx, RateBytes(t.rxRate, t.rateMs, end)), Sat(t.tx, RateBytes(t.txRate, t.rateMs, end))};
}

void AddTraffic(SimConn& c, std::int64_t nowMs, std::uint64_t rx, std::uint64_t tx,
                std::optional<std::uint64_t> rxRate, std::optional<std::uint64_t> txRate) {
    // Must be taken before the rates change, as it is worked out from the old ones.
    const RasLinkBytes now = BytesAt(c, nowMs);
    SimTraffic& t = c.traffic;
    if (rxRate || txRate) {
        // What the old rates carried until now is kept; the new ones count from now.
        t.rx = now.received;
        t.tx = now.sent;
        // A direction without a new rate keeps its old one. Both totals were brought up to date
        // above because the two directions share rateMs.
        t.rxRate = rxRate.value_or(t.rxRate);
        t.txRate = txRate.value_or(t.txRate);
        t.rateMs = nowMs;
    }
    // Without new rates rateMs stays as it was, so the bytes carried since are still added by
    // BytesAt and are not counted twice.
    t.rx = Sat(t.rx, rx);
    t.tx = Sat(t.tx, tx);
}

// Text fields are written as they are, without escaping, so they must have passed ValidField or be
// free of tabs and line breaks otherwise.
std::string Serialize(const SimNetworkState& s) {
    std::ostringstream out;
    out << kMagic << '\n' << "next\t" << s.nextHandle << '\n';
    for (const SimEntry& e : s.entries) {
        out << "entry\t" << e.name << '\t' << e.number << '\t' << (e.isdn ? 1 : 0) << '\t' << e.user << '\t'
            << e.passwordHash << '\t' << FaultName(e.fail) << '\t' << e.dropAfterSeconds << '\n';
    }
    for (const SimConn& c : s.conns) {
        out << "conn\t" << c.handle << '\t' << c.entry << '\t' << (c.isdn ? 1 : 0) << '\t'
            << FaultName(c.outcome) << '\t' << c.dropAfterSeconds << '\t' << c.dialMs << '\t' << c.hangUpMs
            << '\t' << c.dropMs << '\n';
        const SimTraffic& t = c.traffic;
        // Must come right after its own conn line, since Parse attaches it to the last connection
        // read. All zeros are left out, which reads back as the default.
        if (t.rx != 0 || t.tx != 0 || t.rxRate != 0 || t.txRate != 0) {
            out << "traffic\t" << c.handle << '\t' << t.rx << '\t' << t.tx << '\t' << t.rxRate << '\t'
                << t.txRate << '\t' << t.rateMs << '\n';
        }
    }
    return out.str();
}

std::optional<SimNetworkState> Parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    // Without the right first line there is no result, and Update then refuses to overwrite the
    // file.
    if (!std::getline(in, line) || line != kMagic) {
        return std::nullopt;
    }
    SimNetworkState s;
    while (std::getline(in, line)) {
        const auto f = SplitTabs(line);
        std::int64_t a = 0, b = 0, c = 0, d = 0, e = 0, g = 0;
        // Zero and negative values are skipped, leaving the default, because handle 0 stands for
        // no connection.
        if (f[0] == "next" && f.size() == 2 && ToInt(f[1], a) && a > 0) {
            s.nextHandle = static_cast<RasHandle>(a);
        } else if (f[0] == "entry" && f.size() == 8 && ToInt(f[3], a) && ToInt(f[7], b) &&
                   FaultFromName(f[6])) {
            s.entries.push_back({f[1], f[2], a != 0, f[4], f[5], *FaultFromName(f[6]), static_cast<int>(b)});
        } else if (f[0] == "conn" && f.size() == 9 && ToInt(f[1], a) && ToInt(f[3], b) &&
                   FaultFromName(f[4]) && ToInt(f[5], c) && ToInt(f[6], d) && ToInt(f[7], e) &&
                   ToInt(f[8], g) && a > 0) {
            s.conns.push_back({static_cast<RasHandle>(a), f[2], b != 0, *FaultFromName(f[4]),
                               static_cast<int>(c), d, e, g, SimTraffic{}});
        } else if (f[0] == "traffic" && f.size() == 7 && ToInt(f[1], a) && !s.conns.empty() &&
                   s.conns.back().handle == static_cast<RasHandle>(a)) {
            // Filled apart and assigned only when every number was read, so a damaged line does
            // not leave the connection with half its counters.
            SimTraffic t;
            if (ToU64(f[2], t.rx) && ToU64(f[3], t.tx) && ToU64(f[4], t.rxRate) && ToU64(f[5], t.txRate) &&
                ToInt(f[6], b)) {
                t.rateMs = b;
                s.conns.back().traffic = t;
            }
        }
        // Anything else is skipped: a newer writer's lines must not make the network unreadable.
    }
    return s;
}

// A tab would shift the columns after it and a line break would split the record. Empty text is
// allowed.
bool ValidField(const std::string& s) {
    return s.find_first_of("\t\r\n") == std::string::npos;
}

} // namespace km::platform::sim
