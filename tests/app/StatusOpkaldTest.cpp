#include "app/StatusOpkald.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "app/ShutdownSequence.h"
#include "settings/StartDefaults.h"
#include "support/FakeTilslut.h"
#include "support/MaaleRig.h"
#include "support/PaaEngelsk.h"
#include "tariffs/DataTakst.h"

namespace km::test {
namespace {

// Wednesday 15 March 2000 12:00, normal time: 29 øre a minute, a call charge of 12 øre.
TTakstOrdning TypeI() {
    TTakstOrdning o;
    o.Taksttype = TakstArt::I;
    return o;
}

constexpr RasHandle kAnden = 88;
constexpr double kMs = 1.0 / 86400000; // a millisecond of a date-time
const std::string kWifi = "Wifi";

// The call on "Net" (dialed by the program) is 10 s old when "Wifi" comes up beside it.
void AndenVedSiden(MaaleRig& rig) {
    TTakstOrdning o = TypeI();
    o.OpkaldVForb = true;
    rig.Ordning(TypeI());
    rig.Ordning(o, kWifi);
    rig.Ring();
    rig.maaler->SetRasConn(kOpkald);
    rig.Tilstand(RASCS_Connected);
    rig.Koer(10000);
    rig.Ring(kWifi, kAnden);
}

void ErUroert(const MaaleRig& rig) {
    EXPECT_TRUE(rig.maaler->Koerer());
    EXPECT_EQ(rig.maaler->Tilstand().StartTid, EncodeDateTime(2000, 3, 15, 12, 0, 0));
    EXPECT_EQ(rig.maaler->Tilstand().RasConn, kOpkald);
    EXPECT_EQ(rig.prog.Forbindelsesnavn, kNet);
    EXPECT_TRUE(rig.net.hangUps.empty());
}

TEST(StatusOpkald, FailedAttemptOnASecondEntryLeavesTheMeteredCallAndItsLineAlone) {
    MaaleRig rig;
    AndenVedSiden(rig);
    EXPECT_EQ(rig.status.status.back(), "Anden forbindelse Wifi: " + TilstandTekst(RASCS_ConnectDevice));
    rig.LaegPaa(kAnden); // the attempt fails at once: nothing was charged
    ErUroert(rig);
    rig.Koer(50500);
    rig.LaegPaa();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Forbindelse, kNet);
    EXPECT_EQ(opkald[0].Sek, 60);
}

TEST(StatusOpkald, SecondConnectionThatEndsFirstIsACallOfItsOwn) {
    MaaleRig rig;
    AndenVedSiden(rig);
    rig.Tilstand(RASCS_Connected, kAnden);
    rig.Koer(30000);
    rig.LaegPaa(kAnden);
    ErUroert(rig);
    rig.Koer(20500);
    rig.LaegPaa();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 2u);
    EXPECT_EQ(opkald[0].Forbindelse, kWifi);
    EXPECT_NEAR(opkald[0].Start, EncodeDateTime(2000, 3, 15, 12, 0, 10), kMs);
    EXPECT_EQ(opkald[0].Sek, 30);
    EXPECT_EQ(opkald[0].Oere, 12 + 30 * 290 / 600);
    EXPECT_EQ(opkald[1].Forbindelse, kNet);
    EXPECT_EQ(opkald[1].Sek, 60);
}

// In English the status row names the other connection and its state, both where the English sentence has
// them; the call recorded for it is written as a Danish run writes it.
TEST(StatusOpkald, InEnglishTheOtherConnectionsRowsAreEnglishAndItsRecordIsNot) {
    const PaaEngelsk engelsk;
    MaaleRig rig;
    AndenVedSiden(rig);
    EXPECT_EQ(rig.status.status.back(), "Other connection Wifi: Dialing...");
    rig.Tilstand(RASCS_Connected, kAnden);
    rig.Koer(30000);
    rig.LaegPaa(kAnden);
    EXPECT_NE(std::find(rig.status.status.begin(), rig.status.status.end(), "Wifi disconnected"),
              rig.status.status.end());
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Forbindelse, kWifi);
    EXPECT_EQ(opkald[0].Tid, "00:00:30");
    EXPECT_EQ(opkald[0].Pris, "0,26");
}

TEST(StatusOpkald, SecondConnectionThatOutlastsTheFirstIsMeteredFromWhenItWasSeen) {
    struct Case {
        const char* name;
        bool isdn;
        std::int64_t foersteSlut; // ms after the second was seen
        TDateTime start;          // of the second call's charged time
    };
    const Case cases[] = {
        {"ISDN", true, 50000, EncodeDateTime(2000, 3, 15, 12, 0, 10)},
        // The first call's own charged time began 12 s after it was seen; the second's does too.
        {"analogue modem, the line taken over before its receiver is lifted", false, 5000,
         EncodeDateTime(2000, 3, 15, 12, 0, 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaaleRig rig;
        rig.store.WriteBool("Start", "ISDN", c.isdn);
        AndenVedSiden(rig);
        rig.Tilstand(RASCS_Connected, kAnden);
        rig.Koer(c.foersteSlut);
        rig.LaegPaa();
        EXPECT_EQ(rig.prog.Forbindelsesnavn, kWifi);
        EXPECT_TRUE(rig.net.hangUps == std::vector<RasHandle>{kOpkald}); // only the line the program dialed
        rig.Koer(100000 - 10000 - c.foersteSlut + 500);
        EXPECT_TRUE(rig.maaler->Koerer());
        EXPECT_NEAR(rig.maaler->Tilstand().StartTid, c.start, kMs);
        rig.LaegPaa(kAnden);
        EXPECT_FALSE(rig.maaler->Koerer());
        const auto opkald = rig.Opkald();
        ASSERT_EQ(opkald.size(), 2u);
        EXPECT_EQ(opkald[1].Forbindelse, kWifi);
        EXPECT_NEAR(opkald[1].Start, c.start, kMs);
        EXPECT_EQ(opkald[1].Sek,
                  static_cast<int>(std::lround((EncodeDateTime(2000, 3, 15, 12, 1, 40) - c.start) * 86400)));
    }
}

// A data scheme: 2,5 øre per MB in an allowance of 100 MB, 50 øre beyond, and 29 øre a minute with a
// call charge of 12,5 øre beside it.
TTakstOrdning DataOrdning() {
    TTakstOrdning o;
    o.Taksttype = TakstArt::Data;
    o.Takst1 = "29";
    o.Takst2 = "29";
    o.Opkaldstakst = "12,5";
    o.MBTakst = "2,5";
    o.MBKvote = "100";
    o.MBOverTakst = "50";
    o.Maaneder = 1;
    return o;
}

// An earlier call of March with bytes.
void Tidligere(MaaleRig& rig, const std::string& navn, std::uint64_t bytes) {
    TOpkald o;
    o.Start = EncodeDateTime(2000, 3, 2, 9, 0, 0);
    o.Klokken = "09:00";
    o.Forbindelse = navn;
    o.Tid = "00:01:00";
    o.Pris = "1,00";
    o.Sek = 60;
    o.Oere = 100;
    o.Bytes = bytes;
    ASSERT_TRUE(rig.data.GemOpkald(o, rig.data.DatafilNavn(o.Start)).Ok());
}

TEST(StatusOpkald, AConnectionBesideTheMeteredCallCarriesItsOwnBytes) {
    constexpr std::uint64_t MB = kBytesPrMB;
    struct Case {
        const char* name;
        bool laeselig;    // the link counters of the second connection can be read
        bool bliverMaalt; // the metered call ends first: the second becomes it
        std::optional<std::uint64_t> bytes;
        std::int32_t oere; // 60 s at 29 øre a minute and the call charge, plus the data
    };
    const Case cases[] = {
        {"recorded on its own", true, false, 20 * MB, 29 + 12 + 25 + 500},
        {"unreadable counters: no count, priced as 0 MB", false, false, std::nullopt, 29 + 12},
        {"becomes the metered call and keeps counting from when it was seen", true, true, 20 * MB,
         29 + 12 + 25 + 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned svar = c.laeselig ? kRasOk : kRasErrNotSupported;
        MaaleRig rig;
        rig.Ordning(TypeI());
        rig.Ordning(DataOrdning(), kWifi);
        rig.store.WriteDate(kWifi, "StartDato", EncodeDate(2000, 3, 1));
        rig.store.WriteDate(kWifi, "SlutDato", EncodeDate(2000, 3, 31));
        // 90 MB of Wifi's allowance were used before: its 20 MB cross it. Net's use is not Wifi's.
        Tidligere(rig, kWifi, 90 * MB);
        Tidligere(rig, kNet, 500 * MB);
        rig.Ring();
        rig.maaler->SetRasConn(kOpkald);
        rig.Tilstand(RASCS_Connected);
        rig.Koer(10000);
        // What the link carried before it was seen is not the call's.
        rig.net.Connect(kAnden, kWifi, RASCS_OpenPort);
        rig.net.SetLinkBytes(kAnden, 1000, 1000, svar);
        rig.trace->Poll();
        rig.Tilstand(RASCS_ConnectDevice, kAnden);
        rig.Tilstand(RASCS_Connected, kAnden);
        rig.Koer(30500);
        rig.net.SetLinkBytes(kAnden, 1000 + 5 * MB, 1000 + 5 * MB, svar);
        if (c.bliverMaalt) {
            rig.LaegPaa();
            ASSERT_TRUE(rig.maaler->Koerer());
            EXPECT_EQ(rig.prog.Forbindelsesnavn, kWifi);
        }
        rig.Koer(15000);
        rig.net.SetLinkBytes(kAnden, 1000 + 12 * MB, 1000 + 8 * MB, svar);
        rig.Koer(15000);
        rig.LaegPaa(kAnden);
        if (!c.bliverMaalt) {
            rig.LaegPaa();
        }
        const auto opkald = rig.Opkald();
        const auto wifi = std::find_if(opkald.begin(), opkald.end(), [](const TOpkald& o) {
            return o.Forbindelse == kWifi && DateOf(o.Start) == EncodeDate(2000, 3, 15);
        });
        ASSERT_NE(wifi, opkald.end());
        EXPECT_NEAR(wifi->Start, EncodeDateTime(2000, 3, 15, 12, 0, 10), kMs);
        EXPECT_EQ(wifi->Sek, 60);
        EXPECT_EQ(wifi->Bytes, c.bytes);
        EXPECT_EQ(wifi->Oere, c.oere);
        // Its counters are no longer asked for once it has ended.
        const auto sidst = std::find_if(rig.net.meteredBytes.rbegin(), rig.net.meteredBytes.rend(),
                                        [](const auto& m) { return m.first == kAnden; });
        EXPECT_TRUE(sidst != rig.net.meteredBytes.rend() && !sidst->second);
    }
}

// The connections window as the closing steps see it, over the rig's meter.
class MaalerTilslut : public FakeTilslut {
public:
    explicit MaalerTilslut(Maaler& m) : m_(m) {}
    void Afbryd() override { m_.Afbryd(); }
    void SikkerhedskopierOpkald() override { m_.SikkerhedskopiNu(); }
    RasHandle RasConn() const override { return m_.Tilstand().RasConn; }
    void SetRasConn(RasHandle conn) override { m_.SetRasConn(conn); }

private:
    Maaler& m_;
};

TEST(StatusOpkald, ClosingTwoSecondsIntoACallKeepsItsTwoSeconds) {
    struct Case {
        const char* name;
        bool eget;       // the program dialed the call
        bool interaktiv; // false: SIGTERM or the session's end
        bool optaget;    // the call is in the data file afterwards; otherwise it is offered at the next start
    };
    const Case cases[] = {
        {"SIGTERM, own call", true, false, true},
        {"SIGTERM, another program's call", false, false, false},
        {"\"Nej\" to hanging up", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaaleRig rig;
        rig.Ordning(TypeI());
        rig.Ring();
        if (c.eget) {
            rig.maaler->SetRasConn(kOpkald);
        }
        rig.Koer(2700);
        StartContext kontekst;
        kontekst.programmappe = rig.dir.path.string() + "/";
        kontekst.datamappe = rig.dir.path.string() + "/";
        const StartDefaults defaults(kontekst);
        MaalerTilslut tilslut(*rig.maaler);
        ShutdownSequence luk(rig.prog, rig.store, rig.files, defaults, rig.dialogs, rig.net);
        luk.Tilslut = &tilslut;
        rig.dialogs.answers = {DlgAnswer::No};
        ASSERT_TRUE(luk.CloseQuery(c.interaktiv));
        EXPECT_EQ(rig.net.hangUps.size(), c.optaget ? 1u : 0u);
        if (c.optaget) {
            ASSERT_EQ(rig.Opkald().size(), 1u);
            EXPECT_EQ(rig.Opkald()[0].Sek, 2);
            EXPECT_EQ(rig.Backup("Registreret"), "1");
            continue;
        }
        EXPECT_TRUE(rig.Opkald().empty());
        rig.net.Vanish(kOpkald);
        rig.Opret();
        rig.dialogs.shown.clear();
        rig.dialogs.answers.clear();
        rig.maaler->Backup().GenskabVedStart();
        ASSERT_EQ(rig.dialogs.shown.size(), 1u);
        EXPECT_NE(rig.dialogs.shown[0].text.find("der varede 00:00:02"), std::string::npos);
        ASSERT_EQ(rig.Opkald().size(), 1u);
        EXPECT_EQ(rig.Opkald()[0].Sek, 2);
    }
}

TEST(StatusOpkald, IsdnCallIsChargedFromTheFirstStateEventAndRecordedOnce) {
    // The worked example: Monday 19:00, one hour, half of it in each period.
    MaaleRig rig(EncodeDateTime(2000, 3, 13, 19, 0, 0));
    rig.Ordning(TypeI());
    rig.Ring();
    EXPECT_TRUE(rig.prog.OpkaldMeldt);
    EXPECT_EQ(rig.status.status.front(), "Ringer op til Net...");
    EXPECT_TRUE(rig.maaler->Koerer());
    EXPECT_EQ(rig.maaler->Tilstand().StartTid, EncodeDateTime(2000, 3, 13, 19, 0, 0));
    EXPECT_FALSE(rig.tilslut.listeAktiv);
    EXPECT_EQ(rig.tilslut.kaldOpTekst, "Afbryd");
    EXPECT_FALSE(rig.status.ledig);

    rig.Koer(5000);
    rig.Tilstand(RASCS_Connected);
    EXPECT_FALSE(rig.prog.OpkaldMeldt);
    EXPECT_EQ(rig.status.status.back(), "Tilsluttet til Net");
    rig.Koer(3600000 - 5000 + 500);
    EXPECT_EQ(rig.status.Tekst(Etiket::lblTid), "01:00:00");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblForbrug), "13,17");
    rig.LaegPaa();

    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 3600);
    EXPECT_EQ(opkald[0].Oere, 1317);
    EXPECT_EQ(opkald[0].Pris, "13,17");
    EXPECT_EQ(opkald[0].Tid, "01:00:00");
    EXPECT_EQ(opkald[0].Klokken, "19:00");
    EXPECT_EQ(opkald[0].Forbindelse, "Net");
    EXPECT_EQ(opkald[0].Bruger, "Ikke-identificeret");
    EXPECT_EQ(rig.Backup("Registreret"), "1");
    EXPECT_FALSE(rig.maaler->Koerer());
    EXPECT_TRUE(rig.tilslut.listeAktiv);
    EXPECT_EQ(rig.tilslut.kaldOpTekst, "Tilslut");
    EXPECT_TRUE(rig.status.ledig);
    EXPECT_EQ(rig.status.status.back(), "Net");
    // The call is carried into the period totals.
    EXPECT_EQ(rig.maaler->Tilstand().PeriodeSek, 3600);
    EXPECT_EQ(rig.maaler->Tilstand().PeriodeOere, 1317);
    EXPECT_EQ(rig.maaler->Tilstand().OpkaldSek, 0);
}

TEST(StatusOpkald, AnalogueCallStartsChargedTimeAfterTheReceiverDelayEvenBeforeTheConnection) {
    MaaleRig rig;
    rig.store.WriteBool("Start", "ISDN", false);
    rig.store.WriteInteger("Start", "RoeretLoeftes", 12);
    rig.Ordning(TypeI());
    const TDateTime t0 = rig.clock.Now();
    rig.Ring();
    EXPECT_FALSE(rig.maaler->Koerer());
    EXPECT_EQ(rig.timere.Interval(TimerId::timRoeretLoeftes), 12000);
    rig.Koer(11999);
    EXPECT_FALSE(rig.maaler->Koerer());
    rig.Koer(1);
    EXPECT_TRUE(rig.maaler->Koerer());
    EXPECT_FALSE(rig.timere.Aktiv(TimerId::timRoeretLoeftes));
    EXPECT_EQ(rig.maaler->Tilstand().StartTid, t0 + 12.0 / 86400);
    // A second state event shows its text, not the announcement.
    rig.Tilstand(RASCS_Authenticate);
    EXPECT_EQ(rig.status.status.back(), "Kontrollerer brugernavn og adgangskode...");
    rig.Koer(18000);
    rig.Tilstand(RASCS_Connected);
    rig.Koer(42500);
    rig.LaegPaa();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 60);
    EXPECT_EQ(opkald[0].Oere, 12 + 60 * 290 / 600);
}

TEST(StatusOpkald, ANetworkChargedFromTheFirstStateIsChargedFromItWithIsdnOff) {
    MaaleRig rig;
    rig.store.WriteBool("Start", "ISDN", false);
    rig.store.WriteInteger("Start", "RoeretLoeftes", 12);
    rig.net.chargedFrom = ChargeStart::FirstState;
    rig.Ordning(TypeI());
    rig.Ring();
    EXPECT_TRUE(rig.maaler->Koerer());
    EXPECT_FALSE(rig.timere.Aktiv(TimerId::timRoeretLoeftes));
    rig.Tilstand(RASCS_Connected);
    rig.Koer(20000);
    rig.LaegPaa();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 20);
}

TEST(StatusOpkald, ACallReportedLateIsChargedFromWhenTheNetworkFirstSawIt) {
    MaaleRig rig;
    rig.net.chargedFrom = ChargeStart::FirstState;
    rig.Ordning(TypeI());
    const TDateTime t0 = rig.clock.Now();
    // Up three seconds before the tracer's poll (a modal dialog held it up).
    rig.net.Connect(kOpkald, kNet, RASCS_OpenPort);
    rig.net.AddSteps(kOpkald, {{RASCS_OpenPort, 0, 3000}, {RASCS_Connected, 0, 2900}});
    rig.trace->Poll();
    ASSERT_TRUE(rig.maaler->Koerer());
    EXPECT_NEAR((t0 - rig.maaler->Tilstand().StartTid) * 86400.0, 3.0, 0.5);
    rig.Koer(17000);
    rig.LaegPaa();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 20);
}

TEST(StatusOpkald, ANetworkThatReportsItsLinkChargesFromTheConnectionWhateverIsdnSays) {
    for (const bool isdn : {false, true}) {
        SCOPED_TRACE(isdn ? "ISDN" : "analogue modem");
        MaaleRig rig;
        rig.store.WriteBool("Start", "ISDN", isdn);
        rig.store.WriteInteger("Start", "RoeretLoeftes", 12);
        rig.net.chargedFrom = ChargeStart::Connected;
        rig.Ordning(TypeI());
        const TDateTime t0 = rig.clock.Now();
        rig.Ring();
        EXPECT_EQ(rig.status.status.back(), "Ringer op til Net...");
        rig.Koer(8000); // no address yet
        EXPECT_FALSE(rig.maaler->Koerer());
        EXPECT_FALSE(rig.timere.Aktiv(TimerId::timRoeretLoeftes));
        rig.Tilstand(RASCS_Connected);
        ASSERT_TRUE(rig.maaler->Koerer());
        EXPECT_NEAR(rig.maaler->Tilstand().StartTid, t0 + 8.0 / 86400, kMs);
        rig.Koer(20000);
        rig.LaegPaa();
        const auto opkald = rig.Opkald();
        ASSERT_EQ(opkald.size(), 1u);
        EXPECT_EQ(opkald[0].Sek, 20);
        EXPECT_EQ(opkald[0].Oere, 12 + 20 * 290 / 600);
        EXPECT_EQ(rig.status.status.back(), "Net");
    }
}

TEST(StatusOpkald, ACallReportedLateIsChargedFromWhenTheNetworkSawItConnected) {
    MaaleRig rig;
    rig.net.chargedFrom = ChargeStart::Connected;
    rig.Ordning(TypeI());
    const TDateTime t0 = rig.clock.Now();
    // Up 2.9 s before the tracer's poll (a modal dialog held it up).
    rig.net.Connect(kOpkald, kNet, RASCS_OpenPort);
    rig.net.AddSteps(kOpkald, {{RASCS_OpenPort, 0, 3000}, {RASCS_Connected, 0, 2900}});
    rig.trace->Poll();
    ASSERT_TRUE(rig.maaler->Koerer());
    EXPECT_NEAR(rig.maaler->Tilstand().StartTid, t0 - 2.9 / 86400, kMs);
    rig.Koer(17000);
    rig.LaegPaa();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 19);
}

// A profile that gets no address in 8 s, a PPP dial that fails, a dial hung up while it rings: the
// provider charges nothing for a dial that never connected, not even the call charge.
TEST(StatusOpkald, ADialThatNeverConnectsIsNotChargedAndTheStatusSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(MaaleRig&)> end;
    };
    const Case cases[] = {
        {"ends with an error",
         [](MaaleRig& r) { r.net.SetState(kOpkald, RASCS_Disconnected, 735), r.trace->Poll(); }},
        {"vanishes without its last state", [](MaaleRig& r) { r.net.Vanish(kOpkald), r.trace->Poll(); }},
        {"hung up by the program", [](MaaleRig& r) { r.maaler->Afbryd(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaaleRig rig;
        rig.net.chargedFrom = ChargeStart::Connected;
        rig.Ordning(TypeI());
        rig.Ring();
        rig.maaler->SetRasConn(kOpkald);
        rig.Koer(8000);
        c.end(rig);
        rig.trace->Poll(); // after a hang-up the tracer tells the end again
        EXPECT_FALSE(rig.maaler->Koerer());
        EXPECT_EQ(rig.status.status.back(), "Opkaldet til Net blev aldrig forbundet og koster intet.");
        rig.net.Vanish(kOpkald);
        rig.trace->Poll();
        rig.Koer(20000);
        EXPECT_TRUE(rig.Opkald().empty());
        EXPECT_EQ(rig.maaler->Tilstand().PeriodeOere, 0);
        EXPECT_EQ(rig.Backup("Registreret"), "?") << "no backup was ever written";
        EXPECT_FALSE(rig.prog.OpkaldMeldt);
        // The next call is announced and charged as usual.
        rig.Ring();
        rig.Tilstand(RASCS_Connected);
        rig.Koer(5000);
        rig.LaegPaa();
        ASSERT_EQ(rig.Opkald().size(), 1u);
        EXPECT_EQ(rig.Opkald()[0].Sek, 5);
    }
}

TEST(StatusOpkald, AnOwnDialThatFailsBeforeAnyStateWasNeverConnectedOneFoundUpWas) {
    MaaleRig rig;
    rig.net.chargedFrom = ChargeStart::Connected;
    rig.Ordning(TypeI());
    rig.prog.Forbindelsesnavn = kNet;
    rig.maaler->SetRasConn(kOpkald); // dialed; it fails before the tracer saw a state of it
    rig.maaler->ForbindelseAfbrudt();
    EXPECT_EQ(rig.status.status.back(), "Opkaldet til Net blev aldrig forbundet og koster intet.");

    rig.maaler->SetRasConn(kOpkald); // the entry was found up already, and goes down
    rig.maaler->ForbindelseOprettet();
    rig.maaler->ForbindelseAfbrudt();
    EXPECT_EQ(rig.status.status.back(), "Net");
    EXPECT_TRUE(rig.Opkald().empty());
}

TEST(StatusOpkald, OnANetworkChargedFromTheConnectionASecondConnectionIsChargedFromItsOwn) {
    MaaleRig rig;
    rig.net.chargedFrom = ChargeStart::Connected;
    AndenVedSiden(rig); // "Wifi" dialing from 12:00:10
    rig.Koer(3000);
    rig.LaegPaa(kAnden); // never connected
    ErUroert(rig);
    EXPECT_EQ(rig.status.status.back(), "Opkaldet til Wifi blev aldrig forbundet og koster intet.");
    EXPECT_TRUE(rig.Opkald().empty());

    // Dialed again at 12:00:13, connected at 12:00:17; it outlasts the first call, which ends at 12:00:20.
    constexpr RasHandle kIgen = kAnden + 1;
    rig.Ring(kWifi, kIgen);
    rig.Koer(4000);
    rig.Tilstand(RASCS_Connected, kIgen);
    rig.Koer(3000);
    rig.LaegPaa();
    ASSERT_TRUE(rig.maaler->Koerer());
    EXPECT_EQ(rig.prog.Forbindelsesnavn, kWifi);
    EXPECT_NEAR(rig.maaler->Tilstand().StartTid, EncodeDateTime(2000, 3, 15, 12, 0, 17), kMs);
    rig.Koer(80000);
    rig.LaegPaa(kIgen);
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 2u);
    EXPECT_EQ(opkald[0].Forbindelse, kNet);
    EXPECT_EQ(opkald[0].Sek, 20);
    EXPECT_EQ(opkald[1].Forbindelse, kWifi);
    EXPECT_NEAR(opkald[1].Start, EncodeDateTime(2000, 3, 15, 12, 0, 17), kMs);
    EXPECT_EQ(opkald[1].Sek, 83);
}

TEST(StatusOpkald, AWaitingConnectionThatTakesTheLineBeforeItConnectsIsChargedFromItsConnection) {
    MaaleRig rig;
    rig.net.chargedFrom = ChargeStart::Connected;
    AndenVedSiden(rig); // "Wifi" dialing from 12:00:10
    rig.Koer(2000);
    rig.LaegPaa(); // the first call ends at 12:00:12
    EXPECT_EQ(rig.prog.Forbindelsesnavn, kWifi);
    EXPECT_FALSE(rig.maaler->Koerer());
    EXPECT_TRUE(rig.prog.OpkaldMeldt);
    rig.Koer(5000);
    rig.Tilstand(RASCS_Connected, kAnden); // 12:00:17
    ASSERT_TRUE(rig.maaler->Koerer());
    EXPECT_NEAR(rig.maaler->Tilstand().StartTid, EncodeDateTime(2000, 3, 15, 12, 0, 17), kMs);
    rig.Koer(30000);
    rig.LaegPaa(kAnden);
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 2u);
    EXPECT_EQ(opkald[1].Forbindelse, kWifi);
    EXPECT_EQ(opkald[1].Sek, 30);
}

// The network saw the line gone 4 s before the tracer reported it (the meter ticked on meanwhile).
TEST(StatusOpkald, AnEndTheNetworkSawEarlierIsChargedToThen) {
    MaaleRig rig;
    rig.net.chargedFrom = ChargeStart::Connected;
    rig.Ordning(TypeI());
    rig.Ring();
    rig.Tilstand(RASCS_Connected);
    rig.Koer(30500);
    rig.net.AddSteps(kOpkald, {{RASCS_Disconnected, 0, 4000}});
    rig.trace->Poll();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 26);
    EXPECT_EQ(opkald[0].Oere, 12 + 26 * 290 / 600);
    EXPECT_EQ(rig.maaler->Tilstand().PeriodeSek, 26);
}

TEST(StatusOpkald, CallEndedBeforeTheReceiverIsLiftedLeavesNoRecord) {
    MaaleRig rig;
    rig.store.WriteBool("Start", "ISDN", false);
    rig.Ordning(TypeI());
    rig.Ring();
    rig.Koer(5000);
    rig.LaegPaa();
    EXPECT_FALSE(rig.timere.Aktiv(TimerId::timRoeretLoeftes));
    rig.Koer(20000);
    EXPECT_FALSE(rig.maaler->Koerer());
    EXPECT_TRUE(rig.Opkald().empty());
}

TEST(StatusOpkald, FractionOfTheLastSecondIsNeverCharged) {
    MaaleRig rig;
    rig.Ordning(TypeI());
    rig.Ring();
    rig.Koer(59900);
    EXPECT_EQ(rig.status.Tekst(Etiket::lblTid), "00:00:59");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblForbrug), "0,40"); // 12 + 59 * 29 / 60
    rig.LaegPaa();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 59);
    EXPECT_EQ(opkald[0].Oere, 40);
}

// The UI thread froze at second 10 of a call (no ticks) and reached the tracer's disconnected event 20 s
// after the tracer saw it at second 16: the call is charged and recorded to second 16, priced as a call
// of 16 s that nothing held up.
TEST(StatusOpkald, AnEndTheUiReachesLateIsChargedToWhenTheTracerSawIt) {
    std::vector<TOpkald> reference;
    {
        MaaleRig plain; // one tracer at a time
        plain.Ordning(TypeI());
        plain.Ring();
        plain.Tilstand(RASCS_Connected);
        plain.Koer(16500);
        plain.LaegPaa();
        reference = plain.Opkald();
    }
    MaaleRig rig;
    rig.Ordning(TypeI());
    rig.Ring();
    rig.Tilstand(RASCS_Connected);
    rig.Koer(10000);
    rig.clock.Advance(6500);
    rig.ui->lateMs = 20000;
    rig.LaegPaa();

    const std::vector<TOpkald> opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    ASSERT_EQ(reference.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 16);
    EXPECT_EQ(opkald[0].Tid, "00:00:16");
    EXPECT_EQ(opkald[0].Oere, reference[0].Oere);
    EXPECT_EQ(opkald[0].Pris, reference[0].Pris);
}

TEST(StatusOpkald, BackupIsWrittenAtEveryIntervalFromSecondZero) {
    MaaleRig rig;
    rig.Ordning(TypeI());
    rig.Ring();
    // Second 0: the first backup names the call and says it is not yet recorded.
    EXPECT_EQ(rig.Backup("Registreret"), "0");
    EXPECT_EQ(rig.Backup("Sek"), "0");
    EXPECT_EQ(rig.Backup("Klokken"), "12:00");
    EXPECT_EQ(rig.Backup("Forbindelse"), "Net");
    EXPECT_EQ(rig.store.ReadDate("SidsteOpkald", "Dato"), EncodeDateTime(2000, 3, 15, 12, 0, 0));
    rig.Koer(29500);
    EXPECT_EQ(rig.Backup("Sek"), "0");
    rig.Koer(1000);
    EXPECT_EQ(rig.Backup("Sek"), "30");
    EXPECT_EQ(rig.Backup("Tid"), "00:00:30");
    EXPECT_EQ(rig.Backup("Pris"), "0,26");
    EXPECT_EQ(rig.Backup("Oere"), "26");
    rig.Koer(30000);
    EXPECT_EQ(rig.Backup("Sek"), "60");
    // A late tick that skips second 90 still writes the backup of that interval.
    rig.timere.Stop(TimerId::timOnline);
    rig.clock.Advance(31000);
    rig.maaler->timOnlineTimer();
    EXPECT_EQ(rig.Backup("Sek"), "91");
    EXPECT_EQ(rig.Backup("Registreret"), "0");
}

TEST(StatusOpkald, FreeSchemeRunsTheTimeButNoAmountTotalsOrRecord) {
    MaaleRig rig;
    rig.store.WriteBool("SidsteOpkald", "Registreret", true);
    rig.store.WriteString(ForbindelsesNoegle(kNet), "Gruppe", "3");
    rig.Ring();
    ASSERT_EQ(rig.maaler->Taksttype(), TakstArt::Gratis);
    const int writes = rig.registry.WriteCount();
    rig.Koer(125000);
    EXPECT_EQ(rig.status.Tekst(Etiket::lblTid), "00:02:05");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblForbrug), "0,00");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblSamletTid), "00:00:00");
    EXPECT_EQ(rig.status.Tekst(Etiket::lblSamForbrug), "0,00");
    EXPECT_EQ(rig.registry.WriteCount(), writes); // no backup
    rig.LaegPaa();
    EXPECT_TRUE(rig.Opkald().empty());
    EXPECT_EQ(rig.maaler->Tilstand().PeriodeSek, 0);
    EXPECT_EQ(rig.Backup("Registreret"), "1");
}

TEST(StatusOpkald, CallHungUpInItsFirstSecondWithoutPriceLeavesNoRecordAndMarksItRecorded) {
    MaaleRig rig;
    TTakstOrdning o = TypeI();
    o.OpkaldVForb = true;
    rig.Ordning(o);
    rig.Ring();
    EXPECT_EQ(rig.Backup("Registreret"), "0");
    rig.Koer(700);
    rig.LaegPaa();
    EXPECT_FALSE(std::filesystem::exists(rig.prog.Opkaldsfil));
    EXPECT_EQ(rig.Backup("Registreret"), "1");
}

TEST(StatusOpkald, EndReportedTwiceOrByAVanishedLineIsRecordedOnce) {
    struct Case {
        const char* name;
        int end; // 0: hang-up button then the tracer, 1: the line vanishes without a state
    };
    for (const Case c : {Case{"hang-up then tracer", 0}, Case{"line vanishes", 1}}) {
        SCOPED_TRACE(c.name);
        MaaleRig rig;
        rig.Ordning(TypeI());
        rig.Ring();
        rig.Tilstand(RASCS_Connected);
        rig.Koer(10500);
        if (c.end == 0) {
            rig.maaler->Afbryd();
            EXPECT_EQ(rig.net.hangUps, std::vector<RasHandle>{kOpkald});
            rig.trace->Poll(); // the fake reports the disconnected state after the hang-up
            rig.net.Vanish(kOpkald);
            rig.trace->Poll();
        } else {
            rig.net.Vanish(kOpkald);
            rig.trace->Poll();
            EXPECT_EQ(rig.status.status.back(), "Net");
        }
        EXPECT_FALSE(rig.maaler->Koerer());
        const auto opkald = rig.Opkald();
        ASSERT_EQ(opkald.size(), 1u);
        EXPECT_EQ(opkald[0].Sek, 10);
        EXPECT_EQ(rig.maaler->Tilstand().PeriodeSek, 10);
    }
}

TEST(StatusOpkald, OwnConnectionThatDiesEndsTheCallAtTheNextTick) {
    MaaleRig rig;
    rig.Ordning(TypeI());
    rig.Ring();
    rig.maaler->SetRasConn(kOpkald);
    rig.Koer(3000);
    EXPECT_EQ(rig.status.tip, "00:00:03/0,13");
    EXPECT_EQ(rig.status.titel, "00:00:03/0,13");
    rig.net.SetStatusFails(kOpkald, true);
    rig.Koer(1000);
    EXPECT_FALSE(rig.maaler->Koerer());
    EXPECT_NE(std::find(rig.status.status.begin(), rig.status.status.end(), "Forbindelsen afbrudt"),
              rig.status.status.end());
    ASSERT_EQ(rig.Opkald().size(), 1u);
    EXPECT_EQ(rig.Opkald()[0].Sek, 4);
    EXPECT_EQ(rig.status.titel, "Tarnvig's Kaldometer") << "the call's time is not left in the title";
}

TEST(StatusOpkald, CallDialedElsewhereDoesNotTouchTipOrTitle) {
    MaaleRig rig;
    rig.Ordning(TypeI());
    rig.Ring();
    const int traced = rig.net.statusCalls();
    rig.Koer(3000);
    EXPECT_EQ(rig.status.tip, "");
    EXPECT_EQ(rig.status.titel, "");
    EXPECT_EQ(rig.net.statusCalls(), traced); // the meter does not poll a line it did not dial
}

// The program's own dial is exempt from the access check at the connected step; that exemption belongs to
// that one call. A dial that ends before its connected step, or is cut off in it, must not pass it on to the
// next call, dialed by another program without the right to call.
TEST(StatusOpkald, AnOwnDialThatEndsEarlyLendsNoAccessCheckToTheNextCall) {
    const std::string kHangUp =
        "Kaldometer har afbrudt forbindelsen, da du ikke har indtastet en gyldig adgangskode.";
    struct Case {
        const char* name;
        bool connected; // the own call reached "connected" before it ended
        int msConnected;
    };
    const Case cases[] = {
        {"ended while dialing", false, 0},
        {"ended inside the connected step", true, 500},
        {"ended after the connected step", true, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaaleRig rig;
        rig.Ordning(TypeI());
        int spurgt = 0;
        rig.start->HarOpkaldsret = [&] {
            ++spurgt;
            return false;
        };
        rig.prog.EgetOpkald = true; // as the connections window sets it when it dials
        rig.Ring();
        if (c.connected) {
            rig.maaler->SetRasConn(kOpkald);
            rig.Tilstand(RASCS_Connected);
            rig.Koer(c.msConnected);
        }
        rig.LaegPaa();
        rig.Koer(3000);
        EXPECT_EQ(spurgt, 0) << "the own call is never checked";
        rig.dialogs.shown.clear();

        constexpr RasHandle kAndet = 77;
        rig.Ring(kNet, kAndet);
        rig.Tilstand(RASCS_Connected, kAndet);
        rig.Koer(2000);
        EXPECT_EQ(spurgt, 1);
        ASSERT_EQ(rig.dialogs.shown.size(), 1u);
        EXPECT_EQ(rig.dialogs.shown[0].text, kHangUp);
        ASSERT_FALSE(rig.net.hangUps.empty());
        EXPECT_EQ(rig.net.hangUps.back(), kAndet);
    }
}

TEST(StatusOpkald, AccountingPeriodAdvancesAtTheConnectedTimerAndIsToldAtTheEnd) {
    MaaleRig rig;
    rig.store.WriteDate("Start", "StartDato", EncodeDate(2000, 2, 1));
    rig.store.WriteDate("Start", "SlutDato", EncodeDate(2000, 2, 29));
    // A stored call of the old period.
    TOpkald gammel;
    gammel.Start = EncodeDateTime(2000, 2, 10, 10, 0, 0);
    gammel.Sek = 600;
    gammel.Oere = 500;
    ASSERT_TRUE(rig.data.GemOpkald(gammel, rig.data.DatafilNavn(gammel.Start)));
    rig.Ordning(TypeI());
    rig.Ring();
    EXPECT_EQ(rig.status.Tekst(Etiket::lblSamletTid), "00:10:00");
    rig.Tilstand(RASCS_Connected);
    rig.Koer(1900);
    EXPECT_EQ(rig.store.ReadDate("Start", "SlutDato"), EncodeDate(2000, 2, 29));
    rig.Koer(100);
    EXPECT_EQ(rig.store.ReadDate("Start", "StartDato"), EncodeDate(2000, 3, 1));
    EXPECT_EQ(rig.store.ReadDate("Start", "SlutDato"), EncodeDate(2000, 3, 31));
    EXPECT_TRUE(rig.dialogs.shown.empty());
    rig.Koer(1000);
    EXPECT_EQ(rig.status.Tekst(Etiket::lblSamletTid), "00:00:03"); // the new period holds only this call
    rig.LaegPaa();
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].title, "Ny opgørelsesperiode");
    EXPECT_EQ(rig.dialogs.shown[0].text,
              "Den nuværende opgørelsesperiode er udløbet.\rKaldometer har sat den nye "
              "periode til 01-03-2000-31-03-2000.\r\rDu kan ændre opgørelsesperioden "
              "under Indstillinger.");
    EXPECT_EQ(rig.dialogs.shown[0].icon, DlgIcon::Information);
    EXPECT_EQ(rig.maaler->Tilstand().PeriodeSek, 3);
}

TEST(StatusOpkald, StatusWindowPopsUpAtTheConnectionAndMinimisesAtTheEnd) {
    MaaleRig rig;
    rig.store.WriteInteger("Start", "Statusvindue", 1);
    rig.Ordning(TypeI());
    rig.Ring();
    rig.Tilstand(RASCS_Connected);
    rig.Koer(2000);
    EXPECT_EQ(rig.status.handlinger, std::vector<std::string>{"gendan"});
    rig.LaegPaa();
    EXPECT_EQ(rig.status.handlinger, (std::vector<std::string>{"gendan", "minimer"}));
}

TEST(StatusOpkald, CallAcrossMidnightIsPricedByTheDayItBegan) {
    // Sunday 07:00 into Monday: all of it is Sunday's reduced time, before and after midnight.
    MaaleRig rig(EncodeDateTime(2000, 3, 19, 7, 0, 0));
    rig.Ordning(TypeI());
    rig.Ring();
    rig.Koer(59400500); // 23:30
    EXPECT_EQ(rig.status.Tekst(Etiket::lblForbrug), "143,67");
    rig.Koer(3600000); // 00:30 Monday
    EXPECT_EQ(rig.status.Tekst(Etiket::lblForbrug), "152,37");
    rig.LaegPaa();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Start, EncodeDateTime(2000, 3, 19, 7, 0, 0));
    EXPECT_EQ(opkald[0].Sek, 63000 % 65536);
    EXPECT_EQ(opkald[0].Pris, "152,37");

    // A stored call is priced by the date it began: the record costs the same there.
    THolyDays holyDays;
    PrisKontekst sammenligning(rig.clock, holyDays, rig.dialogs);
    TakstLager(rig.store, rig.dialogs)
        .LaesForbindelsesOrdning(ForbindelsesNoegle(kNet), sammenligning.Ordning());
    sammenligning.SetISDN(true);
    sammenligning.BeregnTakstVariabler();
    sammenligning.SetStartetNedsat(
        sammenligning.StartetINedsatTakst(DateOf(opkald[0].Start), opkald[0].Start));
    EXPECT_EQ(sammenligning.BeregnPris(63000, TakstArt::I, DateOf(opkald[0].Start), opkald[0].Start), 15237);
}

TEST(StatusOpkald, IntervalSoundPlaysEveryLydTidMinutesUntilTheEnd) {
    MaaleRig rig;
    rig.store.WriteInteger("Start", "LydTid", 1);
    rig.store.WriteString("Start", "Lydfil", "/lyd/15min.wav");
    rig.Ordning(TypeI());
    rig.Ring();
    EXPECT_EQ(rig.timere.Interval(TimerId::timLyd), 60000);
    rig.Koer(125000);
    ASSERT_EQ(rig.sound.played.size(), 2u);
    for (const auto& p : rig.sound.played) {
        EXPECT_EQ(p.path, "/lyd/15min.wav");
        EXPECT_FALSE(p.looped);
    }
    rig.LaegPaa();
    EXPECT_FALSE(rig.timere.Aktiv(TimerId::timLyd));
}

TEST(StatusOpkald, StoredDelaysOutOfRangeStillGiveTimersThatRun) {
    // A negative delay would be refused by the window timer and the call never metered; a huge sound
    // interval would overflow the milliseconds.
    {
        MaaleRig modem;
        modem.store.WriteBool("Start", "ISDN", false);
        modem.store.WriteInteger("Start", "RoeretLoeftes", -5);
        modem.Ordning(TypeI());
        modem.Ring();
        ASSERT_EQ(modem.timere.Interval(TimerId::timRoeretLoeftes), 0);
        modem.Koer(5500);
        modem.LaegPaa();
        ASSERT_EQ(modem.Opkald().size(), 1u);
        EXPECT_EQ(modem.Opkald()[0].Sek, 5);
    }
    MaaleRig isdn; // one tracer at a time
    isdn.store.WriteInteger("Start", "LydTid", 40000);
    isdn.store.WriteString("Start", "Lydfil", "/lyd/15min.wav");
    isdn.Ordning(TypeI());
    isdn.Ring();
    ASSERT_EQ(isdn.timere.Interval(TimerId::timLyd), std::numeric_limits<int>::max());
    isdn.Koer(5500);
    EXPECT_TRUE(isdn.sound.played.empty());
}

TEST(StatusOpkald, CallsThatFindNoDataFolderAreKeptWholeAndOfferedAtTheNextStart) {
    MaaleRig rig;
    rig.Ordning(TypeI());
    const std::string mappe = rig.dir.path.string() + "/mangler/";
    rig.store.WriteString("Start", "Opkaldsmappe", mappe);
    rig.prog.Opkaldsfil = rig.data.DatafilNavn(rig.clock.Today());
    for (const std::int64_t ms : {45500, 20500}) {
        rig.Ring();
        rig.Koer(ms);
        rig.LaegPaa();
        rig.Koer(60000);
    }
    EXPECT_FALSE(std::filesystem::exists(mappe));
    // Told once, not at every call, that the calls wait for the folder.
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].text, "Opkaldet kunne ikke skrives i datamappen " + mappe +
                                             ". Det gemmes og skrives i datamappen, når den er "
                                             "tilgængelig igen.");
    EXPECT_EQ(rig.dialogs.shown[0].icon, DlgIcon::Warning);

    // Next start with the folder back: each call is offered with its whole time.
    std::filesystem::create_directories(mappe);
    rig.dialogs.shown.clear();
    rig.Opret();
    rig.maaler->Backup().GenskabVedStart();
    ASSERT_EQ(rig.dialogs.shown.size(), 2u);
    EXPECT_EQ(rig.dialogs.shown[0].title, "Tilføj opkald");
    EXPECT_NE(rig.dialogs.shown[0].text.find("der varede 00:00:45"), std::string::npos);
    EXPECT_NE(rig.dialogs.shown[1].text.find("der varede 00:00:20"), std::string::npos);
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 2u);
    EXPECT_EQ(opkald[0].Sek, 45);
    EXPECT_EQ(opkald[0].Pris, "0,33");
    EXPECT_EQ(opkald[1].Sek, 20);
    EXPECT_EQ(opkald[1].Klokken, "12:01");
    // Nothing is offered a second time.
    rig.Opret();
    rig.maaler->Backup().GenskabVedStart();
    EXPECT_EQ(rig.dialogs.shown.size(), 2u);
    EXPECT_EQ(rig.Opkald().size(), 2u);
}

// A call of 20 s that waits in the settings, its folder not there yet; then the folder appears.
void VentendeOpkald(MaaleRig& rig) {
    rig.Ordning(TypeI());
    const std::string mappe = rig.dir.path.string() + "/senere/";
    rig.store.WriteString("Start", "Opkaldsmappe", mappe);
    rig.prog.Opkaldsfil = rig.data.DatafilNavn(rig.clock.Today());
    rig.Ring();
    rig.Koer(20500);
    rig.LaegPaa();
    std::filesystem::create_directories(mappe);
}

TEST(StatusOpkald, FailedRecordIsAppendedBeforeTheNextCallOverwritesItsBackup) {
    MaaleRig rig;
    VentendeOpkald(rig);
    rig.Koer(60000);
    rig.Ring();
    rig.Koer(5500);
    rig.LaegPaa();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 2u);
    EXPECT_EQ(opkald[0].Sek, 20);
    EXPECT_EQ(opkald[1].Sek, 5);
    EXPECT_EQ(rig.Backup("Registreret"), "1");
}

// Appended to its file at last, a waiting call that the settings cannot delete is appended no second time:
// counted twice, it would make the period's totals too high.
TEST(StatusOpkald, AWaitingCallThatCannotLeaveTheSettingsIsAppendedOnce) {
    MaaleRig rig;
    VentendeOpkald(rig);
    rig.registry.sletFejler = true;
    rig.Koer(60000);
    rig.Ring();
    rig.Koer(5500);
    rig.LaegPaa();
    rig.registry.sletFejler = false;
    rig.Koer(60000);
    rig.Ring();
    rig.Koer(3500);
    rig.LaegPaa();
    std::vector<int> sek;
    for (const TOpkald& o : rig.Opkald()) {
        sek.push_back(o.Sek);
    }
    EXPECT_EQ(sek, (std::vector<int>{20, 5, 3}));
    EXPECT_EQ(rig.Backup("Registreret"), "1");
}

// A call whose append reached the file but not the disk (its sync failed) waits, and is tried again at the
// next call; by then the month may have moved on. Whatever came between, it is in its file once.
TEST(StatusOpkald, ACallWhoseSyncFailedIsInItsFileOnceAfterTheRetry) {
    struct Case {
        const char* name;
        bool tilbageFejler; // taking the failed append back fails too: the copy stays in the file
        std::function<void(MaaleRig&)> imellem;
        std::vector<int> sek; // the month's calls, in file order
        std::uint8_t status;  // the 20 s call's
    };
    const TOpkald andet = [] {
        TOpkald o;
        o.Start = EncodeDateTime(2000, 3, 14, 9, 0, 0);
        o.Klokken = "09:00";
        o.Forbindelse = "Net";
        o.Tid = "00:00:07";
        o.Pris = "0,15";
        o.Sek = 7;
        o.Oere = 15;
        return o;
    }();
    const auto andenSkriver = [&andet](MaaleRig& rig) {
        ASSERT_TRUE(rig.data.GemOpkald(andet, rig.data.DatafilNavn(andet.Start)));
    };
    const auto brugerRetter = [](MaaleRig& rig) {
        const TOpkald gammel = rig.Opkald().at(0);
        TOpkald ny = gammel;
        ny.Status = 0;
        rig.data.ErstatOpkald(gammel, ny, rig.data.DatafilNavn(gammel.Start));
    };
    const auto genstart = [](MaaleRig& rig) {
        rig.Opret();
        rig.maaler->Backup().GenskabVedStart();
    };
    const Case cases[] = {
        {"taken back, another writer's call between", false, andenSkriver, {7, 20, 5}, 1},
        {"left in the file, nothing between", true, [](MaaleRig&) {}, {20, 5}, 1},
        {"left in the file, another writer's call after it", true, andenSkriver, {20, 7, 5}, 1},
        {"left in the file, the user's edit of it", true, brugerRetter, {20, 5}, 0},
        {"left in the file, the program restarted", true, genstart, {20, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaaleRig rig;
        rig.Ordning(TypeI());
        rig.Ring();
        rig.Koer(20500);
        rig.files.sync.failSyncs = 1;
        rig.files.sync.failTruncate = c.tilbageFejler;
        rig.LaegPaa();
        rig.files.sync.failTruncate = false;
        ASSERT_EQ(rig.maaler->Backup().LaesVentende().size(), 1u) << "the call waits for its retry";
        c.imellem(rig);
        rig.Koer(60000);
        rig.Ring();
        rig.Koer(5500);
        rig.LaegPaa();
        std::vector<int> sek;
        for (const TOpkald& o : rig.Opkald()) {
            sek.push_back(o.Sek);
            if (o.Sek == 20) {
                EXPECT_EQ(o.Status, c.status) << "the user's edit stands";
            }
        }
        EXPECT_EQ(sek, c.sek);
        EXPECT_TRUE(rig.maaler->Backup().LaesVentende().empty());
    }
}

TEST(StatusOpkald, AnalogueCallFirstSeenBeforeMidnightIsStoredInTheFileOfItsStart) {
    MaaleRig rig(EncodeDateTime(2000, 3, 31, 23, 59, 55));
    rig.store.WriteBool("Start", "ISDN", false);
    rig.store.WriteInteger("Start", "RoeretLoeftes", 12);
    rig.Ordning(TypeI());
    rig.Ring();
    rig.Koer(72500);
    rig.LaegPaa();
    EXPECT_TRUE(rig.Opkald(EncodeDate(2000, 3, 1)).empty());
    const auto april = rig.Opkald(EncodeDate(2000, 4, 1));
    ASSERT_EQ(april.size(), 1u);
    EXPECT_EQ(april[0].Klokken, "00:00");
    EXPECT_EQ(DateOf(april[0].Start), EncodeDate(2000, 4, 1));
    EXPECT_EQ(april[0].Sek, 60);
}

TEST(StatusOpkald, RecoveryAnswerDoesNotMarkACallThatBeganWhileItWasAsked) {
    MaaleRig rig;
    rig.Ordning(TypeI());
    rig.Ring();
    rig.Koer(45000);
    rig.net.Vanish(kOpkald);
    rig.Opret(); // the program died 45 s into the call
    rig.trace->Poll();

    rig.clock.Advance(600000);
    rig.dialogs.whileShown = [&rig] {
        rig.Ring(kNet, kOpkald + 1);
        rig.Koer(5500);
    };
    rig.maaler->Backup().GenskabVedStart();
    ASSERT_EQ(rig.Opkald().size(), 1u);
    EXPECT_EQ(rig.Opkald()[0].Sek, 30);
    EXPECT_EQ(rig.Backup("Registreret"), "0");

    // The program dies again: the call of the question's time is offered at the next start.
    rig.Opret();
    rig.maaler->Backup().GenskabVedStart();
    ASSERT_EQ(rig.dialogs.shown.size(), 2u);
    EXPECT_NE(rig.dialogs.shown[1].text.find("kl. 12:10"), std::string::npos);
    EXPECT_EQ(rig.Opkald().size(), 2u);
}

TEST(StatusOpkald, FailedRecordGoesToTheFileOfItsOwnMonthWhenTriedAgain) {
    MaaleRig rig(EncodeDateTime(2000, 3, 31, 23, 0, 0));
    rig.Ordning(TypeI());
    const std::string mappe = rig.dir.path.string() + "/senere/";
    rig.store.WriteString("Start", "Opkaldsmappe", mappe);
    rig.prog.Opkaldsfil = rig.data.DatafilNavn(rig.clock.Today());
    rig.Ring();
    rig.Koer(20500);
    rig.LaegPaa();
    std::filesystem::create_directories(mappe);
    rig.Koer(5400000); // the next call is on 1 April
    rig.Ring();
    rig.Koer(5500);
    rig.LaegPaa();
    const auto marts = rig.Opkald(EncodeDate(2000, 3, 1));
    ASSERT_EQ(marts.size(), 1u);
    EXPECT_EQ(marts[0].Sek, 20);
    const auto april = rig.Opkald(EncodeDate(2000, 4, 1));
    ASSERT_EQ(april.size(), 1u);
    EXPECT_EQ(april[0].Sek, 5);
}

} // namespace
} // namespace km::test
