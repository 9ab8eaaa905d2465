#pragma once

#include <cstdint>
#include <optional>

#include "metering/DialupNetwork.h"

namespace km {

// The bytes of one call from the link counters read at each tick of charged time. The total only
// grows: a reading below the one before (the interface re-created, a counter that wrapped) counts
// from zero again, and a reading after unreadable ones starts afresh, so neither makes the total go
// down or jump by what the counters held before.
class DataTaeller {
public:
    // Charged time begins: the reading then (nothing when it could not be read) is the call's zero.
    void Start(const std::optional<RasLinkBytes>& aflaesning);
    // A reading at a tick; nothing when it could not be read.
    void Aflaes(const std::optional<RasLinkBytes>& aflaesning);

    // The bytes received and sent since Start; nothing while no reading at all has succeeded.
    std::optional<std::uint64_t> Bytes() const;
    // A reading has failed during this call.
    bool Fejlet() const { return fejlet_; }

private:
    std::optional<RasLinkBytes> sidste_;
    std::uint64_t total_ = 0;
    bool laest_ = false;
    bool fejlet_ = false;
};

} // namespace km
