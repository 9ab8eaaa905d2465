/*
 * Checks the sound player, the wave check it relies on to refuse files, its separately loaded
 * output part and the system clock. Wave builds small wave images in memory, so each IsPcmWave
 * case can change one property and leave the rest valid. The QtSound cases work on real files: a
 * missing one, a malformed one and the shipped interval sound. Results that depend on the machine
 * are compared with what QMediaDevices reports, so the tests hold both with and without an audio
 * output.
 */
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtEndian>

#include "TestConfig.h"
#include "platform/posix/SystemClock.h"
#include "platform/qt/LydUdgang.h"
#include "platform/qt/QtSound.h"

namespace km::platform {
namespace {

QByteArray Le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A wave image built field by field.
QByteArray Wave(quint16 tag, quint16 channels, quint16 bits, quint32 dataBytes,
                const QByteArray& extraChunk = {}) {
    // The block size and byte rate follow from the other fields, so the header always agrees with
    // itself. For 2 channels of 8 bits that gives 2 bytes per block and 16000 bytes per second at
    // 8000 Hz.
    QByteArray fmt = Le16(tag) + Le16(channels) + Le32(8000) + Le32(8000U * channels * bits / 8) +
                     Le16(static_cast<quint16>(channels * bits / 8)) + Le16(bits);
    // The 16 is the length of fmt: four 2-byte and two 4-byte fields. The extra chunk goes between
    // "fmt " and "data", so a reader must step over it to find the samples.
    QByteArray body = "WAVE" + QByteArray("fmt ") + Le32(16) + fmt + extraChunk + "data" + Le32(dataBytes) +
                      QByteArray(static_cast<qsizetype>(dataBytes), '\x10');
    // The RIFF size leaves out its own 8-byte header. With 100 data bytes and no extra chunk it is
    // 4 + 24 + 8 + 100 = 136, in an image of 144 bytes.
    return "RIFF" + Le32(static_cast<quint32>(body.size())) + body;
}

TEST(IsPcmWave, AcceptsPcmAndRejectsWhatCannotPlay) {
    EXPECT_TRUE(IsPcmWave(Wave(1, 1, 16, 100)));
    EXPECT_TRUE(IsPcmWave(Wave(1, 2, 8, 100)));
    // An odd-sized chunk before the data is padded to an even length.
    EXPECT_TRUE(IsPcmWave(Wave(1, 1, 16, 100, "LIST" + Le32(3) + "abc" + QByteArray(1, '\0'))));

    EXPECT_FALSE(IsPcmWave({}));
    EXPECT_FALSE(IsPcmWave("RIFF"));
    EXPECT_FALSE(IsPcmWave(Wave(2, 1, 16, 100))); // ADPCM
    EXPECT_FALSE(IsPcmWave(Wave(1, 6, 16, 100))); // 5.1 channels
    EXPECT_FALSE(IsPcmWave(Wave(1, 1, 16, 0)));   // no samples
    QByteArray cut = Wave(1, 1, 16, 100);
    cut.chop(10); // data chunk claims more than the file holds
    EXPECT_FALSE(IsPcmWave(cut));
    QByteArray notWave = Wave(1, 1, 16, 100);
    // Offset 8 is the form type, after "RIFF" and the 4-byte size; the chunks behind it stay
    // valid.
    notWave.replace(8, 4, "AVI ");
    EXPECT_FALSE(IsPcmWave(notWave));
}

TEST(IsPcmWave, TheShippedIntervalSoundIsPlayable) {
    QFile f(QStringLiteral(KALDOMETER_DATA_DIR "/15min.wav"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(IsPcmWave(f.readAll()));
}

TEST(QtSound, PlayReturnsFalseAtOnceForWhatCannotBePlayed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bad = dir.filePath(QStringLiteral("bad.wav"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF\x04\0\0\0WAVE");
    // Closing flushes the bytes to disk before Play opens the same path.
    f.close();

    QtSound sound;
    EXPECT_FALSE(sound.Play(dir.filePath(QStringLiteral("mangler.wav")).toStdString()));
    EXPECT_FALSE(sound.Play(bad.toStdString()));
    EXPECT_FALSE(sound.PlayLooped(bad.toStdString()));
    EXPECT_FALSE(sound.Play(""));
    sound.Stop(); // nothing playing: no effect
}

TEST(QtSound, AGoodFilePlaysExactlyWhenThereIsAnAudioOutput) {
    QtSound sound;
    SystemClock clock;
    const auto before = clock.TickCount();
    const bool played = sound.Play(KALDOMETER_DATA_DIR "/15min.wav");
    EXPECT_EQ(played, !QMediaDevices::audioOutputs().isEmpty());
    // Play never waits for the sound to end.
    EXPECT_LT(clock.TickCount() - before, 500);
    sound.Stop();
}

TEST(QtSound, ItsQtMultimediaPartIsLoadedFromTheModuleBesideTheProgram) {
    const std::unique_ptr<LydUdgang> udgang = LaesLydModul();
    // A fatal check, because the next line goes through the pointer.
    ASSERT_NE(udgang, nullptr);
    EXPECT_EQ(udgang->HarUdgang(), !QMediaDevices::audioOutputs().isEmpty());
}

TEST(SystemClock, NowIsLocalDateTimeAndTicksDoNotGoBack) {
    SystemClock clock;
    const QDateTime q = QDateTime::currentDateTime();
    const TDateTime now = clock.Now();
    const CivilDate d = DecodeDate(now);
    EXPECT_EQ(d.year, q.date().year());
    EXPECT_EQ(d.month, q.date().month());
    const TDateTime qNow = EncodeDate(q.date().year(), q.date().month(), q.date().day()) +
                           EncodeTime(q.time().hour(), q.time().minute(), q.time().second(), q.time().msec());
    // TDateTime counts days, so 2.0 / 86400.0 allows two seconds between the two clock readings.
    EXPECT_NEAR(now, qNow, 2.0 / 86400.0);
    const auto t1 = clock.TickCount();
    const auto t2 = clock.TickCount();
    // Equal ticks are allowed, as both calls can fall within the same tick.
    EXPECT_LE(t1, t2);
}

} // namespace
} // namespace km::platform
