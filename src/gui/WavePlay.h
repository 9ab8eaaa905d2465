#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryFile>

#include <memory>

#include "common/Sound.h"

namespace km {

enum class TWhereWave { wwInFile, wwInResource, wwInRAM };

// The wave player. Play never blocks: with Async off the sound still plays while the event loop runs,
// because the UI thread must keep serving the connection tracer during the sound.
class TPlayerWave : public QObject {
    Q_OBJECT

public:
    // Plays through Qt Multimedia.
    explicit TPlayerWave(QObject* parent = nullptr);
    // Plays through the given port, which must outlive the player.
    explicit TPlayerWave(Sound& sound, QObject* parent = nullptr);
    ~TPlayerWave() override;

    QString WaveName; // a file, or a resource name (":/..." or a bare name)
    TWhereWave WhereWave = TWhereWave::wwInFile;
    bool Loop = false;
    bool Async = false;
    QByteArray WaveData; // a complete wave file image, for wwInRAM

    // False when the sound cannot be played (missing file, bad data, no audio output).
    bool Play();
    void Stop();

private:
    QString Source();

    std::unique_ptr<Sound> own_;
    Sound& sound_;
    std::unique_ptr<QTemporaryFile> ram_;
    QByteArray ramWritten_;
};

} // namespace km
