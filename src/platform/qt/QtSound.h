#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "common/Sound.h"

namespace km::platform {

class LydUdgang;

// True for a RIFF/WAVE image with a PCM "fmt " chunk (1 or 2 channels, 8 or 16 bits) and a non-empty
// "data" chunk: what the sound output can play.
bool IsPcmWave(const QByteArray& image);

// Qt Multimedia's part of the sound, from its module beside the program (the build tree) or in
// lib/kaldometer/ of the installed tree; nothing (and a warning) when it is missing.
std::unique_ptr<LydUdgang> LaesLydModul();

// Sound through Qt Multimedia. Play checks the file and the audio output at once and returns; the sound
// plays from the event loop.
class QtSound : public Sound {
public:
    QtSound();
    ~QtSound() override;
    QtSound(const QtSound&) = delete;
    QtSound& operator=(const QtSound&) = delete;

    bool Play(const std::string& path) override;
    bool PlayLooped(const std::string& path) override;
    void Stop() override;

private:
    bool Start(const QString& path, bool loop);
    // Qt Multimedia's part, loaded at the first sound that can play.
    std::unique_ptr<LydUdgang> udgang_;
    bool udgangLaest_ = false;
};

} // namespace km::platform
