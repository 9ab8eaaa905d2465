// The simulated network's shared state file of any bytes: parsed, and what it writes parses back to
// the same text.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/sim/SimNetworkFile.h"

using namespace km::platform::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto state = Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!state) {
        return 0;
    }
    const std::string written = Serialize(*state);
    const auto again = Parse(written);
    km::fuzz::Require(again.has_value(), "a written state file does not parse");
    km::fuzz::Require(Serialize(*again) == written, "a written state file does not parse back the same");
    // Every connection seen by a process whose clock says some moment in 2026.
    const std::int64_t now = 1'790'000'000'000;
    for (const SimConn& c : state->conns) {
        ViewAt(c, now);
        const std::int64_t next = NextChangeAfter(c, now);
        km::fuzz::Require(next == -1 || next > now, "the next change of a connection lies in the past");
    }
    SimNetworkState pruned = *state;
    pruned.Prune(now);
    return 0;
}
