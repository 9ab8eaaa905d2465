#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "common/Sound.h"

class QSoundEffect;

namespace km::platform {

// True for a RIFF/WAVE image with a PCM "fmt " chunk (1 or 2 channels, 8 or 16 bits) and a non-empty
// "data" chunk: what the sound output can play.
bool IsPcmWave(const QByteArray& image);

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
    std::unique_ptr<QSoundEffect> effect_;
};

} // namespace km::platform
