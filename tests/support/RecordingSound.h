#pragma once

#include <string>
#include <vector>

#include "common/Sound.h"

namespace km::test {

// Records what it was asked to play and answers with result.
class RecordingSound : public Sound {
public:
    struct Played {
        std::string path;
        bool looped;
    };
    bool Play(const std::string& path) override {
        played.push_back({path, false});
        return result;
    }
    bool PlayLooped(const std::string& path) override {
        played.push_back({path, true});
        return result;
    }
    void Stop() override { ++stops; }

    std::vector<Played> played;
    int stops = 0;
    bool result = true;
};

} // namespace km::test
