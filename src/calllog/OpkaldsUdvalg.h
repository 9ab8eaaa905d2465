#pragma once

// The calls marked in the call overview, as the price comparison reads them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/DateTime.h"

namespace km {

// One call of the overview's selection: its date, its "Kl." text ("hh:nn"), its charged seconds and its
// bytes (nothing for a call without a count, which a data scheme prices as 0 MB).
struct ValgtOpkald {
    TDateTime Dato = 0;
    std::string Klokken;
    std::int32_t Sek = 0;
    std::optional<std::uint64_t> Bytes;
};

// The call overview as the comparison reads it. The overview implements it; until it does, the comparison
// has none and its overview mode is disabled.
class OpkaldsUdvalg {
public:
    virtual ~OpkaldsUdvalg() = default;
    // The rows selected in the overview, in the overview's order.
    virtual std::vector<ValgtOpkald> ValgteOpkald() const = 0;
    // "0" for none, the row's duration text for one, the overview's total of the selected calls for more.
    virtual std::string SamletVarighed() const = 0;
    // The overview window is open now.
    virtual bool ErAaben() const = 0;
    // Shows the hint "Marker de opkald, ..." in the overview.
    virtual void VisHint(const std::string& hint) = 0;
    // Opens the overview modally through the status window (which checks the right to change it first).
    virtual void AabnModal() = 0;
    // The return flag Prissammenligningsretur: set when the comparison closes itself for the user to mark
    // calls; the overview, closed while it is set, stays open and shows the comparison again.
    virtual void SaetPrissammenligningsretur(bool sat) = 0;
};

} // namespace km
