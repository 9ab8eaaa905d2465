/*
 * Checks how the call overview creates, edits and moves stored calls, from the fields of the edit
 * dialog down to the records in the month files. Most tests follow one path: select a row, queue a
 * scripted edit, call Rediger or NytOpkald, then read the files back and compare them with the
 * rows of the model. The fixture writes two calls in March 1999 and loads them first, because rows
 * are chosen by their index in that loaded list. A call that changes month is appended to the new
 * file before its old record is marked deleted, and several tests stop that sequence partway.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "calllog/Flytning.h"
#include "support/OversigtRig.h"

namespace km::test {
namespace {

TDateTime Day(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

TEST(DialogTilOpkald, TurnsTheFieldsIntoTheStoredTexts) {
    const Regional r = Regional::Danish();
    struct Case {
        const char* name;
        OpkaldFelter f;
        std::string klokken, tid, pris, note;
        std::uint16_t sek, oere;
    };
    // Exactly 23 characters, one below the 24 that the record holds, so it must come through
    // whole.
    const std::string note23 = "Tre og tyve tegn i note";
    const Case cases[] = {
        {"3 kroner 5 øre",
         {Day(1999, 3, 2), EncodeTime(9, 5, 0), "ISP", 0, 3, 5, "", ""},
         "09:05",
         "00:00:00",
         "3,05",
         "",
         0,
         305},
        {"01:30:00",
         {Day(1999, 3, 2), EncodeTime(23, 59, 0), "ISP", EncodeTime(1, 30, 0), 0, 0, "", ""},
         "23:59",
         "01:30:00",
         "0,00",
         "",
         5400,
         0},
        {"23 characters of note",
         {Day(1999, 3, 2), 0, "ISP", EncodeTime(0, 0, 7), 10000, 99, "", note23},
         "00:00",
         "00:00:07",
         "10000,99",
         note23,
         7,
         static_cast<std::uint16_t>(1000099 & 0xFFFF)},
        {"amounts held in range",
         {Day(1999, 3, 2), 0, "ISP", 0, 20000, 150, "", ""},
         "00:00",
         "00:00:00",
         "10000,99",
         "",
         0,
         static_cast<std::uint16_t>(1000099 & 0xFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TOpkald o = DialogTilOpkald(c.f, r);
        EXPECT_EQ(o.Status, 1);
        EXPECT_EQ(o.Start, Day(1999, 3, 2));
        EXPECT_EQ(o.Klokken, c.klokken);
        EXPECT_EQ(o.Tid, c.tid);
        EXPECT_EQ(o.Pris, c.pris);
        EXPECT_EQ(o.Note, c.note);
        EXPECT_EQ(o.Sek, c.sek);
        EXPECT_EQ(o.Oere, c.oere);
    }
    // A note longer than the field is cut to what the record holds.
    OpkaldFelter lang;
    lang.Note = std::string(30, 'x');
    EXPECT_EQ(DialogTilOpkald(lang, r).Note, std::string(24, 'x'));
}

struct RedOpkaldTest : ::testing::Test, OversigtRig {
    ScriptedRedDialog dialog;
    int recount = 0;
    // Declared after recount, and therefore destroyed before it and before the model in the base
    // class. The listener writes to recount through this.
    Abonnement genberegn;

    void SetUp() override {
        RecordBytes a;
        // 0.9 of a day is 21:36, the same time as the Klokken text.
        a.Status(1).Start(Day(1999, 3, 31) + 0.9).Klokken("21:36").Forbindelse("ISP").Tid("00:10:00");
        a.Pris("2,40").Bruger("Ib").Sek(600).Oere(240);
        RecordBytes b = a;
        // The second call differs from the first only in time text, price and øre, so tests can
        // tell the rows apart by "2,40" and "1,00".
        b.Klokken("22:00").Pris("1,00").Oere(100);
        WriteRecords(Fil(3, 1999), {a, b});
        // The clock stands on the day of both calls, so a selection of today's calls finds them.
        clock.Set(EncodeDateTime(1999, 3, 31, 23, 0, 0));
        genberegn = model.GenberegnForbrug.Lyt([this] { ++recount; });
        ASSERT_TRUE(model.IndlaesOpkald(Udvaelgelse{}));
        ASSERT_EQ(model.Antal(), 2);
    }
};

TEST_F(RedOpkaldTest, ANoteOnlyEditRewritesInPlaceAndKeepsThePosition) {
    model.VaelgRaekker({0});
    // Each entry in edits answers one opening of the dialog by changing the fields it was given.
    // With no entry left, the dialog is cancelled.
    dialog.edits = {[](OpkaldFelter& f) { f.Note = "ferie"; }};
    model.Rediger(dialog);
    ASSERT_EQ(dialog.titler, (std::vector<std::string>{"Rediger opkald"}));
    // The dialog starts from the row: kroner and øre from the øre value.
    EXPECT_EQ(dialog.shown[0].Kr, 2);
    EXPECT_EQ(dialog.shown[0].Oere, 40);
    EXPECT_EQ(dialog.shown[0].Varighed, EncodeTime(0, 10, 0));
    EXPECT_EQ(dialog.shown[0].Kl, EncodeTime(21, 36, 0));
    const std::vector<TOpkald> rec = Records(Fil(3, 1999));
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].Note, "ferie");
    // The fixture stored the day plus 0.9. After the edit Start holds the bare date, as
    // DialogTilOpkald makes it, and the time of day is left to Klokken.
    EXPECT_EQ(rec[0].Start, Day(1999, 3, 31));
    EXPECT_EQ(rec[1].Note, "");
    EXPECT_EQ(Column(Kolonne::Note), (std::vector<std::string>{"ferie", ""}));
    EXPECT_EQ(recount, 1);
}

TEST_F(RedOpkaldTest, AMoveToAnotherMonthAppendsThereAndDeletesHere) {
    model.VaelgRaekker({1});
    dialog.edits = {[](OpkaldFelter& f) { f.Dato = Day(1999, 4, 1); }};
    model.Rediger(dialog);
    const std::vector<TOpkald> marts = Records(Fil(3, 1999));
    EXPECT_EQ(marts[0].Status, 1);
    // The old record keeps its place in the file with Status 0, so the positions of the other
    // records do not shift.
    EXPECT_EQ(marts[1].Status, 0);
    const std::vector<TOpkald> april = Records(Fil(4, 1999));
    ASSERT_EQ(april.size(), 1u);
    EXPECT_EQ(april[0].Status, 1);
    EXPECT_EQ(april[0].Start, Day(1999, 4, 1));
    EXPECT_EQ(april[0].Klokken, "22:00");
    EXPECT_EQ(april[0].Oere, 100);
    EXPECT_EQ(Column(Kolonne::Pris), (std::vector<std::string>{"2,40"})) << "the overview loses the row";
}

TEST_F(RedOpkaldTest, AMoveWhoseNewMonthCannotBeWrittenKeepsTheCall) {
    std::filesystem::create_directory(Fil(4, 1999)); // April's file cannot be appended to
    model.VaelgRaekker({1});
    dialog.edits = {[](OpkaldFelter& f) { f.Dato = Day(1999, 4, 1); }};
    model.Rediger(dialog);
    // The append is the first step of the move. When it fails, the old record must still be
    // active, or the call would be lost from both months.
    EXPECT_EQ(Records(Fil(3, 1999))[1].Status, 1);
    EXPECT_EQ(model.Antal(), 2);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Error);
}

// Appended to April, but March's record cannot be marked deleted: the call must not count in both months.
TEST_F(RedOpkaldTest, AMoveWhoseOldRecordCannotBeMarkedDeletedTakesTheNewCopyBack) {
    // Only March is set to fail, so the append to April succeeds and the move breaks at its second
    // step.
    files.failWritesTo = Fil(3, 1999);
    model.VaelgRaekker({1});
    dialog.edits = {[](OpkaldFelter& f) { f.Dato = Day(1999, 4, 1); }};
    model.Rediger(dialog);
    const std::vector<TOpkald> marts = Records(Fil(3, 1999));
    EXPECT_EQ(marts[1].Status, 1);
    const std::vector<TOpkald> april = Records(Fil(4, 1999));
    // Taking the copy back does not shorten the file: April still holds one record, now with
    // Status 0.
    ASSERT_EQ(april.size(), 1u);
    EXPECT_EQ(april[0].Status, 0) << "the copy in April is marked deleted again";
    EXPECT_EQ(model.Antal(), 2);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Error);
    EXPECT_TRUE(dialogs.shown[0].text.ends_with(" Opkaldet er ikke flyttet.")) << dialogs.shown[0].text;
}

// The same month of another year is another file.
TEST_F(RedOpkaldTest, AnEditOfTheYearAloneMovesTheCallToThatYearsFile) {
    model.VaelgRaekker({1});
    dialog.edits = {[](OpkaldFelter& f) { f.Dato = Day(2000, 3, 31); }};
    model.Rediger(dialog);
    EXPECT_EQ(Records(Fil(3, 1999))[1].Status, 0);
    const std::vector<TOpkald> aar2000 = Records(Fil(3, 2000));
    ASSERT_EQ(aar2000.size(), 1u);
    EXPECT_EQ(aar2000[0].Status, 1);
    EXPECT_EQ(aar2000[0].Start, Day(2000, 3, 31));
    EXPECT_EQ(aar2000[0].Oere, 100);
    EXPECT_EQ(model.Antal(), 1);
}

// A call of a day or more cannot be shown in the duration field: it is not opened at 00:00:00, where OK
// would store a call of no time beside the real one, and the user is told why.
TEST_F(RedOpkaldTest, ACallOfADayOrMoreIsNotOpenedAndTheUserTold) {
    RecordBytes lang;
    lang.Status(1).Start(Day(1999, 3, 30)).Klokken("08:00").Forbindelse("ISP").Tid("25:00:00");
    // 25 hours are 90000 seconds, which the 16-bit field stores as 24464, or 06:47:44. Only the
    // Tid text still tells the real duration.
    lang.Pris("90,00").Bruger("Ib").Sek(static_cast<std::uint16_t>(90000 & 0xFFFF)).Oere(9000);
    WriteRecords(Fil(3, 1999), {lang}); // in place of the fixture's calls
    Udvaelgelse maaned;
    // The call is dated 30 March and the clock says 31 March, so the whole month has to be loaded
    // to list it.
    maaned.periode = Periodevalg::DenneMaaned;
    ASSERT_TRUE(model.IndlaesOpkald(maaned));
    ASSERT_EQ(model.Antal(), 1);
    ASSERT_EQ(model.Raekke(0).Tid, "25:00:00");
    const std::vector<std::uint8_t> foer = ReadFile(Fil(3, 1999));
    model.VaelgRaekker({0});
    // This edit must stay unused. Had the dialog opened, the call would have moved to April, which
    // the checks on both files below would show.
    dialog.edits = {[](OpkaldFelter& f) { f.Dato = Day(1999, 4, 1); }};
    model.Rediger(dialog);
    EXPECT_TRUE(dialog.titler.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Rediger opkald");
    EXPECT_NE(dialogs.shown[0].text.find("25:00:00"), std::string::npos) << dialogs.shown[0].text;
    EXPECT_EQ(ReadFile(Fil(3, 1999)), foer);
    EXPECT_FALSE(std::filesystem::exists(Fil(4, 1999)));
    EXPECT_EQ(model.Antal(), 1);
}

// The states a power cut can leave while a call moves from March to April: the next loading of the overview
// finishes the move, so that the call never counts in both months, and never loses it.
TEST_F(RedOpkaldTest, AMoveACutLeftHalfwayIsFinishedAtTheNextLoading) {
    const TOpkald old = Records(Fil(3, 1999))[1];
    TOpkald neu = old;
    neu.Start = Day(1999, 4, 1);
    struct Case {
        const char* name;
        bool appended;   // the new record reached April before the cut
        int marchStatus; // of the old record after the next loading
    };
    for (const Case c : {Case{"cut after the append", true, 0}, Case{"cut before the append", false, 1}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a month without April's file. The March record is active again by then,
        // because the end of the previous round restored it.
        std::filesystem::remove(Fil(4, 1999));
        // Leaves the note of a move under way, without touching the old record. The optional
        // append below then decides which side of the cut is tested.
        ASSERT_TRUE(BegyndFlytning(data, old, neu));
        if (c.appended) {
            ASSERT_TRUE(data.GemOpkald(neu, Fil(4, 1999)));
        }
        // The range covers both months, so a call counted twice would give three rows: the
        // untouched first call, the old record and its copy.
        ASSERT_TRUE(Load(Periodevalg::Udvalgt, Day(1999, 3, 1), Day(1999, 4, 30)));
        EXPECT_EQ(Records(Fil(3, 1999))[1].Status, c.marchStatus);
        EXPECT_EQ(model.Antal(), 2) << "each call once";
        EXPECT_TRUE(dialogs.shown.empty());
        // The note is cleared: a later loading changes nothing, not even a record restored by hand.
        TOpkald restored = Records(Fil(3, 1999))[1];
        restored.Status = 1;
        // After the first case this brings the deleted March record back beside its copy in April.
        // A note still in place would make the next loading delete it again.
        data.ErstatOpkald(Records(Fil(3, 1999))[1], restored, Fil(3, 1999));
        ASSERT_TRUE(Load(Periodevalg::Udvalgt, Day(1999, 3, 1), Day(1999, 4, 30)));
        EXPECT_EQ(Records(Fil(3, 1999))[1].Status, 1);
    }
}

TEST_F(RedOpkaldTest, EditingADeletedCallMakesItActiveWhileItsRowStays) {
    model.VaelgRaekker({0});
    ASSERT_TRUE(model.SkiftStatus(false));
    // The final false asks for the deleted calls. One row would also fit the active ones, so it is
    // the check on rec[0] below that proves the deleted call was edited.
    ASSERT_TRUE(model.IndlaesOpkald(Udvaelgelse{Periodevalg::IDag, 0, 0, "", "", false}));
    ASSERT_EQ(model.Antal(), 1);
    model.VaelgRaekker({0});
    dialog.edits = {[](OpkaldFelter& f) { f.Bruger = "Søs"; }};
    model.Rediger(dialog);
    const std::vector<TOpkald> rec = Records(Fil(3, 1999));
    EXPECT_EQ(rec[0].Status, 1);
    EXPECT_EQ(rec[0].Bruger, "Søs");
    // The list is not filtered anew after the edit: the row stays although its call is now active
    // and no longer fits the selection.
    EXPECT_EQ(Column(Kolonne::Bruger), (std::vector<std::string>{"Søs"}));
}

TEST_F(RedOpkaldTest, CancelAndNoSelectionChangeNothing) {
    const std::vector<std::uint8_t> before = ReadFile(Fil(3, 1999));
    model.Rediger(dialog);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Markér det opkald, du ønsker at redigere");
    EXPECT_EQ(dialogs.shown[0].title, "Intet opkald markeret");
    EXPECT_TRUE(dialog.titler.empty());
    model.VaelgRaekker({0});
    model.Rediger(dialog); // the script is empty: Cancel
    model.NytOpkald(dialog);
    // Compares the whole file byte by byte, so even a rewrite with a changed Start would be
    // noticed.
    EXPECT_EQ(ReadFile(Fil(3, 1999)), before);
    EXPECT_EQ(model.Antal(), 2);
    EXPECT_EQ(recount, 0);
}

TEST_F(RedOpkaldTest, ANewCallIsStoredInItsMonthAndListed) {
    dialog.edits = {[](OpkaldFelter& f) {
        f.Dato = Day(2000, 2, 29);
        f.Kl = EncodeTime(8, 15, 0);
        f.Forbindelse = "Tele";
        f.Varighed = EncodeTime(1, 30, 0);
        f.Kr = 3;
        f.Oere = 5;
    }};
    model.NytOpkald(dialog);
    EXPECT_EQ(dialog.titler, (std::vector<std::string>{"Nyt opkald"}));
    // A new call starts from default fields and takes nothing over from the loaded rows.
    EXPECT_EQ(dialog.shown[0], OpkaldFelter{});
    const std::vector<TOpkald> rec = Records(Fil(2, 2000));
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].Pris, "3,05");
    EXPECT_EQ(rec[0].Oere, 305);
    EXPECT_EQ(rec[0].Sek, 5400);
    EXPECT_EQ(model.Antal(), 3);
    // The call gets the row after the two loaded ones at once, though its date is far from theirs.
    EXPECT_EQ(model.Raekke(2).Dato, "29-02-2000");
    EXPECT_EQ(recount, 1);
}

} // namespace
} // namespace km::test
