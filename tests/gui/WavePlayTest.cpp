/*
 * Checks what TPlayerWave passes to its sound port for a file, a resource and an image in memory.
 * RecordingSound keeps the path and loop flag of each request and returns its result field, so no
 * audio is needed; the last test builds the player without it.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "TestConfig.h"
#include "gui/WavePlay.h"
#include "support/RecordingSound.h"

namespace km {
namespace {

TEST(TPlayerWave, HandsTheRightSourceAndLoopToTheSoundPort) {
    test::RecordingSound sound;
    TPlayerWave player(sound);
    player.WaveName = QStringLiteral("/usr/share/kaldometer/15min.wav");
    EXPECT_TRUE(player.Play());
    player.Loop = true;
    EXPECT_TRUE(player.Play());
    player.Loop = false;
    player.WhereWave = TWhereWave::wwInResource;
    player.WaveName = QStringLiteral("klokke.wav");
    EXPECT_TRUE(player.Play());
    // A refusal by the port must come back from Play(). The request is still recorded, which makes
    // four entries below.
    sound.result = false;
    EXPECT_FALSE(player.Play());

    ASSERT_EQ(sound.played.size(), 4u);
    EXPECT_EQ(sound.played[0].path, "/usr/share/kaldometer/15min.wav");
    EXPECT_FALSE(sound.played[0].looped);
    EXPECT_TRUE(sound.played[1].looped);
    // A resource name gets Qt's resource prefix, so klokke.wav becomes :/klokke.wav.
    EXPECT_EQ(sound.played[2].path, ":/klokke.wav");
}

TEST(TPlayerWave, ImageInMemoryIsPlayedByteForByte) {
    test::RecordingSound sound;
    TPlayerWave player(sound);
    player.WhereWave = TWhereWave::wwInRAM;
    EXPECT_FALSE(player.Play()); // no image
    EXPECT_TRUE(sound.played.empty());

    QFile wav(QStringLiteral(KALDOMETER_DATA_DIR "/15min.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    player.WaveData = wav.readAll();
    ASSERT_TRUE(player.Play());
    ASSERT_EQ(sound.played.size(), 1u);
    // The port receives a path, so the image reaches it as a file, which must still be readable
    // after Play() returns.
    QFile copy(QString::fromStdString(sound.played[0].path));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), player.WaveData);

    // A changed image is what plays next.
    player.WaveData = player.WaveData.left(100);
    ASSERT_TRUE(player.Play());
    QFile second(QString::fromStdString(sound.played[1].path));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), player.WaveData);
}

TEST(TPlayerWave, RealSoundReturnsFalseForAMissingOrEmptyName) {
    TPlayerWave player;
    player.WaveName = QStringLiteral("/no/such/folder/15min.wav");
    EXPECT_FALSE(player.Play());
    player.WaveName.clear();
    EXPECT_FALSE(player.Play());
    // Stop() must be harmless when no sound was started.
    player.Stop();
}

} // namespace
} // namespace km
