// The module with Qt Multimedia: one sound effect, played from the event loop.

#include <memory>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

#include "platform/qt/LydUdgang.h"

namespace {

// Keeps one QSoundEffect for its whole life, created at the first Spil, so a new sound replaces
// the one playing. Stop before any Spil does nothing.
class QtLydUdgang : public km::platform::LydUdgang {
public:
    bool HarUdgang() const override { return !QMediaDevices::audioOutputs().isEmpty(); }

    void Spil(const QUrl& kilde, bool loop) override {
        if (!effect_) {
            effect_ = std::make_unique<QSoundEffect>();
        }
        effect_->stop();
        // Setting the source loads the sound, so a repeat of the same one skips it.
        if (effect_->source() != kilde) {
            effect_->setSource(kilde);
        }
        effect_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
        effect_->play();
    }

    void Stop() override {
        if (effect_) {
            effect_->stop();
        }
    }

private:
    std::unique_ptr<QSoundEffect> effect_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) km::platform::LydUdgang* km_opret_lyd_udgang() {
    // The caller takes ownership of the new object.
    return new QtLydUdgang;
}
