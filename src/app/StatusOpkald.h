#pragma once

// The status window's part of a call: the tracer's state events, the preparation of a new call
// (Opkaldsstart), the receiver-lifted timer that starts charged time on an analogue modem and the
// connected timer two seconds after the connection came up.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/DialupNetwork.h"

namespace km {

class Clock;
class Dialogs;
class Maaler;
class MaaleTimere;
class Opkaldsdata;
class SettingsStore;
class StatusVisning;
class TilslutVisning;
struct ProgramValues;

struct StatusOpkaldPorte {
    const Clock& clock;
    Dialogs& dialogs;
    SettingsStore& store;
    Opkaldsdata& data;
    ProgramValues& prog;
    Maaler& maaler;
    StatusVisning& status;
    TilslutVisning& tilslut;
    MaaleTimere& timere;
};

class StatusOpkald {
public:
    explicit StatusOpkald(const StatusOpkaldPorte& porte);

    // The entry name of a connection in the tracer's list; nothing when it is no longer there.
    std::function<std::optional<std::string>(RasHandle)> FindForbindelse;
    // The right to make a call (retOpkald); unset: every call is allowed.
    std::function<bool()> HarOpkaldsret;
    // The network charges its calls from their first state: it has no receiver-lifted phase, so the call is
    // charged at once whatever "ISDN" says. Unset: a modem network.
    std::function<bool()> UdenRoeretLoeftes;
    // The call overview's list belongs to another month now.
    std::function<void()> TomOversigt;

    // The tracer's OnStateChange: the status text, then EfterTilstand.
    void OnStateChange(RasHandle hConn, int oldState, int newState);
    // What follows the status text of a state event (for a window that shows the text itself):
    // a new call is prepared, the connected and disconnected states reach the meter.
    void EfterTilstand(RasHandle hConn, int newState, bool nytOpkald);
    // The tracer's OnDisconnected: ends the call whose line dropped without reporting the state.
    void OnDisconnected(RasHandle hConn);

    void Opkaldsstart();
    void timRoeretLoeftesTimer();
    void timForbundetTimer();

private:
    StatusOpkaldPorte p_;
    RasHandle opkald_ = 0; // the connection of the call announced last
};

} // namespace km
