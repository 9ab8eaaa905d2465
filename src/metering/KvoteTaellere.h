#pragma once

#include <cstdint>

namespace km {

// The owner of the hour-quota counters of the running call. Every price of an hour-quota call sets
// NormalTid := NormalTidVedStart + p1 and BilligTid := BilligTidVedStart + p2.
class KvoteTaellere {
public:
    virtual ~KvoteTaellere() = default;
    virtual void FlytKvote(std::int32_t p1, std::int32_t p2) = 0;
};

} // namespace km
