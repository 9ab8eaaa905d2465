#include <gtest/gtest.h>

#include <fstream>

#include "settings/MemoryRegistry.h"
#include "support/Fakes.h"
#include "support/TempDir.h"
#include "tariffs/Takstfil.h"

using namespace km;

namespace {

struct TakstfilFixture : ::testing::Test {
    test::TempDir dir;
    MemoryRegistry registry;
    test::FakeClock clock;
    SettingsStore store{registry, clock};
    test::RecordingDialogs dialogs;
    std::string fil = dir.File("takster.km2");

    void SkrivFil(const std::string& stamp) {
        std::ofstream out(fil, std::ios::binary);
        out << "[Start]\r\nTakstfilDato=" << stamp << "\r\n[Takster\\Ny]\r\nTaksttype=2\r\n";
    }
};

} // namespace

TEST_F(TakstfilFixture, ANewerFileIsOfferedAndLoadedOnYes) {
    SkrivFil("2026-12-01");
    dialogs.answers = {DlgAnswer::Yes};
    EXPECT_TRUE(KontrollerTakstfil(store, fil, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Kaldometer har fundet en nyere takstfil end den sidst indlæste. Ønsker du at indlæse den nu?");
    EXPECT_EQ(dialogs.shown[0].title, "Ny takstfil");
    EXPECT_EQ(dialogs.shown[0].buttons, DlgButtons::YesNo);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Question);
    EXPECT_EQ(store.ReadString("Takster\\Ny", "Taksttype", ""), "2");
    EXPECT_EQ(store.ReadString("Start", "TakstfilDato", ""), "2026-12-01");
    EXPECT_EQ(store.ReadString("Start", "TakstfilSidstSpurgt", ""), "2026-12-01");
    // The same file is not offered again.
    EXPECT_FALSE(KontrollerTakstfil(store, fil, dialogs));
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(TakstfilFixture, NoIsRememberedUntilALaterFileComes) {
    SkrivFil("2026-12-01");
    dialogs.answers = {DlgAnswer::No};
    EXPECT_FALSE(KontrollerTakstfil(store, fil, dialogs));
    EXPECT_FALSE(store.SectionExists("Takster"));
    EXPECT_FALSE(KontrollerTakstfil(store, fil, dialogs));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    SkrivFil("2026-12-02");
    dialogs.answers = {DlgAnswer::Yes};
    EXPECT_TRUE(KontrollerTakstfil(store, fil, dialogs));
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(TakstfilFixture, EqualOlderEmptyOrMissingStampsAskNothing) {
    store.WriteString("Start", "TakstfilDato", "2026-12-01");
    for (const char* stamp : {"2026-12-01", "2026-11-30", "2026-12", ""}) {
        SkrivFil(stamp);
        EXPECT_FALSE(KontrollerTakstfil(store, fil, dialogs)) << stamp;
    }
    EXPECT_FALSE(KontrollerTakstfil(store, dir.File("finnes-ikke.km2"), dialogs));
    EXPECT_TRUE(dialogs.shown.empty());
}
