#pragma once

// The simulated modem network's shared state: its phonebook and its live connections, in one small
// text file that every process reads and writes. A connection stores only when it was dialed, hung up
// or dropped; its state at any moment follows from those times, so no process has to drive it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "metering/DialupNetwork.h"

namespace km::platform::sim {

enum class SimFault { None, Busy, NoAnswer, Auth };

const char* FaultName(SimFault f); // "", "busy", "noanswer", "auth"
std::optional<SimFault> FaultFromName(const std::string& name);

struct SimEntry {
    std::string name;
    std::string number;
    bool isdn = false;
    std::string user;
    std::string passwordHash; // empty: the password is not checked
    SimFault fail = SimFault::None;
    int dropAfterSeconds = 0; // 0: the line holds
};

struct SimTraffic {
    std::uint64_t rx = 0;
    std::uint64_t tx = 0;
    std::uint64_t rxRate = 0;
    std::uint64_t txRate = 0;
    std::int64_t rateMs = 0;
};

struct SimConn {
    RasHandle handle = 0;
    std::string entry;
    bool isdn = false;
    SimFault outcome = SimFault::None; // decided when dialed (entry fault or refused password)
    int dropAfterSeconds = 0;
    std::int64_t dialMs = 0; // milliseconds since the epoch
    std::int64_t hangUpMs = 0;
    std::int64_t dropMs = 0;
    // Its traffic (kaldometer-modem traffic): bytes so far, and a rate in bytes a second from rateMs on.
    SimTraffic traffic;
};

struct SimNetworkState {
    RasHandle nextHandle = 1;
    std::vector<SimEntry> entries;
    std::vector<SimConn> conns;

    SimEntry* FindEntry(const std::string& name); // without regard to case
    const SimEntry* FindEntry(const std::string& name) const;
    SimConn* FindConn(RasHandle h);
    // Drops the connections that have left the list by now.
    void Prune(std::int64_t nowMs);
};

// What a connection looks like at a moment.
struct SimConnView {
    bool listed = false;
    std::uint32_t state = RASCS_OpenPort;
    std::uint32_t error = 0;
};
SimConnView ViewAt(const SimConn& conn, std::int64_t nowMs);
// The link counters of a connection at a moment: what was added, and its rate while the line was up.
RasLinkBytes BytesAt(const SimConn& conn, std::int64_t nowMs);
// Adds bytes and, when given, sets a new rate from nowMs.
void AddTraffic(SimConn& conn, std::int64_t nowMs, std::uint64_t rx, std::uint64_t tx,
                std::optional<std::uint64_t> rxRate, std::optional<std::uint64_t> txRate);

// The first moment after nowMs (ms since the epoch) at which the connection may look different, or -1
// when it stays as it is until someone writes to the network.
std::int64_t NextChangeAfter(const SimConn& conn, std::int64_t nowMs);

const char* DeviceType(bool isdn);
const char* DeviceName(bool isdn);

// Text form; Parse returns nothing for a file that is not ours.
std::string Serialize(const SimNetworkState& state);
std::optional<SimNetworkState> Parse(const std::string& text);

// Password hashes (Argon2id through the password module, SimAdgangskode.cpp); never stores or prints the
// password itself. Without the module no hash is made (empty) and no password matches.
std::string HashPassword(const std::string& password);
bool CheckPassword(const std::string& hash, const std::string& password);

// Names and other fields must not break the line format.
bool ValidField(const std::string& s);

} // namespace km::platform::sim
