/*
 * Fills the monthly overview from call files in a temporary folder and checks the list, the status
 * texts and the bar chart against each other. The fixture writes a March and a January file and
 * builds the window; a test can still change the folder before it calls Fyld(), which reads the
 * months. The clock stands on 15 March 1999, which fixes the newest month.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QLabel>
#include <QTreeWidget>

#include "gui/TfrmMaaneder.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"
#include "support/CallRecordBytes.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/TempDir.h"

namespace km::gui {
namespace {

struct TfrmMaanederTest : ::testing::Test {
    test::TempDir dir;
    MemoryRegistry registry;
    test::FakeClock clock{EncodeDateTime(1999, 3, 15, 12, 0, 0)};
    SettingsStore store{registry, clock};
    std::unique_ptr<StartDefaults> defaults;
    test::RecordingDialogs dialogs;
    test::PlainDurableFiles files;
    std::unique_ptr<TfrmMaaneder> frm;

    void SetUp() override {
        StartContext c;
        c.datamappe = dir.path.string() + "/";
        defaults = std::make_unique<StartDefaults>(c);
        // 36234 is 15 March 1999, 36175 15 January 1999.
        test::WriteRecords(dir.File("km031999.dat"), {test::Call(36234.5, 600, 1000)});
        test::WriteRecords(dir.File("km011999.dat"), {test::Call(36175.5, 300, 500)});
        frm = std::make_unique<TfrmMaaneder>(MaanederKontekst{store, *defaults, dialogs, clock, files});
    }
    QString Status(int i) { return frm->findChild<QLabel*>(QStringLiteral("StatusBar1_%1").arg(i))->text(); }
};

TEST_F(TfrmMaanederTest, ListsTheMonthsAndChartsTheSameNumbers) {
    ASSERT_TRUE(frm->Fyld());
    auto* list = frm->findChild<QTreeWidget*>(QStringLiteral("lwMaaneder"));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Marts 1999"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("0,00"));
    EXPECT_EQ(list->topLevelItem(2)->text(4), QStringLiteral("1,00"));
    EXPECT_EQ(Status(0), QStringLiteral("Snit/måned:"));
    // (10,00 + 0,00 + 5,00) / 3 = 5,00: February has no file but still counts as a month.
    EXPECT_EQ(Status(3), QStringLiteral("Kr. 5,00"));
    // Fits 10,00 spread over 15 of March's 31 days: 10,00 * 31 / 15 = 20,666..., cut rather than
    // rounded.
    EXPECT_EQ(Status(5), QStringLiteral("Forventet: Kr. 20,66"));

    frm->resize(500, 500);
    frm->Graf()->resize(400, 200);
    // Bars are numbered like the list rows, newest first, but drawn with the oldest to the left.
    const QRectF marts = frm->Graf()->Soejle(0);
    const QRectF februar = frm->Graf()->Soejle(1);
    const QRectF januar = frm->Graf()->Soejle(2);
    EXPECT_GT(marts.left(), januar.left()) << "oldest left";
    EXPECT_DOUBLE_EQ(februar.height(), 0.0);
    EXPECT_DOUBLE_EQ(januar.height() * 2, marts.height()) << "5,00 against 10,00";
    EXPECT_DOUBLE_EQ(frm->Graf()->SnitHoejde(), januar.height()) << "the average per month is 5,00";
}

TEST_F(TfrmMaanederTest, AReadFailureIsReportedAndKeepsTheWindowClosed) {
    // A directory under the file's name exists but cannot be read as a file; a missing file would
    // only give an empty month.
    std::filesystem::create_directory(dir.File("km021999.dat"));
    EXPECT_FALSE(frm->Fyld());
    frm->VisMaanedsoversigt(); // returns at once: nothing to show
    EXPECT_FALSE(frm->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Error);
}

} // namespace
} // namespace km::gui
