#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "metering/Heltalsfejl.h"
#include "metering/KvoteTaellere.h"

namespace km::test {

// Records every integer repair.
class RecordingHeltalsfejl : public HeltalsfejlRetter {
public:
    void Heltalsfejl(const std::string& felt, const std::string& vaerdi) override {
        repairs.emplace_back(felt, vaerdi);
    }
    std::vector<std::pair<std::string, std::string>> repairs;
};

// The quota counters of a running call, as the metering state holds them.
class FakeKvote : public KvoteTaellere {
public:
    void FlytKvote(std::int32_t p1, std::int32_t p2) override {
        NormalTid = NormalTidVedStart + p1;
        BilligTid = BilligTidVedStart + p2;
        ++moves;
    }
    std::int32_t NormalTid = 0;
    std::int32_t BilligTid = 0;
    std::int32_t NormalTidVedStart = 0;
    std::int32_t BilligTidVedStart = 0;
    int moves = 0;
};

} // namespace km::test
