/*
 * Turns the chosen wave source into a file name and hands it to a Sound port. Play asks Source for
 * the name on each call and gives up when it is empty, so changed fields take effect at the next
 * Play.
 */
#include "gui/WavePlay.h"

#include "platform/qt/QtSound.h"

namespace km {

namespace {

std::unique_ptr<Sound> MakeQtSound() {
    return std::make_unique<platform::QtSound>();
}

} // namespace

// own_ is declared before sound_ and so is initialised first, which *own_ relies on.
TPlayerWave::TPlayerWave(QObject* parent) : QObject(parent), own_(MakeQtSound()), sound_(*own_) {}

TPlayerWave::TPlayerWave(Sound& sound, QObject* parent) : QObject(parent), sound_(sound) {}

TPlayerWave::~TPlayerWave() {
    // Stops before the members go, as the temporary file is deleted with them.
    sound_.Stop();
}

QString TPlayerWave::Source() {
    switch (WhereWave) {
    case TWhereWave::wwInFile:
        return WaveName;
    case TWhereWave::wwInResource:
        if (WaveName.isEmpty()) {
            return {};
        }
        // "ding.wav" becomes ":/ding.wav"; a name starting with a colon is left alone.
        return WaveName.startsWith(u':') ? WaveName : QStringLiteral(":/") + WaveName;
    case TWhereWave::wwInRAM:
        break;
    }
    if (WaveData.isEmpty()) {
        return {};
    }
    // The sound output reads files; the image goes to a private temporary file, rewritten when it changes.
    if (!ram_ || ramWritten_ != WaveData) {
        ram_ = std::make_unique<QTemporaryFile>();
        // The flush puts the bytes on disk before another reader opens the file by name.
        if (!ram_->open() || ram_->write(WaveData) != WaveData.size() || !ram_->flush()) {
            ram_.reset();
            ramWritten_.clear();
            return {};
        }
        ramWritten_ = WaveData;
    }
    return ram_->fileName();
}

bool TPlayerWave::Play() {
    const QString source = Source();
    if (source.isEmpty()) {
        return false;
    }
    const std::string path = source.toStdString();
    return Loop ? sound_.PlayLooped(path) : sound_.Play(path);
}

void TPlayerWave::Stop() {
    sound_.Stop();
}

} // namespace km
