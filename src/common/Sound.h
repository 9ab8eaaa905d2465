#pragma once

#include <string>

namespace km {

// Plays wave sounds. Playing never blocks the caller.
class Sound {
public:
    virtual ~Sound() = default;
    // Starts the wave file at path. False when it cannot be played: missing or unreadable file, data that
    // is not a PCM wave, or no audio output on this machine.
    virtual bool Play(const std::string& path) = 0;
    // As Play, but repeats the sound until Stop.
    virtual bool PlayLooped(const std::string& path) = 0;
    // Ends a sound that is playing; nothing when none is.
    virtual void Stop() = 0;
};

} // namespace km
