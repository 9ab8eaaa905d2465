/*
 * Checks that an integer error in a field shows a message, stores the given value under the
 * selected connection and tells the field's subscribers. The fixture joins the handler to a fake
 * connection list, and each test picks a row in it before reporting an error.
 */
#include <gtest/gtest.h>

#include "app/StatusHeltalsfejl.h"
#include "common/Faelles.h"
#include "settings/MemoryRegistry.h"
#include "support/FakeTilslut.h"
#include "support/Fakes.h"

namespace km {
namespace {

struct HeltalsfejlTest : ::testing::Test {
    MemoryRegistry registry;
    test::FakeClock clock;
    SettingsStore store{registry, clock};
    test::RecordingDialogs dialogs;
    test::FakeTilslut tilslut;
    StatusHeltalsfejl retter{store, dialogs};
    std::vector<std::pair<std::string, std::string>> felter;
    // Declared after felter and retter, so it is destroyed before the vector its callback fills
    // and the object that issued it.
    Abonnement felt;

    HeltalsfejlTest() {
        retter.Tilslut = &tilslut;
        felt = retter.VisIFelt.Lyt(
            [this](const std::string& f, const std::string& v) { felter.emplace_back(f, v); });
        // The blanks around row 1 matter: the value is expected under the key of "Mit net", so the
        // name must be trimmed first.
        tilslut.liste = {"Opret ny forbindelse", "  Mit net  ", "Andet"};
    }
};

TEST_F(HeltalsfejlTest, TellsWritesTheSelectedConnectionsSectionAndShowsTheValue) {
    tilslut.valgt = 1;
    retter.Heltalsfejl("MinTilRabat", "0");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Integerfejl i feltet MinTilRabat! Kaldometer forsøger selv at rette fejlen. "
              "Hvis denne meddelelse kommer igen, næste gang du åbner Kaldometer, så "
              "kontakt programmøren.");
    EXPECT_EQ(store.ReadString(ForbindelsesNoegle("Mit net"), "MinTilRabat", "<none>"), "0");
    EXPECT_EQ(felter, (std::vector<std::pair<std::string, std::string>>{{"MinTilRabat", "0"}}));
}

TEST_F(HeltalsfejlTest, NoConnectionSelectedWritesNothing) {
    // No row, the row for creating a connection, and an index past the three rows: none names a
    // stored connection.
    for (int valgt : {-1, 0, 7}) {
        tilslut.valgt = valgt;
        retter.Heltalsfejl("Takst1", "0");
    }
    // The message still comes in each of the three rounds; only the write is skipped.
    EXPECT_EQ(dialogs.shown.size(), 3u);
    EXPECT_TRUE(store.ReadSections().empty());
}

} // namespace
} // namespace km
