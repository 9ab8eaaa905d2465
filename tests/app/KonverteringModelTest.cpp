/*
 * Runs the import model and the data-format update against files in a temporary folder, with
 * recording dialogs in place of real ones. The model reaches its window through a view interface,
 * so a recording view stands in and the tests read back what it was told. The import tests choose
 * the old folder first and then call Importer, which closes the window once an import has
 * succeeded. The update test queues dialog answers and counts the reload callbacks.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/KonverteringModel.h"
#include "calllog/Datafiler.h"
#include "support/Fakes.h"
#include "support/FileText.h"
#include "support/PlainDurableFiles.h"
#include "support/TempDir.h"

using namespace km;

namespace {

class SetVisning : public KonverteringVisning {
public:
    void VisMapper(const std::string& g, const std::string& d) override {
        gamle = g;
        destination = d;
    }
    void VisBesked(const std::string& t) override { beskeder.push_back(t); }
    void SaetFremskridt(int p, int m) override {
        position = p;
        maks = m;
    }
    void SaetIntroAktiv(bool a) override { intro = a; }
    void SaetKnapper(bool s, const std::string& t, bool a) override {
        importer = s;
        tekst = t;
        annuller = a;
    }
    void Mellem() override { ++mellem; }
    void Luk() override { ++lukket; }
    // "?" cannot be mistaken for the empty old folder expected after construction, so the first
    // checks prove that the constructor itself calls VisMapper.
    std::string gamle = "?", destination = "?", tekst;
    std::vector<std::string> beskeder;
    int position = -1, maks = -1, mellem = 0, lukket = 0;
    bool intro = true, importer = false, annuller = false;
};

TEST(KonverteringModel, ImportsShowsProgressAndThenClosesWithOk) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.File("gamle"));
    // The log holds five lines, and the progress is expected to end at 5 of 5.
    test::WriteFileContents(dir.File("gamle/km041998.log"),
                            "Mandag d. 6.4.1998\r\n10:00\r\nA\r\n00:01:00\r\n1,00\r\n");
    test::PlainDurableFiles files;
    test::RecordingDialogs dialogs;
    SetVisning v;
    KonverteringModel m(files, dialogs, false, dir.path.string(), v);
    EXPECT_EQ(v.gamle, "");
    EXPECT_EQ(v.destination, dir.path.string() + "/");
    EXPECT_EQ(v.beskeder, std::vector<std::string>{KonverteringAdvarsel()});
    EXPECT_TRUE(v.importer);
    EXPECT_EQ(v.tekst, "&Importer");
    int genberegnet = 0;
    m.GenberegnForbrug = [&] { ++genberegnet; };
    m.VaelgGamle(dir.File("gamle"));
    m.Importer();
    EXPECT_FALSE(v.intro);
    EXPECT_EQ(v.beskeder.back(), "Importen er afsluttet. Kaldometer importerede 1 fil(er).");
    // Index 1, because the constructor's warning already takes index 0.
    EXPECT_EQ(v.beskeder[1], "Importerer " + dir.File("gamle/km041998.log") + "...");
    EXPECT_EQ(v.position, 5);
    EXPECT_EQ(v.maks, 5);
    EXPECT_GE(v.mellem, 1);
    EXPECT_EQ(genberegnet, 1);
    EXPECT_TRUE(v.importer);
    EXPECT_EQ(v.tekst, "&OK");
    EXPECT_FALSE(v.annuller);
    EXPECT_EQ(v.lukket, 0);
    // The button now reads "&OK", so the same method closes the window instead of importing again:
    // lukket goes from 0 to 1.
    m.Importer();
    EXPECT_EQ(v.lukket, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.File("km041998.dat")));
}

TEST(KonverteringModel, AFailureIsReportedAndTheButtonsStayHidden) {
    test::TempDir dir;
    // April has 30 days, so 31.4.1998 is no real date; the rest of the record matches the import
    // that succeeds above.
    test::WriteFileContents(dir.File("km041998.log"),
                            "Mandag d. 31.4.1998\r\n10:00\r\nA\r\n00:01:00\r\n1,00\r\n");
    test::PlainDurableFiles files;
    test::RecordingDialogs dialogs;
    SetVisning v;
    KonverteringModel m(files, dialogs, false, dir.File("ud"), v);
    m.VaelgGamle(dir.path.string());
    m.Importer();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Error);
    // The constructor turns this button on, as the first test shows, so false here means that it
    // was hidden afterwards and not brought back.
    EXPECT_FALSE(v.importer);
    EXPECT_FALSE(v.annuller);
}

TEST(OpdaterDataformat, AsksThenRepairsAndTells) {
    test::TempDir dir;
    test::PlainDurableFiles files;
    TOpkald o;
    o.Start = EncodeDate(1998, 1, 1);
    o.Pris = "Kr. 01,25";
    ASSERT_TRUE(GemOpkald(o, dir.File("km011998.dat"), false, files));
    test::RecordingDialogs dialogs;
    int genindlaest = 0;
    dialogs.answers = {DlgAnswer::Cancel};
    OpdaterDataformat(dialogs, dir.path.string(), files, {}, [&] { ++genindlaest; });
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(genindlaest, 0);
    EXPECT_EQ(dialogs.shown[0].title, "Opdater opkaldsfiler");
    EXPECT_EQ(dialogs.shown[0].buttons, DlgButtons::OkCancel);

    dialogs.answers = {DlgAnswer::Ok};
    OpdaterDataformat(dialogs, dir.path.string(), files, {}, [&] { ++genindlaest; });
    EXPECT_EQ(genindlaest, 1);
    // shown is not cleared between the calls: one question from the cancelled call, then a
    // question and a result, so the result is at index 2.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].text, "Kaldometer rettede 1 poster i 1 fil(er).");
    EXPECT_EQ(LaesSidsteOpkald(files, dir.File("km011998.dat"))->Pris, "1,25");
}

} // namespace
