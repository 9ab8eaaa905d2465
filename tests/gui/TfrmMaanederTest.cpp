/*
 * Tests the window that sums recorded calls by month in a list, a row of status labels and a bar
 * chart. The fixture writes call files for two months into a temporary folder, sets the clock to
 * mid-March 1999 and builds the window on them. The tests then call Fyld, which does the reading,
 * and check the child widgets by name, the chart's rectangles or the pixels of the drawn list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTest>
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

// Members are destroyed in reverse order, so frm goes before the store, defaults, dialogs, clock
// and files it was built from; keep it last.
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
    // Two files give three rows, newest first: February has no file, yet gets a row with 0,00
    // between March and January.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Marts 1999"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("0,00"));
    EXPECT_EQ(list->topLevelItem(2)->text(4), QStringLiteral("1,00"));
    EXPECT_EQ(Status(0), QStringLiteral("Snit/måned:"));
    // March 10,00, February 0,00 and January 5,00 make 15,00, which over three months is 5,00.
    EXPECT_EQ(Status(3), QStringLiteral("Kr. 5,00"));
    // 10,00 after 15 of March's 31 days gives 10,00 * 31 / 15 = 20,666..., cut off and not rounded
    // up.
    EXPECT_EQ(Status(5), QStringLiteral("Forventet: Kr. 20,66"));

    frm->resize(500, 500);
    frm->Graf()->resize(400, 200);
    // Soejle counts as the list does, 0 being March, while the bars run the other way across the
    // chart.
    const QRectF marts = frm->Graf()->Soejle(0);
    const QRectF februar = frm->Graf()->Soejle(1);
    const QRectF januar = frm->Graf()->Soejle(2);
    EXPECT_GT(marts.left(), januar.left()) << "oldest left";
    EXPECT_DOUBLE_EQ(februar.height(), 0.0);
    EXPECT_DOUBLE_EQ(januar.height() * 2, marts.height()) << "5,00 against 10,00";
    EXPECT_DOUBLE_EQ(frm->Graf()->SnitHoejde(), januar.height()) << "the average per month is 5,00";
}

TEST_F(TfrmMaanederTest, AReadFailureIsReportedAndKeepsTheWindowClosed) {
    // A folder under February's file name makes the read fail, unlike a missing file, which just
    // counts as 0,00.
    std::filesystem::create_directory(dir.File("km021999.dat"));
    EXPECT_FALSE(frm->Fyld());
    frm->VisMaanedsoversigt(); // returns at once: nothing to show
    EXPECT_FALSE(frm->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Error);
}

// The ink of one line of the list between x0 and x1: the first and last column that differs from the
// background, or nothing.
std::optional<std::pair<int, int>> Blaek(const QImage& bild, int y0, int y1, int x0, int x1) {
    // The background is sampled one pixel in from the corner, so that spot must be free of ink. A
    // pixel counts as ink when it is more than 60 grey levels darker.
    const QRgb grund = bild.pixel(x0 + 1, y0 + 1);
    std::optional<std::pair<int, int>> ud;
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            if (qGray(bild.pixel(x, y)) + 60 < qGray(grund)) {
                ud = ud ? std::make_pair(ud->first, x) : std::make_pair(x, x);
                break;
            }
        }
    }
    return ud;
}

// "Antal" is right-aligned and "Tid" left-aligned beside it, with no line between them in the rows: a gap
// of two letters keeps the count and the time apart.
TEST_F(TfrmMaanederTest, TheCountAndTheTimeReadApart) {
    test::WriteRecords(
        dir.File("km031999.dat"),
        {test::Call(36234.5, 600, 1000), test::Call(36234.6, 600, 1000), test::Call(36234.7, 600, 1000)});
    ASSERT_TRUE(frm->Fyld());
    frm->resize(600, 400);
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
    auto* list = frm->findChild<QTreeWidget*>(QStringLiteral("lwMaaneder"));
    const int bogstav = list->fontMetrics().averageCharWidth();
    // Section 2 is "Tid", so its left edge is where "Antal" ends and splits the row into the two
    // searches below.
    const int graense = list->header()->sectionPosition(2);
    const QImage raekker = list->viewport()->grab().toImage();
    const QRect r = list->visualItemRect(list->topLevelItem(0));
    const auto antal = Blaek(raekker, r.top(), r.bottom(), list->header()->sectionPosition(1), graense);
    const auto tid = Blaek(raekker, r.top(), r.bottom(), graense, list->header()->sectionPosition(3));
    ASSERT_TRUE(antal && tid);
    EXPECT_GE(tid->first - antal->second, 2 * bogstav) << "3 and 00:30:00";
}

} // namespace
} // namespace km::gui
