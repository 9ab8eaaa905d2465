// The bytes of the running call and a data scheme's allowance.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "calllog/Opkaldsdata.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "metering/Maaler.h"
#include "metering/ProgramValues.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

// Counts the bytes of the running call and of connections waiting beside it, and sets them against
// the allowance of the current quota period. DataStart moves an expired period on, sums the
// recorded calls into dataPeriode_ and opens the live count in data_. TaelData then takes the
// readings, which VisData turns into labels and warnings and DataTrin uses to end the call once
// the allowance is spent. DataSlut adds the recorded bytes to dataPeriode_, so a following call
// builds on them.
constexpr const char* kDataSektion = "Start";
constexpr int kMaksDataPeriodeSkridt = 1200;

// A whole day number can be kept as an integer setting and compared by equality, which is how
// VisData remembers what it has warned about.
std::int32_t DagNummer(TDateTime d) {
    return static_cast<std::int32_t>(DateOf(d));
}

// A failed reading becomes nullopt, which keeps it distinct from a line that has moved 0 bytes.
std::optional<RasLinkBytes> LinkBytes(DialupNetwork& net, RasHandle conn) {
    RasLinkBytes b;
    return net.GetLinkBytes(conn, b) == kRasOk ? std::optional<RasLinkBytes>(b) : std::nullopt;
}

// A reading at a tick; a line that is gone keeps what was counted until then.
void Aflaes(DialupNetwork& net, RasHandle conn, DataTaeller& taeller) {
    RasLinkBytes b;
    const unsigned fejl = net.GetLinkBytes(conn, b);
    if (fejl == kRasOk) {
        taeller.Aflaes(b);
    } else if (fejl != kRasErrInvalidHandle) {
        // Any other error is passed on as a missing reading, so the counter learns of it instead
        // of silently keeping its old state.
        taeller.Aflaes(std::nullopt);
    }
}

// The bytes of a connection's recorded calls from fra to til, and of those of them begun on idag.
struct BrugteBytes {
    std::uint64_t periode = 0;
    std::uint64_t idag = 0;
};

// navn is clipped as the records hold it. A data file that cannot be read is reported; what was read
// before it counts.
BrugteBytes BrugtData(const MaalerPorte& p, TDateTime fra, TDateTime til, const std::string& navn,
                      TDateTime idag) {
    const std::string klippet = KlipTekst(navn, kForbindelseKapacitet);
    BrugteBytes brugt;
    try {
        p.data.IndlaesPeriode(fra, til, [&](const TOpkald& o) {
            // A record without a byte count is skipped, which also guards the dereference below.
            if (o.Status == 0 || !o.Bytes || !SameText(o.Forbindelse, klippet)) {
                return;
            }
            brugt.periode = LagretSum(brugt.periode, *o.Bytes);
            // Today's calls count in both sums: 300 bytes yesterday and 200 today give periode 500
            // and idag 200.
            if (DateOf(o.Start) == idag) {
                brugt.idag = LagretSum(brugt.idag, *o.Bytes);
            }
        });
    } catch (const DatafilFejl& e) {
        p.dialogs.Message(e.what(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
    }
    return brugt;
}

} // namespace

void Maaler::LaesDataPeriode() {
    // Cleared first, so a scheme without a data price does not inherit the figures of an earlier
    // one.
    dataPeriode_ = {};
    if (!Art().dataPris) {
        return;
    }
    // 0 stands for no allowance: VisData then gives no warnings and DataTrin does not end the
    // call.
    dataPeriode_.kvoteBytes = dataVar_ ? dataVar_->KvoteBytes : 0;
    dataPeriode_.slut = Ordning().SlutDato;
    const BrugteBytes brugt =
        BrugtData(p_, Ordning().StartDato, Ordning().SlutDato, p_.prog.Forbindelsesnavn, p_.clock.Today());
    dataPeriode_.brugtFoer = brugt.periode;
    dataPeriode_.idagFoer = brugt.idag;
}

void Maaler::DataStart() {
    dataAfbrudt_ = false;
    dagOverFoer_ = false;
    if (Art().dataPris) {
        // A call belongs to the allowance period it begins in; one that has ended is moved on first.
        for (int i = 0; DateOf(Ordning().SlutDato) < p_.clock.Today() && i < kMaksDataPeriodeSkridt; ++i) {
            NyKvoteperiode();
        }
        // Must follow the loop, because it sums the records between the dates NyKvoteperiode has
        // just moved. Run earlier, it would charge the old period's usage to the new one.
        LaesDataPeriode();
    }
    if (dataConn_ == 0) {
        data_.Start(std::nullopt);
        return;
    }
    // A connection that waited beside the last call is charged from when it was seen: so are its bytes.
    if (std::optional<DataTaeller> ventet = TagAndenTaeller(dataConn_)) {
        // Metering was already switched on by TaelAndenForbindelse, so this path skips the start
        // below and keeps the earlier starting point.
        data_ = *ventet;
        return;
    }
    p_.net.MeterLinkBytes(dataConn_, true);
    data_.Start(LinkBytes(p_.net, dataConn_));
}

// Can be called repeatedly for the same connection: a known handle returns early, so its count is
// not restarted and the list holds one entry per handle.
void Maaler::TaelAndenForbindelse(RasHandle conn) {
    if (conn == 0 || conn == dataConn_ ||
        std::any_of(andreData_.begin(), andreData_.end(),
                    [conn](const AndenTaeller& a) { return a.conn == conn; })) {
        return;
    }
    p_.net.MeterLinkBytes(conn, true);
    AndenTaeller ny;
    ny.conn = conn;
    ny.taeller.Start(LinkBytes(p_.net, conn));
    andreData_.push_back(ny);
}

// Metering is switched off only for a handle still in the list. DataStart takes its own entry out,
// so the running call is not affected.
void Maaler::GlemAndenForbindelse(RasHandle conn) {
    if (TagAndenTaeller(conn)) {
        p_.net.MeterLinkBytes(conn, false);
    }
}

std::optional<DataTaeller> Maaler::TagAndenTaeller(RasHandle conn) {
    const auto a = std::find_if(andreData_.begin(), andreData_.end(),
                                [conn](const AndenTaeller& x) { return x.conn == conn; });
    if (a == andreData_.end()) {
        return std::nullopt;
    }
    // Copied out before the erase, which invalidates the iterator. The last reading then picks up
    // the bytes moved since the previous tick.
    DataTaeller taeller = a->taeller;
    andreData_.erase(a);
    Aflaes(p_.net, conn, taeller);
    return taeller;
}

std::uint64_t Maaler::DataBrugtIPeriode(const std::string& navn, TDateTime start) {
    const std::optional<std::pair<TDateTime, TDateTime>> periode = GemtKvoteperiode(navn);
    const TDateTime dag = DateOf(start);
    // Whole days are compared and both ends belong to the period, so a call begun at 23:50 on the
    // last day still counts.
    if (!periode || dag < DateOf(periode->first) || dag > DateOf(periode->second)) {
        return 0;
    }
    return BrugtData(p_, periode->first, periode->second, navn, dag).periode;
}

void Maaler::TaelData() {
    if (dataConn_ != 0) {
        Aflaes(p_.net, dataConn_, data_);
    }
    for (AndenTaeller& a : andreData_) {
        Aflaes(p_.net, a.conn, a.taeller);
    }
    if (Art().dataPris && !data_.Bytes() && !dataUlaeseligMeldt_) {
        // Set before the message opens, so another pass through here meanwhile does not report it
        // twice.
        dataUlaeseligMeldt_ = true;
        p_.dialogs.Message(
            Udfyld(Tr("Maaler", "Kaldometer kan ikke læse, hvor mange data forbindelsen %1 overfører. "
                                "Opkaldets data vises som \"–\" og prissættes som 0 MB."),
                   {p_.prog.Forbindelsesnavn}),
            kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    }
}

bool Maaler::PeriodensBrugVises() const {
    return StartInteger(p_.store, "DataRaekke") == 1;
}

std::string Maaler::DataOverskrift() const {
    return PeriodensBrugVises() ? Tr("Maaler", "Brugt:") : Tr("Maaler", "MB:");
}

void Maaler::VisData() {
    if (!Art().dataPris) {
        return;
    }
    const DataStatus st = BeregnDataStatus(dataPeriode_, data_.Bytes().value_or(0), p_.clock.Today(),
                                           StartInteger(p_.store, "DataAdvarselPct"));
    // The call's own count is passed on as an optional, so an unreadable one stays distinct from 0
    // MB; the period's usage takes it as 0.
    p_.status.SaetEtiket(Etiket::lblData, PeriodensBrugVises() ? MBTal(st.brugt) : MBTal(data_.Bytes()));
    p_.status.SaetEtiket(Etiket::lblDataRest,
                         dataPeriode_.kvoteBytes > 0 ? MBTal(st.rest) : MBTal(std::nullopt));
    if (dataPeriode_.kvoteBytes == 0 || !maaler_) {
        return;
    }
    if (st.advar) {
        const std::int32_t periode = DagNummer(Ordning().StartDato);
        // The period's start day is stored as the mark of a given warning. It outlives the call,
        // and a new period has another start day and so warns again.
        if (StartInteger(p_.store, "DataAdvaretPeriode") != periode) {
            p_.store.WriteInteger(kDataSektion, "DataAdvaretPeriode", periode);
            if (dataVisning_ != nullptr) {
                dataVisning_->DataAdvarsel(DataAdvarselTekst(st, dataPeriode_.kvoteBytes));
            }
        }
    }
    // Only a change is passed on, not the state at each tick.
    if (st.dagOverskredet != dagOverFoer_) {
        dagOverFoer_ = st.dagOverskredet;
        if (dataVisning_ != nullptr) {
            dataVisning_->DagsKvoteOverskredet(st.dagOverskredet);
        }
    }
    const std::int32_t idag = DagNummer(p_.clock.Today());
    if (st.dagOverskredet && StartInteger(p_.store, "DataDagAdvaret") != idag) {
        p_.store.WriteInteger(kDataSektion, "DataDagAdvaret", idag);
        if (dataVisning_ != nullptr) {
            dataVisning_->DataAdvarsel(DagsKvoteTekst(st));
        }
    }
}

bool Maaler::DataTrin() {
    if (!Art().dataPris || dataPeriode_.kvoteBytes == 0 || dataAfbrudt_ ||
        !StartBool(p_.store, "DataAfbryd")) {
        return false;
    }
    const std::uint64_t brugt = dataPeriode_.brugtFoer + data_.Bytes().value_or(0);
    // Reaching the allowance is enough: with 1000 bytes allowed, 900 used before and 100 in this
    // call, 1000 < 1000 fails and the call is ended.
    if (brugt < dataPeriode_.kvoteBytes) {
        return false;
    }
    dataAfbrudt_ = true;
    // Copied before Afbryd, so the message does not depend on what ending the call leaves in
    // dataPeriode_.
    const std::uint64_t kvote = dataPeriode_.kvoteBytes;
    Afbryd();
    p_.dialogs.Message(DataAfbrudtTekst(kvote), Tr("DataKvote", "Datakvote"), DlgButtons::Ok,
                       DlgIcon::Warning);
    return true;
}

void Maaler::DataSlut(const std::optional<std::uint64_t>& registreret, TDateTime start) {
    if (dataConn_ != 0) {
        p_.net.MeterLinkBytes(dataConn_, false);
        dataConn_ = 0;
    }
    if (registreret && Art().dataPris) {
        dataPeriode_.brugtFoer = LagretSum(dataPeriode_.brugtFoer, *registreret);
        // The day of the start decides, as in BrugtData: a call begun before midnight and ended
        // after it adds to the period but not to today.
        if (DateOf(start) == p_.clock.Today()) {
            dataPeriode_.idagFoer = LagretSum(dataPeriode_.idagFoer, *registreret);
        }
    }
    // The display is told to drop the day's overrun only if VisData had reported one.
    if (dagOverFoer_ && dataVisning_ != nullptr) {
        dataVisning_->DagsKvoteOverskredet(false);
    }
    dagOverFoer_ = false;
}

} // namespace km
