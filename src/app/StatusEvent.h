#pragma once

// The status window's first answer to a tracer state event: which text the status shows and whether the
// event begins a new call (the call start then follows).

#include <cstdint>
#include <optional>
#include <string>

#include "metering/ProgramValues.h"

namespace km {

struct StatusEventResult {
    std::string tekst;
    bool nytOpkald = false;
};

// entryName: the connection's entry name from the tracer's list, nothing when it is no longer there
// (the previous call's name then stays). A new call sets OpkaldMeldt, Forbindelsesnavn and
// Forbindelsesnoegle and shows "Ringer op til %s...".
StatusEventResult MeldTilstand(ProgramValues& values, std::uint32_t newState,
                               const std::optional<std::string>& entryName);

// A call of connection navn is announced (its first state, or a waiting connection that takes the line
// over): OpkaldMeldt, Forbindelsesnavn and Forbindelsesnoegle (nothing: the previous call's name stays);
// the text is "Ringer op til %s...".
std::string MeldOpkald(ProgramValues& values, const std::optional<std::string>& navn);

// The status window without a meter follows a call only: MeldTilstand, and a call that connected or ended
// is no longer the one announced.
StatusEventResult FoelgTilstand(ProgramValues& values, std::uint32_t newState,
                                const std::optional<std::string>& entryName);
// ... and a line that vanished ends it too.
void FoelgForbindelseVaek(ProgramValues& values);

} // namespace km
