#pragma once

// The meter of the running call: charged time from StartMaaling to ForbindelseAfbrudt, the price of
// every second from the live pricing context, the totals of the accounting period or the hour quota,
// the crash-safe backup and the recording of the call exactly once.
//
// Everything runs on the UI thread. Time comes only from the Clock; the window timers are asked for
// through MaaleTimere and fire back into the handlers named after them (timOnlineTimer, timLydTimer).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calllog/Opkald.h"
#include "common/DateTime.h"
#include "common/Udsender.h"
#include "metering/Budget.h"
#include "metering/DataKvote.h"
#include "metering/DataTaeller.h"
#include "metering/DialupNetwork.h"
#include "metering/Heltalsfejl.h"
#include "metering/HolyDays.h"
#include "metering/KvoteTaellere.h"
#include "metering/MaaleVisning.h"
#include "metering/PrisKontekst.h"
#include "metering/SidsteOpkald.h"
#include "tariffs/DataTakst.h"
#include "tariffs/TakstOrdning.h"

namespace km {

class Clock;
class Dialogs;
class Opkaldsdata;
class SettingsStore;
class Sound;
struct ProgramValues;

struct MaalerPorte {
    const Clock& clock;
    Dialogs& dialogs;
    Sound& sound;
    SettingsStore& store;
    DialupNetwork& net;
    Opkaldsdata& data;
    ProgramValues& prog;
    StatusVisning& status;
    TilslutVisning& tilslut;
    MaaleTimere& timere;
    // Repairs stored integers of the selected connection; nullptr: the meter tells the user and
    // writes the repair into the current connection's section itself.
    HeltalsfejlRetter* heltalsfejl = nullptr;
};

// The metering state; integers are signed 32-bit as the stored records and the registry hold them.
// The period totals are sums of many records: 64 bits.
struct MaaleTilstand {
    std::int64_t PeriodeOere = 0; // the accounting period before the current call
    std::int64_t PeriodeSek = 0;
    std::int64_t SamletSek = 0; // ... including the current call
    std::int64_t SamletOere = 0;
    TDateTime StartTid = 0;     // the moment charged time began
    std::int64_t StartTick = 0; // the tick count then; 0 until the first call of the run
    std::int32_t OpkaldSek = 0; // charged seconds of the current call
    RasHandle RasConn = 0;      // the call the connections window dialed or found; 0 otherwise
    // Nothing to record until charged time begins.
    bool OpkaldRegistreret = true;

    // Hour quota (kind 9), seconds.
    std::int32_t OverBilligSek = 0; // the call's seconds beyond the allowance, in reduced time
    std::int32_t OverNormalSek = 0; // ... in normal time
    std::int32_t BilligTid = 0;     // used in the current quota period
    std::int32_t NormalTid = 0;
    std::int32_t BilligTidVedStart = 0;
    std::int32_t NormalTidVedStart = 0;
    std::int32_t BilligTimerSek = 0; // allowances of the current quota period
    std::int32_t NormalTimerSek = 0;
    std::int32_t RestNormalSek = 0;
    std::int32_t RestBilligSek = 0;

    bool PeriodeMeddelelse = false; // the accounting period advanced during the call
    bool KvoteSkift = false;        // the quota period changed during the call
};

// Where charged time of a call begins: the tick count and the local date-time then.
struct OpkaldsStart {
    std::int64_t tick = 0;
    TDateTime tid = 0;
};

class Maaler : private KvoteTaellere, private HeltalsfejlRetter {
public:
    explicit Maaler(const MaalerPorte& porte);
    Maaler(const Maaler&) = delete;
    Maaler& operator=(const Maaler&) = delete;
    ~Maaler() override;

    const MaaleTilstand& Tilstand() const { return s_; }
    PrisKontekst& Kontekst() { return kontekst_; }
    const TTakstOrdning& Ordning() const { return kontekst_.Ordning(); }
    TakstArt Taksttype() const { return kontekst_.Ordning().Taksttype; }
    TakstArtEgenskaber Art() const { return Egenskaber(Taksttype()); }
    SidsteOpkald& Backup() { return backup_; }

    // Called with every record appended to the call data (the call overview adds its row).
    Udsender<const TOpkald&> TilfoejRaekke;
    // Called at the end of every ForbindelseAfbrudt: a connection that waited for the line may go on.
    Udsender<> OpkaldSlut;
    // The connections window's model: the programs of the current connection that are marked to run at
    // connection, and, once a call has been recorded, the connection selected in its list made current.
    Udsender<> StartProgrammer;
    Udsender<> OpkaldSlutForbindelse;

    // Loads the scheme of the current connection (Forbindelsesnoegle), derives the tariff variables,
    // reads the quota period of an hour-quota scheme and picks the status window's row.
    void IndlaesTakst();

    // --- the call
    // Charged time begins now, or at fra (a call seen earlier whose metering starts late).
    void StartMaaling(const std::optional<OpkaldsStart>& fra = std::nullopt);
    void timOnlineTimer();
    // The program closes while the call runs: the backup gets the seconds of this moment.
    void SikkerhedskopiNu();
    // The connections window's part of the call, at once (a window whose controls are made late).
    void VisTilslut();
    // Records a call of connection navn that ran beside the metered one, charged from start until now,
    // priced under its own scheme, with the bytes counted for its line conn (none when 0).
    void RegistrerAndetOpkald(const std::string& navn, const OpkaldsStart& start, RasHandle conn = 0);
    void VisOpkald(std::int32_t pris);
    void ForbindelseOprettet();
    void timLydTimer();
    // setAfbrudt: the tick at which the network saw the line gone, when the tracer reported the end: the
    // call is charged to then. A call announced that never got charged time leaves no record; on a network
    // charged from the connection the status then says so (IkkeForbundetTekst).
    void ForbindelseAfbrudt(std::optional<std::int64_t> setAfbrudt = std::nullopt);
    void RegistrerOpkald();
    // The record of the running call. Under kind 9 a set KvoteSkift prices it 0; forbrugKvoteSkift
    // clears the flag then (the record that is stored), a backup leaves it.
    TOpkald DanOpkald(bool forbrugKvoteSkift = true);
    // Hangs up: the program's own line, else the current connection's line found by name; "Afbrudt" when
    // no call was metered in this run, else "Afbryder forbindelsen...". The call is ended and recorded.
    void Afbryd();
    void SetRasConn(RasHandle conn) { s_.RasConn = conn; }
    // Charged time is running.
    bool Koerer() const { return maaler_; }
    // Where the period budget's warning shows; nullptr: nowhere (the hang-up works without it).
    void SaetBudgetVisning(BudgetVisning* visning) { budgetVisning_ = visning; }

    // --- data
    // The connection of the call about to be metered, whose link bytes are counted while charged time
    // runs; 0: none (the call has no count).
    void SaetDataForbindelse(RasHandle conn) { dataConn_ = conn; }
    // A connection beside the metered call: its bytes are counted from now, at the metered call's ticks,
    // until it is recorded on its own or becomes the metered call (whose count it then carries on).
    void TaelAndenForbindelse(RasHandle conn);
    // It ended without charged time: its count is dropped.
    void GlemAndenForbindelse(RasHandle conn);
    // The bytes of the running (or last) call; nothing when its counters could not be read.
    std::optional<std::uint64_t> OpkaldBytes() const { return data_.Bytes(); }
    // A data scheme's period: its allowance and what was used before the running call.
    const DataPeriode& DataPeriodeNu() const { return dataPeriode_; }
    // Where a data scheme's messages and colour show; nullptr: nowhere (the hang-up works without it).
    void SaetDataVisning(DataVisning* visning) { dataVisning_ = visning; }

    // --- accounting period and quota
    void LaesForbrug(bool reset);
    void VisForbrug(bool totalsOnly);
    // The period totals read again from the data files and shown, totals only, after the settings or the
    // data changed: a call in progress keeps its labels and the amount its record is built from, and its
    // seconds and amount join the new totals.
    void GenlaesForbrug();
    bool NyOpgoerelsesperiode();
    // The user is told about the new accounting period when the call ends.
    void MarkerPeriodeMeddelelse() { s_.PeriodeMeddelelse = true; }
    void MeldNyPeriode();
    void BeregnKvote();
    void VisKvote();
    void GemKvote();
    void NyKvoteperiode();

private:
    void FlytKvote(std::int32_t p1, std::int32_t p2) override;
    void Heltalsfejl(const std::string& felt, const std::string& vaerdi) override;

    // Loads connection navn's scheme into ctx, ready to price a call that began at start.
    void LaesKontekst(const std::string& navn, TDateTime start, PrisKontekst& ctx);
    void KvoteTrin();
    void TaelOverskud();
    void LaesKvoteperiode();
    // The seconds and price at tick, shown (the tick without its backup and line check).
    void MaalTil(std::int64_t tick);
    // altid: also when this interval has its backup already.
    void GemSikkerhedskopi(bool altid = false);
    // The period budget at this tick; true when it hung the call up.
    bool BudgetTrin();
    // Appends the waiting calls, oldest first; false when one of them still cannot be written.
    bool ForsoegVentende();
    // A finished call whose data file cannot be written: kept (false when the settings cannot hold it
    // either), and the user told once.
    bool Vent(const TOpkald& record);
    // A recovered hour-quota call, or one beside the metered call, joins the counters of its quota period
    // when that is the current one.
    void KvoteForOpkald(const TOpkald& record);
    std::string Lydfil() const;
    // Data: the period's use from its stored calls, a reading of the counters at a tick, the strip's
    // megabytes, and the allowance's messages and hang-up.
    void LaesDataPeriode();
    void DataStart();
    void TaelData();
    void VisData();
    // "DataRaekke" 1: the strip shows the period's use where it would show the call's.
    bool PeriodensBrugVises() const;
    std::string DataOverskrift() const;
    bool DataTrin();
    void DataSlut(const std::optional<std::uint64_t>& registreret, TDateTime start);
    // The counter of a connection beside the metered call, read once more and taken out of the list;
    // nothing when none.
    std::optional<DataTaeller> TagAndenTaeller(RasHandle conn);
    // The bytes of connection navn's stored calls in its stored data period, when a call that began at
    // start belongs to it; 0 otherwise (no period yet, or one that has ended and moves on at its next call).
    std::uint64_t DataBrugtIPeriode(const std::string& navn, TDateTime start);
    // The quota period dates stored for connection navn; nothing when none are.
    std::optional<std::pair<TDateTime, TDateTime>> GemtKvoteperiode(const std::string& navn) const;

    MaalerPorte p_;
    HeltalsfejlRetter& heltalsfejl_;
    THolyDays holyDays_;
    PrisKontekst kontekst_;
    TakstLager takster_;
    SidsteOpkald backup_;
    BudgetVagt budget_{p_.store};
    BudgetVisning* budgetVisning_ = nullptr;
    MaaleTilstand s_;

    bool maaler_ = false; // between StartMaaling and ForbindelseAfbrudt
    std::string tidTekst_ = "00:00:00";
    std::string forbrugTekst_ = "0,00";
    std::int32_t opkaldOere_ = 0;  // the running call's amount at its last tick
    std::int64_t backupSlot_ = -1; // OpkaldSek div BUSekunder of the last backup of this call
    bool foersteKopi_ = true;      // the next backup is the first of this call
    // The seconds of the call counted so far, for the seconds beyond the allowance.
    std::int32_t talteNormal_ = 0;
    std::int32_t talteBillig_ = 0;
    bool overNormalFoer_ = false; // the (normal) allowance was exceeded at the last tick
    bool overBilligFoer_ = false;
    // The user has been told that calls wait for the data folder; again only after they were written.
    bool ventendeMeldt_ = false;
    // The connection of the last call when it ended before it was connected, and was not charged.
    std::optional<std::string> uforbundet_;
    bool oprettet_ = false; // the call reached its connected step
    // What the connections window shows of the call: its list while no call runs, the dial item's caption
    // once a call has set it.
    bool listeAktiv_ = true;
    std::optional<std::string> kaldOpTekst_;
    void SaetListeAktiv(bool aktiv);
    void SaetKaldOpTekst(const std::string& tekst);

    DataTaeller data_;
    RasHandle dataConn_ = 0;
    struct AndenTaeller {
        RasHandle conn = 0;
        DataTaeller taeller;
    };
    std::vector<AndenTaeller> andreData_; // the connections beside the metered call
    std::optional<DataVariabler> dataVar_;
    DataPeriode dataPeriode_;
    DataVisning* dataVisning_ = nullptr;
    bool dataUlaeseligMeldt_ = false; // told once per run that a connection's bytes cannot be read
    bool dataAfbrudt_ = false;        // this call was hung up at the allowance
    bool dagOverFoer_ = false;        // the daily allowance was passed at the last tick
};

// The status of a call that ended before it was connected, on a network that charges from the connection.
std::string IkkeForbundetTekst(const std::string& navn);

// The connection that a start selects: the one of the last run ("Forbindelse"), else the phonebook's first
// entry; empty when there is neither.
std::string StartForbindelse(const SettingsStore& store, const std::vector<std::string>& telefonbog);

} // namespace km
