/*
 * Plays a wave file in two stages: the file is read and its header checked here, then its address
 * is handed to an output object loaded from a separate module. The module is loaded at most once
 * for each QtSound, and only after a file has passed the check. Stop before that does nothing.
 */
#include "platform/qt/QtSound.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>

#include "platform/Modul.h"
#include "platform/qt/LydUdgang.h"

namespace km::platform {

namespace {

// Wave files beyond this are not interval sounds; refusing them keeps Play from reading a huge file.
constexpr qint64 kMaxWaveBytes = 16 * 1024 * 1024;

quint32 U32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 U16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Resource paths need the qrc scheme to be a URL: ":/a.wav" becomes "qrc:/a.wav".
QUrl UrlOf(const QString& path) {
    if (path.startsWith(QStringLiteral(":/"))) {
        return QUrl(QStringLiteral("qrc") + path);
    }
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

} // namespace

// Walks the chunks after the 12-byte RIFF header until "data" decides the result. The format chunk
// must come before it, and unknown chunks are skipped.
bool IsPcmWave(const QByteArray& b) {
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") {
        return false;
    }
    bool formatOk = false;
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = U32(b, at + 4);
        const qsizetype body = at + 8;
        // The loop condition guarantees that body is within the image, so the difference is not
        // negative. A chunk that claims more bytes than remain is refused before its fields are
        // read.
        if (size > static_cast<quint32>(b.size() - body)) {
            return false;
        }
        if (id == "fmt ") {
            if (size < 16) {
                return false;
            }
            const quint16 tag = U16(b, body);
            const quint16 channels = U16(b, body + 2);
            const quint32 rate = U32(b, body + 4);
            const quint16 bits = U16(b, body + 14);
            formatOk = (tag == 1 || tag == 0xFFFE) && (channels == 1 || channels == 2) && rate >= 1000 &&
                       rate <= 192000 && (bits == 8 || bits == 16);
        } else if (id == "data") {
            return formatOk && size > 0;
        }
        // Chunks are padded to an even length: a chunk at 12 with size 5 has its body at 20, and
        // the next one starts at 26.
        at = body + static_cast<qsizetype>(size) + (size & 1U);
    }
    return false;
}

std::unique_ptr<LydUdgang> LaesLydModul() {
    if (const auto opret = reinterpret_cast<OpretLydUdgang>(ModulSymbol(kLydModul, kOpretLydUdgang))) {
        return std::unique_ptr<LydUdgang>(opret());
    }
    qWarning("kaldometer: no sound");
    return nullptr;
}

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

bool QtSound::Play(const std::string& path) {
    return Start(QString::fromStdString(path), false);
}

bool QtSound::PlayLooped(const std::string& path) {
    return Start(QString::fromStdString(path), true);
}

void QtSound::Stop() {
    if (udgang_) {
        udgang_->Stop();
    }
}

bool QtSound::Start(const QString& path, bool loop) {
    QFile file(path);
    // The size is tested before opening, so readAll below is bounded by the limit.
    if (path.isEmpty() || file.size() > kMaxWaveBytes || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    if (!IsPcmWave(file.readAll())) {
        return false;
    }
    if (!udgangLaest_) {
        // Set before loading, so a missing module is tried and warned about once, not at each
        // sound.
        udgangLaest_ = true;
        udgang_ = LaesLydModul();
    }
    if (!udgang_ || !udgang_->HarUdgang()) {
        return false;
    }
    udgang_->Spil(UrlOf(path), loop);
    return true;
}

} // namespace km::platform
