/*
 * Tests the connections window's model by driving it as a user would and then reading what it left
 * in the fakes. The rig joins the model to a scripted phone network, an in-memory settings store,
 * a recording shell and dialogs, the real meter and a fake screen. The usual path is to fill the
 * list, click an item, which makes that connection current and loads its settings, and then dial,
 * hang up, edit or delete. The current connection lives in the shared program values, which model
 * and meter both use, so many tests check it after a call or a change to the phonebook. Failures
 * and user answers are scripted in the fakes before the step that meets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "app/Adgang.h"
#include "app/Hjaelp.h"
#include "app/TilslutModel.h"
#include "settings/Adgangsoplysninger.h"
#include "settings/Krypt.h"
#include "settings/SettingsBackup.h"
#include "settings/StartDefaults.h"
#include "support/FakeSecretStore.h"
#include "support/FakeTilslutSkaerm.h"
#include "support/MaaleRig.h"

namespace km::test {
namespace {

// The connections window's model over the metering rig: scripted network, settings in memory.
struct TilslutRig {
    // Members are built in the order they are declared. The model takes its ports from the ones
    // above it, so it must stay last, and the metering rig must stay first.
    MaaleRig m;
    FakeSecretStore secrets;
    FallbackSecretStore keyring{secrets}; // as the program holds it
    RecordingShell shell;
    StartDefaults defaults;
    FakeTilslutSkaerm skaerm;
    TilslutModel model{TilslutPorte{m.store, m.files, defaults, keyring, m.net, m.dialogs, shell, m.prog,
                                    *m.maaler, skaerm}};

    explicit TilslutRig(std::vector<std::string> entries = {}) {
        m.net.entries = std::move(entries);
        // The model is built with the screen, so the screen can only get its pointer back once
        // both exist. Klik relies on it to pass a selection on to the model.
        skaerm.model = &model;
    }
    int Beskeder(const std::string& title) const {
        int n = 0;
        // Counts by title alone, because other boxes, such as the one about a missing scheme, may
        // be shown in the same run.
        for (const auto& s : m.dialogs.shown) {
            n += s.title == title ? 1 : 0;
        }
        return n;
    }
};

// Looks for a whole line anywhere in the list, for texts that later status lines may have
// followed.
bool Viste(const std::vector<std::string>& linjer, const std::string& tekst) {
    return std::find(linjer.begin(), linjer.end(), tekst) != linjer.end();
}

const std::string kLangtNavn = "Forbindelse med et meget langt nav"; // 34 characters
const std::string k33 = "Forbindelse med et meget langt na";         // 33
// The ø takes two bytes in UTF-8. This name is within the limit of 32 when characters are counted
// and over it when bytes are, so it tells the two ways of counting apart.
const std::string k32Oe = "Forbindelse med et meget langt ø";        // 32 characters, 33 bytes

TEST(TilslutModel, EmptyPhonebookShowsOnlyTheCreateItemAndSelectingItKeepsTheConnection) {
    TilslutRig r;
    r.m.store.WriteString("Start", "Forbindelse", "Gammel");
    r.model.Opret();
    EXPECT_EQ(r.skaerm.emner, std::vector<std::string>{"Opret ny forbindelse"});
    EXPECT_EQ(r.skaerm.valgt, -1);
    EXPECT_FALSE(r.skaerm.forbindelseValgt);
    EXPECT_FALSE(r.skaerm.statusKaldOp);

    // No entry was selected before, so choosing item 0 has nothing to give up and the stored
    // connection stays current. When an entry loses its selection to item 0, the current
    // connection is cleared instead.
    r.skaerm.Klik(0);
    EXPECT_EQ(r.skaerm.panel, "0 forbindelse(r)");
    EXPECT_FALSE(r.skaerm.forbindelseValgt);
    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "Gammel");
    EXPECT_EQ(r.m.prog.Forbindelsesnoegle, "KM_Gammel");
}

TEST(TilslutModel, NamesOverThirtyTwoCharactersWarnOncePerFillingAndAreListed) {
    TilslutRig r({"Kort", k32Oe, k33});
    r.model.FyldForbindelsesliste();
    // Three names are listed and only the one of 33 characters warns; the one of 32 characters and
    // 33 bytes passes. The warning does not keep the name out of the list.
    ASSERT_EQ(r.m.dialogs.shown.size(), 1u);
    const auto& b = r.m.dialogs.shown[0];
    EXPECT_EQ(b.text,
              "Forbindelsen '" + k33 +
                  "' er på mere end 32 karakterer. Dette medfører, at Kaldometer ikke fungerer korrekt. "
                  "Gå ind i 'Netværk via modem' i 'Denne Computer' og omdøb forbindelsen.Luk og genstart "
                  "herefter Kaldometer.");
    EXPECT_EQ(b.title, "");
    EXPECT_EQ(b.icon, DlgIcon::Warning);
    EXPECT_EQ(r.skaerm.emner.size(), 4u);
    EXPECT_EQ(r.skaerm.emner[3], k33);

    r.model.FyldForbindelsesliste();
    // The count rises from 1 to 2, so the warning belongs to each filling and is not remembered
    // from the last one.
    EXPECT_EQ(r.m.dialogs.shown.size(), 2u);
    EXPECT_EQ(r.skaerm.emner.size(), 4u) << "refilling replaces the items, item 0 stays";
}

// An empty name picks the first real entry, index 1, or nothing when the phonebook is empty. A
// name that is not found gives -1 and does not fall back on the first entry. Item 0 is never
// matched, and a trailing space is enough to miss.
TEST(TilslutModel, VaelgForbindelseMatchesWholeCaptionsWithoutRegardToCase) {
    struct Case {
        std::string navn;
        int forventet;
    } const cases[] = {
        {"", 1},       {"beta", 2}, {"BETA", 2}, {"æble", 3}, {"Bet", -1}, {"Opret ny forbindelse", -1},
        {"Beta ", -1},
    };
    for (const auto& c : cases) {
        TilslutRig r({"Alfa", "Beta", "Æble"});
        r.model.FyldForbindelsesliste();
        r.model.VaelgForbindelse(c.navn);
        EXPECT_EQ(r.skaerm.valgt, c.forventet) << "'" << c.navn << "'";
    }
    TilslutRig tom;
    tom.model.FyldForbindelsesliste();
    tom.model.VaelgForbindelse("");
    EXPECT_EQ(tom.skaerm.valgt, -1);
}

TEST(TilslutModel, ChoosingAnEntryMakesItCurrentAndLoadsItsProgramsCredentialsAndTotals) {
    TilslutRig r({"Alfa", "Beta"});
    // The stored keys count the program slots from 1 and the array counts from 0, so Sti2 and its
    // companions end up in Programmer()[1].
    r.m.store.WriteString("KM_Beta", "Sti2", "/usr/bin/true");
    r.m.store.WriteString("KM_Beta", "Beskriv2", "Sand");
    r.m.store.WriteString("KM_Beta", "Start2", "/tmp/");
    r.m.store.WriteString("KM_Beta", "Parameter2", "-a 'b c'");
    r.m.store.WriteBool("KM_Beta", "chk2", true);
    r.m.store.WriteString("KM_Beta", "Brugernavn", "ole");
    // The accounting period ran out before today (15 March): choosing advances it and says so.
    r.m.store.WriteDate("Start", "SlutDato", EncodeDate(2000, 3, 10));
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(2);

    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "Beta");
    EXPECT_EQ(r.m.prog.Forbindelsesnoegle, "KM_Beta");
    const ProgramSlot& s = r.model.Programmer()[1];
    EXPECT_EQ(s.Beskriv, "Sand");
    EXPECT_EQ(s.Sti, "/usr/bin/true");
    EXPECT_EQ(s.Start, "/tmp/");
    EXPECT_EQ(s.Parameter, "-a 'b c'");
    EXPECT_TRUE(s.chk);
    EXPECT_TRUE(r.model.Programmer()[0].Sti.empty());
    EXPECT_EQ(r.skaerm.bruger, "ole");
    // A stored user name without a stored password fills only the first of the two boxes.
    EXPECT_EQ(r.skaerm.kode, "");
    EXPECT_EQ(r.Beskeder("Ny opgørelsesperiode"), 1);
    // The period ended on 10 March, so the new one starts the day after, on the 11th.
    EXPECT_EQ(r.m.store.ReadDate("Start", "StartDato"), EncodeDate(2000, 3, 11));
    EXPECT_EQ(r.m.status.Tekst(Etiket::lblSamletTid), "00:00:00");
    EXPECT_TRUE(r.skaerm.forbindelseValgt);
    EXPECT_TRUE(r.skaerm.statusKaldOp);
    EXPECT_EQ(r.skaerm.SidsteStatus(), "Beta");
    EXPECT_EQ(r.skaerm.panel, "2 forbindelse(r)");

    // Back to item 0: the entry lost its selection, nothing is current and "Kald op" goes grey.
    r.skaerm.Klik(0);
    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "");
    EXPECT_FALSE(r.skaerm.forbindelseValgt);
    EXPECT_FALSE(r.skaerm.statusKaldOp);
}

TEST(TilslutModel, WhileClosingASelectionLoadsNothingButStillSetsTheButtons) {
    TilslutRig r({"Alfa"});
    // While the program is closing, a selection must not replace the current connection, since the
    // values in use belong to the one being closed. The controls and the count in the panel still
    // follow the click.
    r.m.prog.Afslutter = true;
    r.m.prog.Forbindelsesnavn = "Andet";
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "Andet");
    EXPECT_TRUE(r.skaerm.forbindelseValgt);
    EXPECT_EQ(r.skaerm.panel, "1 forbindelse(r)");
}

TEST(TilslutModel, DoubleClickCreatesOnItemZeroDialsOnAnEntryAndIgnoresNothing) {
    TilslutRig r({"Net"});
    r.model.FyldForbindelsesliste();
    // Nothing is selected at this point, so a double click neither dials nor creates: the list
    // still has item 0 and "Net".
    r.model.DobbeltKlik();
    EXPECT_TRUE(r.m.net.dials.empty());
    EXPECT_EQ(r.skaerm.AntalEmner(), 2);

    r.skaerm.Klik(0);
    r.model.DobbeltKlik();
    // A successful creation refills the list, which is why the new entry is its last item.
    EXPECT_EQ(r.skaerm.emner.back(), "Ny forbindelse") << "the network's own new-entry dialog ran";

    r.skaerm.Klik(1);
    r.model.DobbeltKlik();
    ASSERT_EQ(r.m.net.dials.size(), 1u);
    EXPECT_EQ(r.m.net.dials[0].entryName, "Net");
    EXPECT_EQ(r.skaerm.lukket, 1);
}

TEST(TilslutModel, KaldOpDialsTheSelectedEntryWithTheTypedCredentials) {
    TilslutRig r({"Net"});
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    r.skaerm.Skriv("ole", "hemmelig", false);
    r.model.KaldOp();

    ASSERT_EQ(r.m.net.dials.size(), 1u);
    const RasDialParams& d = r.m.net.dials[0];
    EXPECT_EQ(d.entryName, "Net");
    // In RAS an empty number means the one in the phonebook entry. An asterisk as callback number
    // or domain likewise means the value stored with the entry, so only user name and password
    // come from the window.
    EXPECT_EQ(d.phoneNumber, "");
    EXPECT_EQ(d.callbackNumber, "*");
    EXPECT_EQ(d.domain, "*");
    EXPECT_EQ(d.userName, "ole");
    EXPECT_EQ(d.password, "hemmelig");
    // Marks the call as the program's own. It has to be cleared when the dial fails, or a later
    // call made elsewhere would pass as one dialed here.
    EXPECT_TRUE(r.m.prog.EgetOpkald);
    EXPECT_EQ(r.skaerm.holdt, 1);
    EXPECT_EQ(r.skaerm.statuslinje, 1);
    EXPECT_EQ(r.m.maaler->Tilstand().RasConn, 1000u) << "the handle of the dial is the program's own call";
}

TEST(TilslutModel, KaldOpRefusedByTheAccessCheckDoesNothing) {
    TilslutRig r({"Net"});
    std::vector<int> spurgt;
    // The hook is asked once, with the reason for asking, before anything else happens. A refusal
    // leaves the network, the program values and the screen as they were. Where a test leaves the
    // hook alone, KaldOp goes on to dial.
    r.model.HarAdgang = [&](int ret) {
        spurgt.push_back(ret);
        return false;
    };
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    r.model.KaldOp();
    EXPECT_EQ(spurgt, std::vector<int>{retOpkald});
    EXPECT_TRUE(r.m.net.dials.empty());
    EXPECT_FALSE(r.m.prog.EgetOpkald);
    EXPECT_EQ(r.skaerm.holdt, 0);
}

TEST(TilslutModel, AnEntryAlreadyConnectedIsNotDialedButTreatedAsConnected) {
    TilslutRig r({"Net"});
    // The network reports the name in capitals while the phonebook has "Net", so the match must
    // ignore case; otherwise the model would dial a line that is already up.
    r.m.net.Connect(55, "NET", RASCS_Connected);
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    r.model.KaldOp();
    EXPECT_TRUE(r.m.net.dials.empty());
    EXPECT_TRUE(r.skaerm.Viste("Forbindelsen er allerede aktiv"));
    EXPECT_EQ(r.m.status.status.back(), "Tilsluttet til Net");
    EXPECT_EQ(r.m.tilslut.skjult, 1);
    // The existing connection's handle is taken over, so the meter follows that call although the
    // program did not dial it.
    EXPECT_EQ(r.m.maaler->Tilstand().RasConn, 55u);
}

TEST(TilslutModel, DuringACallAnotherEntryIsNeitherMadeCurrentNorDialed) {
    TilslutRig r({"Net", "Wifi"});
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    r.model.KaldOp();
    // The dial alone does not start the meter here. The tracer first has to see the connection
    // with handle 1000, and the state event for it then starts the metering that the rest of the
    // test depends on.
    r.m.trace->Poll();
    r.m.Tilstand(RASCS_ConnectDevice, 1000);
    ASSERT_TRUE(r.m.maaler->Koerer());
    const TDateTime start = r.m.maaler->Tilstand().StartTid;
    r.m.net.dialResult = kRasErrLineBusy; // a dial would fail and end the call
    r.skaerm.Klik(2);
    r.model.KaldOp();
    // The second KaldOp stops before the network is reached, so the single dial is the one to
    // "Net". Name, start time and handle must all survive, or the running call would be booked on
    // the wrong connection.
    EXPECT_EQ(r.m.net.dials.size(), 1u);
    EXPECT_EQ(r.skaerm.SidsteStatus(), "Der er allerede en forbindelse til Net");
    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "Net");
    EXPECT_TRUE(r.m.maaler->Koerer());
    EXPECT_EQ(r.m.maaler->Tilstand().StartTid, start);
    EXPECT_EQ(r.m.maaler->Tilstand().RasConn, 1000u);
}

TEST(TilslutModel, AFailedDialShowsNumberAndTextAndEndsTheCall) {
    TilslutRig r({"Net"});
    r.m.net.dialResult = kRasErrLineBusy;
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    r.model.KaldOp();
    EXPECT_EQ(r.skaerm.SidsteStatus(), "676 " + RasStandardErrorText(676));
    EXPECT_EQ(r.m.status.status.back(), "Net") << "ForbindelseAfbrudt ran and restored the idle status";
    // The dial was refused at once and left no handle, so there is nothing to hang up. This
    // differs from a failure that arrives later through the notifier, where the connection exists
    // and is hung up.
    EXPECT_TRUE(r.m.net.hangUps.empty());
    EXPECT_EQ(r.m.maaler->Tilstand().RasConn, 0u);
    EXPECT_FALSE(r.m.prog.EgetOpkald) << "the next call, dialed elsewhere, is checked again";
}

TEST(TilslutModel, ADialWhoseFailureArrivesThroughTheNotifierEndsAsAFailedDial) {
    TilslutRig r({"Net"});
    std::vector<std::tuple<unsigned, std::uint32_t, std::uint32_t>> posted;
    // Events are queued here and delivered by the test, so it can choose when the model hears of
    // them. The number identifies the dial an event belongs to, and that is how a late event from
    // an earlier dial is told from one that matters.
    r.model.OpkaldsNotifikation = [&](unsigned nr, std::uint32_t state, std::uint32_t error) {
        posted.emplace_back(nr, state, error);
    };
    auto deliver = [&] {
        for (const auto& [nr, state, error] : posted) {
            r.model.Notifikation(nr, state, error);
        }
        posted.clear();
    };
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    r.model.KaldOp();
    ASSERT_EQ(r.m.net.notifiers.size(), 1u);
    // The tracer announces the call; then the network gives up.
    r.m.trace->Poll();
    r.m.Tilstand(RASCS_ConnectDevice, 1000);
    ASSERT_TRUE(r.m.prog.OpkaldMeldt);
    // Error 0 is ordinary progress and must not end the call.
    r.m.net.notifiers[0](RASCS_ConnectDevice, 0);
    deliver();
    EXPECT_FALSE(r.skaerm.Viste("676 " + RasStandardErrorText(676))) << "no failure yet";
    r.m.net.notifiers[0](RASCS_Disconnected, kRasErrLineBusy);
    deliver();
    EXPECT_EQ(r.skaerm.SidsteStatus(), "676 " + RasStandardErrorText(676));
    EXPECT_EQ(r.m.status.status.back(), "Net") << "the call was ended";
    EXPECT_FALSE(r.m.prog.OpkaldMeldt);
    // By now the tracer knows the connection as 1000, so ending the call also hangs it up, exactly
    // once.
    EXPECT_EQ(r.m.net.hangUps, std::vector<RasHandle>{1000});
    EXPECT_EQ(r.m.maaler->Tilstand().RasConn, 0u);
    EXPECT_FALSE(r.m.prog.EgetOpkald);

    // The same failure again, or one of an earlier dial after a new one, is not shown.
    r.m.net.notifiers[0](RASCS_Disconnected, kRasErrLineBusy);
    deliver();
    // The old connection has to be gone from the network and noticed by the tracer. Otherwise
    // KaldOp would find "Net" still active and treat it as connected, and there would be no second
    // dial to test.
    r.m.net.Vanish(1000);
    r.m.trace->Poll();
    r.model.KaldOp();
    ASSERT_EQ(r.m.net.notifiers.size(), 2u);
    r.skaerm.status.clear();
    // This event comes from the first dial while the second is under way. Acting on it would end a
    // call that has not failed, so nothing may be shown.
    r.m.net.notifiers[0](RASCS_Disconnected, kRasErrNoAnswer);
    deliver();
    EXPECT_TRUE(r.skaerm.status.empty());
    r.m.net.notifiers[1](RASCS_Disconnected, kRasErrNoAnswer);
    deliver();
    // The whole list is compared, so the failure of the current dial is shown once and the
    // outdated one has left no line before it.
    EXPECT_EQ(r.skaerm.status, std::vector<std::string>{"678 " + RasStandardErrorText(678)});
}

TEST(TilslutModel, APhonebookChangedElsewhereIsListedAgainAndAVanishedCurrentConnectionIsLeft) {
    TilslutRig r({"Alfa", "Beta"});
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(2);
    ASSERT_EQ(r.m.prog.Forbindelsesnavn, "Beta");

    // The list is different but "Beta" is still in it, so it is found again by name and the
    // current connection is not touched.
    r.m.net.entries = {"Gamma", "Beta"};
    r.model.TelefonbogAendret();
    EXPECT_EQ(r.skaerm.emner, (std::vector<std::string>{"Opret ny forbindelse", "Gamma", "Beta"}));
    EXPECT_EQ(r.skaerm.valgt, 2);
    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "Beta");

    // The current entry has gone, so the first remaining entry is selected and becomes current,
    // just as if it had been clicked.
    r.m.net.entries = {"Gamma"};
    r.model.TelefonbogAendret();
    EXPECT_EQ(r.skaerm.valgt, 1);
    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "Gamma");
    EXPECT_EQ(r.skaerm.SidsteStatus(), "Gamma");

    // During a call the list waits for its end.
    r.m.Ring("Gamma");
    r.m.net.entries = {};
    r.model.TelefonbogAendret();
    // Refilling now could change the current connection under the running meter. The change is
    // only noted, and the list keeps its two items until TelefonbogAendret is called again after
    // the call.
    EXPECT_TRUE(r.model.TelefonbogVenter());
    EXPECT_EQ(r.skaerm.AntalEmner(), 2);
    r.m.LaegPaa();
    r.model.TelefonbogAendret();
    EXPECT_FALSE(r.model.TelefonbogVenter());
    EXPECT_EQ(r.skaerm.AntalEmner(), 1);
    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "") << "the vanished entry is no longer the current connection";
}

TEST(TilslutModel, AfbrydFindsTheConnectionByNameAndSaysWhetherACallWasMetered) {
    TilslutRig r({"Net"});
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    // The connection was made outside the model and no call was metered. Afbryd still finds handle
    // 77, although the name differs in case, and hangs it up.
    r.m.net.Connect(77, "net", RASCS_Connected);
    r.model.Afbryd();
    EXPECT_TRUE(Viste(r.m.status.status, "Afbrudt")) << "the meter hangs up and says so in the status row";
    EXPECT_EQ(r.m.net.hangUps, std::vector<RasHandle>{77});
}

TEST(TilslutModel, AfbrydAfterAMeteredCallSaysItIsHangingUp) {
    TilslutRig s({"Net"});
    s.model.FyldForbindelsesliste();
    s.skaerm.Klik(1);
    s.model.KaldOp();
    // Metering is started by hand, which makes this a metered call and brings the other status
    // text, "Afbryder forbindelsen...".
    s.m.maaler->StartMaaling();
    s.m.Koer(3000);
    s.model.Afbryd();
    EXPECT_TRUE(Viste(s.m.status.status, "Afbryder forbindelsen..."));
    EXPECT_EQ(s.m.net.hangUps, std::vector<RasHandle>{1000});
    // Both the hang-up and the end of the metering could close the call, and it must not be booked
    // twice.
    EXPECT_EQ(s.m.Opkald().size(), 1u) << "the call was recorded once";
}

TEST(TilslutModel, ActiveConnectionsAreListedAndFoundByName) {
    TilslutRig r;
    r.m.net.Connect(1, "Et");
    r.m.net.Connect(2, "To");
    // Reading and showing are separate steps: the first fetches the connections into the model,
    // and the other two calls use what it fetched. Without it there would be nothing to show or
    // find.
    r.model.LaesAktiveForbindelser();
    r.model.VisAktiveForbindelser();
    EXPECT_EQ(r.skaerm.status, (std::vector<std::string>{"2 Existing connections", "Et", "To"}));
    EXPECT_EQ(r.model.FindAktivForbindelse("TO"), 2u);
    // Zero stands for not found, so a caller must test for it before using the result as a handle.
    EXPECT_EQ(r.model.FindAktivForbindelse("Tre"), 0u);
}

TEST(TilslutModel, MoreThanElevenActiveConnectionsAreAnErrorAndListNothing) {
    TilslutRig mange;
    // Twelve connections against room for eleven make the network answer that the buffer is too
    // small. The model then keeps none of them, so a half-read list is never shown or searched.
    for (RasHandle h = 1; h <= 12; ++h) {
        mange.m.net.Connect(h, "Linje " + std::to_string(h));
    }
    mange.model.LaesAktiveForbindelser();
    EXPECT_EQ(mange.model.AntalAktive(), 0);
    EXPECT_EQ(mange.skaerm.SidsteStatus(), RasStandardErrorText(kRasErrBufferTooSmall));
    EXPECT_EQ(mange.m.net.enumCapacities().back(), 11u);
    mange.skaerm.status.clear();
    mange.model.VisAktiveForbindelser();
    EXPECT_TRUE(mange.skaerm.status.empty());
}

TEST(TilslutModel, EntryDialogsRefillOnSuccessAndShowTheirError) {
    TilslutRig r({"Net"});
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    r.m.net.dialogResult = kRasErrCannotOpenPhonebook;
    r.model.OpretForbindelse();
    EXPECT_EQ(r.skaerm.SidsteStatus(), RasStandardErrorText(kRasErrCannotOpenPhonebook));
    // A failed dialog does not refill the list, which still holds item 0 and "Net".
    EXPECT_EQ(r.skaerm.AntalEmner(), 2);
    r.model.RedigerForbindelse();
    EXPECT_EQ(r.m.net.edited, std::vector<std::string>{"Net"});
    EXPECT_EQ(r.skaerm.SidsteStatus(), RasStandardErrorText(kRasErrCannotOpenPhonebook));

    r.m.net.dialogResult = kRasOk;
    r.model.OpretForbindelse();
    EXPECT_EQ(r.skaerm.emner, (std::vector<std::string>{"Opret ny forbindelse", "Net", "Ny forbindelse"}));
    // The refill would otherwise lose the selection. It returns to "Net" and does not move to the
    // entry just created.
    EXPECT_EQ(r.skaerm.valgt, 1) << "the current connection is selected again";
}

TEST(TilslutModel, DeletingWithYesErasesTheSectionAndTheEntryAndNoChangesNothing) {
    TilslutRig r({"Alfa", "Beta"});
    r.m.store.WriteString("KM_Beta", "Sti1", "/bin/true");
    r.m.store.WriteString("KM_Alfa", "Sti1", "/bin/false");
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(2);
    r.m.dialogs.shown.clear(); // no scheme chosen for the connection yet

    // Scripted answers are used up one for each question, so every deletion below queues its own.
    r.m.dialogs.answers.push_back(DlgAnswer::No);
    r.model.SletForbindelse();
    ASSERT_EQ(r.m.dialogs.shown.size(), 1u);
    EXPECT_EQ(r.m.dialogs.shown[0].text, "Ønsker du at slette 'Beta'?");
    EXPECT_EQ(r.m.dialogs.shown[0].title, "Slet forbindelse");
    EXPECT_EQ(r.m.dialogs.shown[0].buttons, DlgButtons::YesNo);
    EXPECT_EQ(r.m.dialogs.shown[0].icon, DlgIcon::Warning);
    EXPECT_TRUE(r.m.store.SectionExists("KM_Beta"));
    EXPECT_TRUE(r.m.net.deleted.empty());
    EXPECT_EQ(r.skaerm.valgt, 2);

    r.m.dialogs.answers.push_back(DlgAnswer::Yes);
    r.model.SletForbindelse();
    EXPECT_FALSE(r.m.store.SectionExists("KM_Beta"));
    EXPECT_TRUE(r.m.store.SectionExists("KM_Alfa"));
    EXPECT_EQ(r.m.net.deleted, std::vector<std::string>{"Beta"});
    EXPECT_EQ(r.skaerm.emner, (std::vector<std::string>{"Opret ny forbindelse", "Alfa"}));
    // "Beta" was at 2 and is gone, so the selection goes to the first remaining entry, which also
    // becomes current.
    EXPECT_EQ(r.skaerm.valgt, 1);
    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "Alfa");

    r.m.dialogs.answers.push_back(DlgAnswer::Yes);
    r.model.SletForbindelse();
    // With no entries left the selection is -1 and not item 0, and the current name is cleared so
    // that nothing still refers to the deleted section.
    EXPECT_EQ(r.skaerm.valgt, -1);
    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "") << "the deleted entry is no longer the current connection";
    EXPECT_FALSE(r.skaerm.forbindelseValgt);
}

TEST(TilslutModel, ASavedPasswordComesBackAndClearingTheBoxEmptiesItOnTheNextSelection) {
    TilslutRig r({"Alfa", "Beta"});
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    r.skaerm.Skriv("ole", "hemmelig", true);
    r.model.GemAdgangsoplysninger();
    r.skaerm.Klik(2);
    // "Beta" has no stored user name. The boxes must be emptied when the selection changes, or the
    // credentials of "Alfa" would be used for it.
    EXPECT_EQ(r.skaerm.bruger, "");
    r.skaerm.Klik(1);
    EXPECT_EQ(r.skaerm.bruger, "ole");
    EXPECT_EQ(r.skaerm.kode, "hemmelig");
    EXPECT_TRUE(r.skaerm.gemKode);
    // The default "?" would come back if the value did not exist, so an empty string means the key
    // is there with nothing in it. The password shown above came from the keyring.
    EXPECT_EQ(r.m.store.ReadString("KM_Alfa", "USER_ole", "?"), "") << "the hive holds no password";

    // Only the box for saving is cleared. The user name is kept, but the password is dropped from
    // storage and does not come back at the next selection.
    r.skaerm.Skriv(r.skaerm.bruger, r.skaerm.kode, false);
    r.model.GemAdgangsoplysninger();
    r.skaerm.Klik(2);
    r.skaerm.Klik(1);
    EXPECT_EQ(r.skaerm.bruger, "ole");
    EXPECT_EQ(r.skaerm.kode, "");
    EXPECT_FALSE(r.skaerm.gemKode);
}

TEST(TilslutModel, APasswordThatCannotReachTheKeyringIsReportedInABoxOnce) {
    TilslutRig r({"Alfa", "Beta"});
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    r.m.dialogs.shown.clear(); // beside them: no scheme chosen yet
    r.skaerm.Skriv("ole", "hemmelig", true);
    r.model.GemAdgangsoplysninger();
    EXPECT_TRUE(r.m.dialogs.shown.empty()) << "stored in the keyring";

    // From here the keyring fails, and the fallback store keeps the password in memory for the
    // rest of the run.
    r.secrets.available = false;
    r.model.GemAdgangsoplysninger();
    ASSERT_EQ(r.m.dialogs.shown.size(), 1u);
    EXPECT_EQ(r.m.dialogs.shown[0].text, KodeIkkeGemtTekst());
    // It says what happens: kept for the run, and the keyring may still have stored it.
    EXPECT_NE(r.m.dialogs.shown[0].text.find("indtil programmet lukkes"), std::string::npos);
    EXPECT_NE(r.m.dialogs.shown[0].text.find("kan have gemt den alligevel"), std::string::npos);
    EXPECT_EQ(r.m.dialogs.shown[0].title, "Tarnvig's Kaldometer");
    EXPECT_EQ(r.m.dialogs.shown[0].icon, DlgIcon::Warning);

    r.skaerm.Klik(2);
    r.m.dialogs.shown.clear();
    // Another connection and another user, so the notice is limited to once for the whole run and
    // not once for each entry.
    r.skaerm.Skriv("eva", "andet", true);
    r.model.GemAdgangsoplysninger();
    EXPECT_TRUE(r.m.dialogs.shown.empty()) << "told once in a run";
}

std::string FilIndhold(const std::string& fil) {
    // Binary mode keeps the CR LF pairs as they are in the file, which the search for an empty
    // value followed by a line end needs.
    std::ifstream in(fil, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TilslutModel, AnOldPasswordFromARestoredBackupDialsThisRunOnlyAndLeavesHiveAndBackups) {
    TilslutRig r({"Alfa", "Beta"});
    const std::string ini = r.m.dir.path.string() + "/kaldomtr.ini";
    const std::string bak = BackupFileName(ini);
    const std::string oles = KrypterKode("Gammel-42", r.m.clock);
    const std::string evas = KrypterKode("Evas-kode", r.m.clock);
    // Two sections hold an old password. The one under "KM_Beta" has both the user name and the
    // saving flag, while "KM_Alfa" has neither and is never used to dial; its password must still
    // be removed from the settings.
    const std::string kopi = "[KM_Beta]\r\nBrugernavn=ole\r\nGemKode=1\r\nUSER_ole=" + oles +
                             "\r\n[KM_Alfa]\r\nUSER_eva=" + evas + "\r\n";
    std::ofstream(ini, std::ios::binary) << kopi;
    // The second copy gets the same contents, so the check at the end proves that both files were
    // rewritten.
    std::ofstream(bak, std::ios::binary) << kopi;
    r.m.store.WriteString("Start", "Forbindelse", "beta");
    r.m.store.WriteBool("Start", "GendanReg", true);
    r.m.store.WriteBool("Start", "BUReg", true);
    r.m.store.WriteString("Start", "BURegFil", ini);
    // With the keyring away the old passwords cannot be moved there. They must still leave the
    // settings, and be kept for this run only.
    r.secrets.available = false;
    r.model.Opret();
    r.skaerm.Klik(1);
    r.skaerm.Klik(2);

    EXPECT_EQ(r.skaerm.bruger, "ole");
    EXPECT_EQ(r.skaerm.kode, "Gammel-42");
    r.model.KaldOp();
    ASSERT_EQ(r.m.net.dials.size(), 1u);
    EXPECT_EQ(r.m.net.dials[0].password, "Gammel-42") << "this run still dials with it";
    // The empty string, and not "?", shows that the value was blanked and that the key stayed
    // behind.
    EXPECT_EQ(r.m.store.ReadString("KM_Beta", "USER_ole", "?"), "");
    EXPECT_EQ(r.m.store.ReadString("KM_Alfa", "USER_eva", "?"), "");

    // The files are rewritten from the settings at shutdown, so they can only lose the passwords
    // because the settings already have.
    ASSERT_TRUE(SikkerhedskopierVedAfslutning(r.m.store, r.m.files, r.defaults));
    for (const std::string& fil : {ini, bak}) {
        const std::string bytes = FilIndhold(fil);
        EXPECT_NE(bytes.find("USER_ole=\r\n"), std::string::npos) << fil;
        // The first ten characters of each encrypted text are searched for as well as the plain
        // ones, so a piece left behind is found and not just a complete value.
        for (const std::string& spor :
             {oles.substr(0, 10), evas.substr(0, 10), std::string("Gammel-42"), std::string("Evas-kode")}) {
            EXPECT_EQ(bytes.find(spor), std::string::npos) << fil << ": " << spor;
        }
    }

    std::vector<RecordingDialogs::Shown> bokse;
    // Other boxes are shown along the way, so only those that mention the keyring are counted.
    for (const auto& b : r.m.dialogs.shown) {
        if (b.text.find("nøgleringen") != std::string::npos) {
            bokse.push_back(b);
        }
    }
    ASSERT_EQ(bokse.size(), 1u) << "told once, though two passwords were kept and both were read";
    EXPECT_EQ(bokse[0].text, GammelKodeIkkeFlyttetTekst());
    EXPECT_EQ(bokse[0].icon, DlgIcon::Warning);
}

TEST(TilslutModel, StartProgrammerRunsTheFlaggedSlotsOnly) {
    TilslutRig r({"Net"});
    const std::string mappe = r.m.dir.path.string() + "/";
    const std::string dok = mappe + "noter.txt";
    // The document has to exist as a file for the slot to open it. Having no program in it, it
    // takes a different way through the shell than slot 1.
    std::ofstream(dok) << "x";
    r.m.store.WriteString("KM_Net", "Sti1", "/bin/sh");
    r.m.store.WriteString("KM_Net", "Parameter1", "-c 'echo hej'");
    r.m.store.WriteString("KM_Net", "Start1", mappe);
    r.m.store.WriteBool("KM_Net", "chk1", true);
    r.m.store.WriteString("KM_Net", "Sti3", dok);
    r.m.store.WriteBool("KM_Net", "chk3", true);
    r.m.store.WriteString("KM_Net", "Sti4", "/bin/true");
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    r.m.dialogs.shown.clear(); // no scheme chosen for the connection yet
    r.model.StartProgrammer();
    ASSERT_EQ(r.shell.started.size(), 1u);
    EXPECT_EQ(r.shell.started[0].program, "/bin/sh");
    // The parameter text is split as a shell would do it: the quotes hold "echo hej" together as
    // one argument and are removed themselves.
    EXPECT_EQ(r.shell.started[0].arguments, (std::vector<std::string>{"-c", "echo hej"}));
    EXPECT_EQ(r.shell.started[0].folder, mappe);
    EXPECT_EQ(r.shell.opened, std::vector<std::string>{dok});
    EXPECT_TRUE(r.m.dialogs.shown.empty());

    // Running a slot by number ignores its flag: slot 4 was skipped above because chk4 is not set,
    // but starts here. Numbers begin at 1, and one beyond the six slots does nothing.
    r.model.KoerProgram(4);
    EXPECT_EQ(r.shell.started.size(), 2u);
    r.model.KoerProgram(7); // no such slot
    EXPECT_EQ(r.shell.started.size(), 2u);
}

TEST(TilslutModel, TheMeterRunsTheFlaggedProgramsAtCallStartOrConnectionAndTheSelectionIsCurrentAfterward) {
    for (const bool vedForbindelse : {false, true}) {
        SCOPED_TRACE(vedForbindelse ? "at connection" : "at call start");
        TilslutRig r({"Net", "Wifi"});
        r.m.store.WriteString("KM_Net", "Sti1", "/bin/true");
        r.m.store.WriteBool("KM_Net", "chk1", true);
        // This setting moves the start of the programs from the beginning of the call to the
        // moment it is connected. The loop runs both ways to show that either gives one start per
        // call.
        r.m.store.WriteBool("Start", "StartProgVForb", vedForbindelse);
        r.model.FyldForbindelsesliste();
        r.skaerm.Klik(1);
        r.m.Ring("Net");
        EXPECT_EQ(r.shell.started.size(), vedForbindelse ? 0u : 1u);
        r.m.Tilstand(RASCS_Connected);
        ASSERT_EQ(r.shell.started.size(), 1u) << "once per call";
        EXPECT_EQ(r.shell.started[0].program, "/bin/true");

        r.skaerm.Klik(2); // during the call the call's connection stays current
        EXPECT_EQ(r.m.prog.Forbindelsesnavn, "Net");
        r.m.LaegPaa();
        // The click on "Wifi" was held back while the call ran, and takes effect when the call
        // ends. The record keeps "Net", so the call must be booked before the current connection
        // changes.
        EXPECT_EQ(r.m.prog.Forbindelsesnavn, "Wifi") << "the selected entry is current again";
        EXPECT_EQ(r.m.prog.Forbindelsesnoegle, "KM_Wifi");
        EXPECT_EQ(r.m.Opkald().size(), 1u);
        EXPECT_EQ(r.m.Opkald()[0].Forbindelse, "Net");
    }
}

TEST(TilslutModel, CreationRecoversTheCallSelectsTheStoredConnectionPlacesRestoresAndListsActive) {
    TilslutRig r({"Alfa", "Beta"});
    const std::string ini = r.m.dir.path.string() + "/kaldomtr.ini";
    std::ofstream(ini) << "[Start]\r\nLydTid=7\r\nVersion=1.3\r\n";
    r.m.store.WriteString("Start", "Forbindelse", "beta");
    r.m.store.WriteBool("Start", "GendanReg", true);
    r.m.store.WriteString("Start", "BURegFil", ini);
    r.m.store.WriteString("Tilslut", "Højde", "444");
    TOpkald kopi;
    // This leaves a call in the meter's backup as if the program had been cut short. Opret is then
    // expected to offer it, and the Cancel queued below answers that question.
    kopi.Start = EncodeDate(2000, 3, 14);
    kopi.Klokken = "10:00";
    kopi.Forbindelse = "Beta";
    kopi.Tid = "00:01:00";
    kopi.Pris = "1,00";
    r.m.maaler->Backup().GemSidsteOpkald(kopi, true);
    r.m.net.Connect(9, "Alfa", RASCS_Connected);
    std::vector<std::string> trin;
    r.m.dialogs.answers.push_back(DlgAnswer::Cancel);
    TilslutPlacering placering;
    // The hook notes what LydTid held when it was called. A "?" proves that the placement came
    // before the restore, since the restored file sets it to 7.
    r.model.AnvendPlacering = [&](const TilslutPlacering& p) {
        placering = p;
        trin.push_back("placering " + r.m.store.ReadString("Start", "LydTid", "?"));
    };
    r.model.Opret();

    EXPECT_EQ(r.Beskeder("Tilføj opkald"), 1) << "the call cut short is offered";
    // The stored name is "beta" and the entry "Beta", so it is found without regard to case, at
    // index 2 after item 0 and "Alfa".
    EXPECT_EQ(r.skaerm.valgt, 2);
    EXPECT_EQ(r.m.prog.Forbindelsesnavn, "Beta");
    EXPECT_EQ(placering.Hoejde, 444);
    EXPECT_EQ(placering.Bredde, 360);
    EXPECT_EQ(trin, std::vector<std::string>{"placering ?"}) << "placed before the restore";
    EXPECT_EQ(r.m.store.ReadString("Start", "LydTid", "?"), "7");
    // The backup carries version 1.3, which must not replace the program's own, although the other
    // values in its section are taken over.
    EXPECT_EQ(r.m.store.ReadString("Start", "Version", "?"), "2.2.0");
    ASSERT_GE(r.skaerm.status.size(), 2u);
    // Opret writes other status lines first, so the list of active connections is looked for among
    // the last two.
    EXPECT_EQ(r.skaerm.status[r.skaerm.status.size() - 2], "1 Existing connections");
    EXPECT_EQ(r.skaerm.status.back(), "Alfa");
}

TEST(TilslutModel, PositionDefaultsAndTheHeightWithTheDanishLetter) {
    TilslutRig r;
    EXPECT_EQ(LaesPlacering(r.m.store), (TilslutPlacering{20, 20, 360, 320, true}));
    GemPlacering(r.m.store, TilslutPlacering{5, 6, 700, 500, false});
    EXPECT_EQ(r.m.store.ReadString("Tilslut", "Højde", "?"), "500");
    // The key is spelt with the Danish letter, as existing settings have it. Writing "Hoejde"
    // would leave the saved height unread at the next start.
    EXPECT_FALSE(r.m.store.ValueExists("Tilslut", "Hoejde"));
    EXPECT_EQ(LaesPlacering(r.m.store), (TilslutPlacering{5, 6, 700, 500, false}));
}

TEST(TilslutModel, MenusEnableForAnEntryOnly) {
    // Nothing selected and item 0 count the same: neither is a connection that could be dialed,
    // edited or deleted.
    for (const int valgt : {-1, 0}) {
        EXPECT_EQ(ForbindelseMenuVed(valgt), (ForbindelseMenuTilstand{}));
        EXPECT_FALSE(PopupSynligVed(valgt));
    }
    EXPECT_EQ(ForbindelseMenuVed(1), (ForbindelseMenuTilstand{true, true, true, true}));
    EXPECT_TRUE(PopupSynligVed(3));

    std::array<ProgramSlot, 6> slots{};
    EXPECT_FALSE(FunktionerMenuVed(slots, 1).Skille);
    slots[4].Sti = "/bin/true";
    slots[4].Beskriv = "Post";
    // Item 0 is selected and slot 4 has a path. The separator shows because of the path, but the
    // program itself needs a real entry and stays off.
    const auto ingen = FunktionerMenuVed(slots, 0);
    EXPECT_TRUE(ingen.Skille);
    EXPECT_FALSE(ingen.Program[4]);
    EXPECT_FALSE(ingen.Indstillinger);
    const auto valgt = FunktionerMenuVed(slots, 1);
    EXPECT_EQ(valgt.Program, (std::array<bool, 6>{false, false, false, false, true, false}));
    EXPECT_EQ(valgt.Caption[4], "Post");
    EXPECT_TRUE(valgt.Indstillinger);
}

TEST(TilslutModel, PresentationOpensThePageOrSaysItIsMissing) {
    TilslutRig r;
    // The folder ends in a slash because the page's relative path is put straight after it, both
    // in the message and in the path that is opened.
    r.m.prog.Programmappe = r.m.dir.path.string() + "/";
    r.model.Praesentation();
    ASSERT_EQ(r.m.dialogs.shown.size(), 1u);
    EXPECT_EQ(r.m.dialogs.shown[0].text, "Tarnvig's Kaldometer kan ikke finde præsentationsfilen " +
                                             r.m.prog.Programmappe + "html/1.htm.");
    EXPECT_EQ(r.m.dialogs.shown[0].title, "Præsentation");
    EXPECT_EQ(r.m.dialogs.shown[0].icon, DlgIcon::Warning);
    EXPECT_TRUE(r.shell.help.empty());

    std::filesystem::create_directories(r.m.dir.path / "html");
    std::ofstream(r.m.dir.path / "html" / "1.htm") << "<html/>";
    r.model.Praesentation();
    EXPECT_EQ(r.shell.help, std::vector<std::string>{r.m.prog.Programmappe + "html/1.htm"});
    EXPECT_TRUE(r.shell.opened.empty()) << "the program's own pages open in its own window";
    r.model.Hjaelp();
    EXPECT_EQ(r.shell.help.back(), r.m.prog.Programmappe + "help/index.html");
    // The topic is added to the help page's path as a fragment, so the page opens at that heading.
    r.model.HjaelpOm(kHjaelpImport); // the import dialog's "&Hjælp"
    EXPECT_EQ(r.shell.help.back(), r.m.prog.Programmappe + "help/index.html#import");
}

TEST(TilslutModel, ForbindVedOpstartSaysSoAndDials) {
    TilslutRig r({"Net"});
    r.model.FyldForbindelsesliste();
    r.skaerm.Klik(1);
    // Earlier lines from filling and selecting are removed, so the first line left is the one
    // ForbindVedOpstart writes before it dials the selected entry.
    r.skaerm.status.clear();
    r.model.ForbindVedOpstart();
    ASSERT_FALSE(r.skaerm.status.empty());
    EXPECT_EQ(r.skaerm.status.front(), "Forbind ved opstart");
    EXPECT_EQ(r.m.net.dials.size(), 1u);
}

} // namespace
} // namespace km::test
