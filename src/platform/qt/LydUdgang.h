#pragma once

// The audio output of QtSound, which alone needs Qt Multimedia. It lives in a module of its own (qt/lyd/),
// loaded at the first sound, so that the program starts without Qt Multimedia and the audio libraries
// behind it.

#include <QUrl>

namespace km::platform {

class LydUdgang {
public:
    virtual ~LydUdgang() = default;
    virtual bool HarUdgang() const = 0;
    virtual void Spil(const QUrl& kilde, bool loop) = 0;
    virtual void Stop() = 0;
};

// The module's one entry point: a new output, owned by the caller.
using OpretLydUdgang = LydUdgang* (*)();
inline constexpr const char* kOpretLydUdgang = "km_opret_lyd_udgang";
inline constexpr const char* kLydModul = "kaldometer-lyd.so";

} // namespace km::platform
