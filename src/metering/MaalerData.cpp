// The bytes of the running call and a data scheme's allowance.

#include <algorithm>
#include <cstdint>

#include "calllog/Opkaldsdata.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "common/Text.h"
#include "metering/Maaler.h"
#include "metering/ProgramValues.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

constexpr const char* kDataSektion = "Start";
constexpr int kMaksDataPeriodeSkridt = 1200;

std::int32_t DagNummer(TDateTime d) {
    return static_cast<std::int32_t>(DateOf(d));
}

} // namespace

void Maaler::LaesDataPeriode() {
    dataPeriode_ = {};
    if (Taksttype() != TakstArt::Data) {
        return;
    }
    dataPeriode_.kvoteBytes = dataVar_ ? dataVar_->KvoteBytes : 0;
    dataPeriode_.slut = Ordning().SlutDato;
    const std::string navn = KlipTekst(p_.prog.Forbindelsesnavn, kForbindelseKapacitet);
    const TDateTime idag = p_.clock.Today();
    try {
        p_.data.IndlaesPeriode(Ordning().StartDato, Ordning().SlutDato, [&](const TOpkald& o) {
            if (o.Status == 0 || !o.Bytes || !SameText(o.Forbindelse, navn)) {
                return;
            }
            dataPeriode_.brugtFoer = std::min(kMaksDataBytes, dataPeriode_.brugtFoer + *o.Bytes);
            if (DateOf(o.Start) == idag) {
                dataPeriode_.idagFoer = std::min(kMaksDataBytes, dataPeriode_.idagFoer + *o.Bytes);
            }
        });
    } catch (const DatafilFejl& e) {
        p_.dialogs.Message(e.what(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
    }
}

void Maaler::DataStart() {
    dataAfbrudt_ = false;
    dagOverFoer_ = false;
    if (Taksttype() == TakstArt::Data) {
        // A call belongs to the allowance period it begins in; one that has ended is moved on first.
        for (int i = 0; DateOf(Ordning().SlutDato) < p_.clock.Today() && i < kMaksDataPeriodeSkridt; ++i) {
            NyKvoteperiode();
        }
        LaesDataPeriode();
    }
    if (dataConn_ == 0) {
        data_.Start(std::nullopt);
        return;
    }
    p_.net.MeterLinkBytes(dataConn_, true);
    RasLinkBytes b;
    data_.Start(p_.net.GetLinkBytes(dataConn_, b) == kRasOk ? std::optional<RasLinkBytes>(b) : std::nullopt);
}

void Maaler::TaelData() {
    if (dataConn_ != 0) {
        RasLinkBytes b;
        const unsigned fejl = p_.net.GetLinkBytes(dataConn_, b);
        // A line that is gone keeps what was counted until then.
        if (fejl == kRasOk) {
            data_.Aflaes(b);
        } else if (fejl != kRasErrInvalidHandle) {
            data_.Aflaes(std::nullopt);
        }
    }
    if (Taksttype() == TakstArt::Data && !data_.Bytes() && !dataUlaeseligMeldt_) {
        dataUlaeseligMeldt_ = true;
        p_.dialogs.Message("Kaldometer kan ikke læse, hvor mange data forbindelsen " +
                               p_.prog.Forbindelsesnavn +
                               " overfører. Opkaldets data vises som \"–\" og prissættes som 0 MB.",
                           kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    }
}

void Maaler::VisData() {
    if (Taksttype() != TakstArt::Data) {
        return;
    }
    const DataStatus st = BeregnDataStatus(dataPeriode_, data_.Bytes().value_or(0), p_.clock.Today(),
                                           StartInteger(p_.store, "DataAdvarselPct"));
    // "DataRaekke" 1: the strip shows the period's use where it would show the call's.
    const bool periodensBrug = StartInteger(p_.store, "DataRaekke") == 1;
    p_.status.SaetEtiket(Etiket::lblData, periodensBrug ? MBTal(st.brugt) : MBTal(data_.Bytes()));
    p_.status.SaetEtiket(Etiket::lblDataBrugt, MBTal(st.brugt));
    p_.status.SaetEtiket(Etiket::lblDataRest,
                         dataPeriode_.kvoteBytes > 0 ? MBTal(st.rest) : MBTal(std::nullopt));
    if (dataPeriode_.kvoteBytes == 0 || !maaler_) {
        return;
    }
    if (st.advar) {
        const std::int32_t periode = DagNummer(Ordning().StartDato);
        if (StartInteger(p_.store, "DataAdvaretPeriode") != periode) {
            p_.store.WriteInteger(kDataSektion, "DataAdvaretPeriode", periode);
            if (dataVisning_ != nullptr) {
                dataVisning_->DataAdvarsel(DataAdvarselTekst(st, dataPeriode_.kvoteBytes));
            }
        }
    }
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
    if (Taksttype() != TakstArt::Data || dataPeriode_.kvoteBytes == 0 || dataAfbrudt_ ||
        !StartBool(p_.store, "DataAfbryd")) {
        return false;
    }
    const std::uint64_t brugt = dataPeriode_.brugtFoer + data_.Bytes().value_or(0);
    if (brugt < dataPeriode_.kvoteBytes) {
        return false;
    }
    dataAfbrudt_ = true;
    const std::uint64_t kvote = dataPeriode_.kvoteBytes;
    Afbryd();
    p_.dialogs.Message(DataAfbrudtTekst(kvote), "Datakvote", DlgButtons::Ok, DlgIcon::Warning);
    return true;
}

void Maaler::DataSlut(const std::optional<std::uint64_t>& registreret, TDateTime start) {
    if (dataConn_ != 0) {
        p_.net.MeterLinkBytes(dataConn_, false);
        dataConn_ = 0;
    }
    if (registreret && Taksttype() == TakstArt::Data) {
        dataPeriode_.brugtFoer = std::min(kMaksDataBytes, dataPeriode_.brugtFoer + *registreret);
        if (DateOf(start) == p_.clock.Today()) {
            dataPeriode_.idagFoer = std::min(kMaksDataBytes, dataPeriode_.idagFoer + *registreret);
        }
    }
    if (dagOverFoer_ && dataVisning_ != nullptr) {
        dataVisning_->DagsKvoteOverskredet(false);
    }
    dagOverFoer_ = false;
}

} // namespace km
