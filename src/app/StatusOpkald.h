#pragma once

// The status window's part of a call: the tracer's state events, the preparation of a new call
// (Opkaldsstart), the start of charged time (on an analogue modem by the receiver-lifted timer, on a network
// that reports its link from the connected state) and the connected timer two seconds after the connection
// came up.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <vector>

#include "common/Udsender.h"
#include "metering/DialupNetwork.h"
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
// that; on a network charged from the connection from when it was seen connected). It becomes the metered
// call when the first one ends, or is recorded on its own when it ends first.
class StatusOpkald {
public:
    explicit StatusOpkald(const StatusOpkaldPorte& porte);
    ~StatusOpkald();
    StatusOpkald(const StatusOpkald&) = delete;
    StatusOpkald& operator=(const StatusOpkald&) = delete;

    // The entry name of a connection in the tracer's list; nothing when it is no longer there.
    std::function<std::optional<std::string>(RasHandle)> FindForbindelse;
    // While the tracer's event is handled: the tick at which the network saw the change (a call charged from
    // its connection is charged from then, the end of a call to then); unset or nothing: now, or the meter's
    // own last tick at the end.
    std::function<std::optional<std::int64_t>()> HaendelsesTick;
    // The right to make a call (retOpkald); unset: every call is allowed.
    std::function<bool()> HarOpkaldsret;
    // When the network's calls begin to be charged (DialupNetwork::ChargedFrom). Unset: a modem network.
    std::function<ChargeStart()> Afregning;
    // Milliseconds since the network first saw the connection; on a network charged from the first state
    // such a call is charged from then.
    std::function<std::int64_t(RasHandle)> Alder;
    // The call overview's list belongs to another month now.
    Udsender<> TomOversigt;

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
        OpkaldsStart set;                      // when it was first seen
        std::optional<OpkaldsStart> forbundet; // when it was first seen connected
        std::uint32_t tilstand = 0;
    };

    void EfterTilstand(RasHandle hConn, int newState, bool nytOpkald);
    void GlemEgetOpkald();
    // A call is announced, waits for the receiver or is metered.
    bool OpkaldIGang() const;
    void AndenTilstand(RasHandle hConn, std::uint32_t state);
    // Charged time begins at the connected state, not at the first state or the receiver-lifted delay.
    bool FraForbindelse() const;
    // The moment the network saw the event being handled.
    OpkaldsStart Haendelse() const;
    // Charged time begins at the first state event: ISDN, or a network charged from the first state.
    bool FraFoersteTilstand() const;
    // Where charged time of a call first seen at set begins, unless it is charged from its connection.
    OpkaldsStart Betalt(const OpkaldsStart& set) const;
    // Where charged time of the other connection begins; nothing while it has not begun.
    std::optional<OpkaldsStart> Betalt(const AndenForbindelse& a) const;
    // Charged time of a call that is announced: the receiver-lifted timer, or at once.
    void StartBetaling(const std::optional<OpkaldsStart>& fra);
    // After the metered call ended: the oldest waiting connection becomes the call.
    void OvertagAnden();

    StatusOpkaldPorte p_;
    RasHandle opkald_ = 0; // the connection of the call announced last
    std::vector<AndenForbindelse> andre_;
    Abonnement opkaldSlut_;
};

} // namespace km
