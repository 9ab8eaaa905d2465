#pragma once

// The status window's part of a call: the tracer's state events, the preparation of a new call
// (Opkaldsstart), the receiver-lifted timer that starts charged time on an analogue modem and the
// connected timer two seconds after the connection came up.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <vector>

#include "app/DialupNetwork.h"
#include "metering/Maaler.h"

namespace km {

class Clock;
class Dialogs;
class MaaleTimere;
class Opkaldsdata;
class SettingsStore;
class StatusVisning;
struct ProgramValues;

struct StatusOpkaldPorte {
    const Clock& clock;
    Dialogs& dialogs;
    SettingsStore& store;
    Opkaldsdata& data;
    ProgramValues& prog;
    Maaler& maaler;
    StatusVisning& status;
    MaaleTimere& timere;
};

// A second connection while a call is metered never touches that call: it is announced in the status row,
// and charged from when it was first seen (on an analogue modem from the receiver-lifted delay after
// that). It becomes the metered call when the first one ends, or is recorded on its own when it ends first.
class StatusOpkald {
public:
    explicit StatusOpkald(const StatusOpkaldPorte& porte);
    ~StatusOpkald();
    StatusOpkald(const StatusOpkald&) = delete;
    StatusOpkald& operator=(const StatusOpkald&) = delete;

    // The entry name of a connection in the tracer's list; nothing when it is no longer there.
    std::function<std::optional<std::string>(RasHandle)> FindForbindelse;
    // While the tracer's event is handled: the tick at which it saw the change (the end of a call is
    // charged to then); unset or nothing: the meter's own last tick.
    std::function<std::optional<std::int64_t>()> AfbrudtTick;
    // The right to make a call (retOpkald); unset: every call is allowed.
    std::function<bool()> HarOpkaldsret;
    // The network charges its calls from their first state: it has no receiver-lifted phase, so the call is
    // charged at once whatever "ISDN" says. Unset: a modem network.
    std::function<bool()> UdenRoeretLoeftes;
    // Milliseconds since the network first saw the connection; such a call is charged from then.
    std::function<std::int64_t(RasHandle)> Alder;
    // The call overview's list belongs to another month now.
    std::function<void()> TomOversigt;

    // The tracer's OnStateChange: the status text; a new call is prepared, the connected and disconnected
    // states reach the meter. A connection other than the metered one only has its state announced.
    void OnStateChange(RasHandle hConn, int oldState, int newState);
    // The tracer's OnDisconnected: ends the call whose line dropped without reporting the state.
    void OnDisconnected(RasHandle hConn);

    // fra: the call was seen earlier (a second connection that takes the line over).
    void Opkaldsstart(const std::optional<OpkaldsStart>& fra = std::nullopt);
    void timRoeretLoeftesTimer();
    void timForbundetTimer();

private:
    struct AndenForbindelse {
        RasHandle handle = 0;
        std::string navn;
        OpkaldsStart set; // when it was first seen
        std::uint32_t tilstand = 0;
    };

    void EfterTilstand(RasHandle hConn, int newState, bool nytOpkald);
    void GlemEgetOpkald();
    // A call is announced, waits for the receiver or is metered.
    bool OpkaldIGang() const;
    void AndenTilstand(RasHandle hConn, std::uint32_t state);
    // Charged time begins at the first state event: ISDN, or a network without a receiver-lifted phase.
    bool FraFoersteTilstand() const;
    // Where charged time of a call first seen at set begins.
    OpkaldsStart Betalt(const OpkaldsStart& set) const;
    // After the metered call ended: the oldest waiting connection becomes the call.
    void OvertagAnden();

    StatusOpkaldPorte p_;
    RasHandle opkald_ = 0; // the connection of the call announced last
    std::vector<AndenForbindelse> andre_;
};

} // namespace km
