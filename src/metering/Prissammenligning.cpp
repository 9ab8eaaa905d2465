/*
 * Prices one call, or a chosen set of calls, under the ticked tariff schemes and hands the amounts
 * to the view as text. Beregn guards the run and its busy state, BeregnRaekker loads one scheme
 * after another into the model's own pricing context, and PrisAf prices a call there. The flag
 * optaget_ ties the run to the window: messages handled during a run can reach LukKnap or Forlad,
 * which clear it, and the loops then stop. Without a call overview the model stays in single-call
 * mode, and leaving the window stores the mode that Opret reads back.
 */
#include "metering/Prissammenligning.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <numeric>
#include <system_error>

#include "calllog/Opkald.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Maettet.h"
#include "common/Regional.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"
#include "tariffs/DataTakst.h"
#include "tariffs/TakstOrdning.h"
#include "tariffs/Takstfil.h"

namespace km {

namespace {

constexpr const char* kStartSektion = "Start";
constexpr std::int32_t kDag = 86400;

} // namespace

TDateTime BegraensVarighed(TDateTime start, TDateTime varighed) {
    const std::int32_t s = SekunderAfTid(start);
    const std::int32_t d = SekunderAfTid(varighed);
    const std::int32_t slut = (s + d) % kDag;
    // With both values under 24 hours, an end smaller than the duration means that the call passed
    // midnight. Start 20:00 with 12:00 gives 72000 + 43200 = 115200, wrapped to 28800 (08:00),
    // which is past 06:00. The result is 108000 - 72000 = 36000 seconds, or 10:00, where 30 * 3600
    // is 06:00 on the next day.
    if (slut > 6 * 3600 && slut < d) {
        return static_cast<double>(30 * 3600 - s) / kDag;
    }
    return varighed;
}

// The context gets neither a text repairer nor quota counters, so hour-quota prices computed here
// move no counter. It keeps a reference to holyDays_, which must therefore stay declared before
// kontekst_ in the class.
PrissammenligningModel::PrissammenligningModel(const PrissammenligningPorte& porte)
    : p_(porte), kontekst_(std::make_unique<PrisKontekst>(porte.clock, holyDays_, porte.dialogs)) {
    dag_ = p_.clock.Today();
    start_ = EncodeTime(19, 20, 0);
    varighed_ = EncodeTime(0, 2, 0);
}

PrissammenligningModel::~PrissammenligningModel() = default;

std::string MarkerOpkaldHint() {
    return Tr("Prissammenligning",
              "Marker de opkald, du ønsker at lave prissammenligning på, og luk opkaldsoversigten igen.");
}

std::string PrissammenligningModel::UdenDatoTekst(const std::string& navn) const {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as a missing file.
    if (!std::filesystem::is_regular_file(p_.takstFil, ec)) {
        return IndlaesningsfejlTekst(p_.takstFil);
    }
    return Udfyld(
        Tr("Prissammenligning",
           "Takstordningen '%1' har ingen dato og er ikke beregnet. Indlæs taksterne fra '%2' igen."),
        {navn, p_.takstFil});
}

// The overview is borrowed, not owned: pass nullptr before it is destroyed. Losing it in overview
// mode forces single-call mode, while gaining one leaves the mode as it is.
void PrissammenligningModel::SaetUdvalg(OpkaldsUdvalg* udvalg) {
    udvalg_ = udvalg;
    p_.visning.SaetOversigtMulig(udvalg_ != nullptr);
    if (udvalg_ == nullptr && !enkelt_) {
        SaetEnkelt(true);
    }
    OpdaterAntal();
}

void PrissammenligningModel::Opret() {
    GenopfyldOrdninger();
    // The stored mode only counts if the overview was set before this call; otherwise single-call
    // mode wins and a later SaetUdvalg does not bring the stored one back.
    enkelt_ = StartBool(p_.store, "Enkeltopkald") || udvalg_ == nullptr;
    p_.visning.SaetOversigtMulig(udvalg_ != nullptr);
    p_.visning.SaetEnkelt(enkelt_);
    p_.visning.SaetVarighed(varighed_);
}

void PrissammenligningModel::Vis() {
    if (udvalg_ != nullptr) {
        // Withdraws the return request that VaelgOpkald makes when it hands over to an open
        // overview.
        udvalg_->SaetPrissammenligningsretur(false);
    }
    OpdaterAntal();
}

void PrissammenligningModel::OpdaterAntal() {
    if (udvalg_ == nullptr) {
        p_.visning.SaetAntal("0", "0");
        return;
    }
    p_.visning.SaetAntal(std::to_string(udvalg_->ValgteOpkald().size()), udvalg_->SamletVarighed());
}

void PrissammenligningModel::GenopfyldOrdninger() {
    // Rebuilding the list drops ticks, prices and dates along with the old rows.
    raekker_.clear();
    for (const std::string& navn : p_.lager.HentStandardOrdninger()) {
        SammenligningsRaekke r;
        r.Navn = navn;
        raekker_.push_back(std::move(r));
    }
    p_.visning.VisRaekker(raekker_);
}

void PrissammenligningModel::SaetEnkelt(bool enkelt) {
    enkelt_ = enkelt || udvalg_ == nullptr;
    p_.visning.SaetEnkelt(enkelt_);
}

void PrissammenligningModel::SaetDag(TDateTime dag) {
    dag_ = DateOf(dag);
}

void PrissammenligningModel::SaetStart(TDateTime start) {
    // Only the time of day is kept. The limit depends on both start and duration, so both setters
    // apply it again.
    start_ = start - DateOf(start);
    AnvendVarighedsgraense();
}

void PrissammenligningModel::SaetVarighed(TDateTime varighed) {
    varighed_ = varighed - DateOf(varighed);
    AnvendVarighedsgraense();
}

void PrissammenligningModel::AnvendVarighedsgraense() {
    const TDateTime v = BegraensVarighed(start_, varighed_);
    if (v != varighed_) {
        varighed_ = v;
        p_.visning.SaetVarighed(varighed_);
    }
}

void PrissammenligningModel::SaetMarkeret(int indeks, bool valgt) {
    // The index refers to the current order of the rows, which Sorter changes; one out of range is
    // ignored.
    if (indeks >= 0 && indeks < static_cast<int>(raekker_.size())) {
        raekker_[static_cast<std::size_t>(indeks)].Valgt = valgt;
    }
}

void PrissammenligningModel::MarkerAlle() {
    for (SammenligningsRaekke& r : raekker_) {
        r.Valgt = true;
    }
    p_.visning.VisRaekker(raekker_);
}

void PrissammenligningModel::VaelgOpkald() {
    if (udvalg_ == nullptr) {
        return;
    }
    SaetEnkelt(false);
    udvalg_->VisHint(MarkerOpkaldHint());
    // An overview that is already open cannot be opened modally again, so it is asked to return
    // here later and this window closes. Otherwise the counts are refreshed once the modal call
    // returns.
    if (udvalg_->ErAaben()) {
        udvalg_->SaetPrissammenligningsretur(true);
        Forlad();
        p_.visning.Luk();
        return;
    }
    udvalg_->AabnModal();
    OpdaterAntal();
}

void PrissammenligningModel::SaetMegabytes(std::uint64_t megabytes) {
    // Held to what a record can carry, so the bytes never overflow.
    megabytes_ = std::min(megabytes, kMaksDataBytes / kBytesPrMB);
}

std::int32_t PrissammenligningModel::PrisAf(TDateTime dag, TDateTime start, std::int32_t sek) {
    return PrisAf(dag, start, sek, 0, 0);
}

std::int32_t PrissammenligningModel::PrisAf(TDateTime dag, TDateTime start, std::int32_t sek,
                                            std::uint64_t bytes, std::uint64_t brugtFoer) {
    // The call charge depends on whether the call began in reduced-rate time, so this must be set
    // for each call before BeregnPris. The scheme must already be loaded and its variables
    // derived.
    kontekst_->SetStartetNedsat(kontekst_->StartetINedsatTakst(dag, start));
    return kontekst_->BeregnPris(sek, kontekst_->Ordning().Taksttype, dag, start, bytes, brugtFoer);
}

void PrissammenligningModel::Beregn() {
    std::vector<ValgtOpkald> opkald;
    if (!enkelt_) {
        if (udvalg_ != nullptr) {
            opkald = udvalg_->ValgteOpkald();
        }
        // Returns before the busy state is set, so there is nothing to undo.
        if (opkald.empty()) {
            p_.dialogs.Message(Tr("Prissammenligning", "Der er ikke valgt nogen opkald."),
                               Tr("Prissammenligning", "Beregn opkald"), DlgButtons::Ok,
                               DlgIcon::Information);
            return;
        }
    }
    optaget_ = true;
    p_.visning.SaetOptaget(true);
    p_.visning.SaetStatus(Tr("Prissammenligning", "Beregner priser..."));
    const int n = static_cast<int>(raekker_.size());
    // Multiplied in 64 bits, since calls times rows may exceed an int; the value is held to int
    // range when passed on.
    const long long maks = enkelt_ ? n - 1 : static_cast<long long>(opkald.size()) * n - 1;
    p_.visning.SaetFremskridt(static_cast<int>(std::min<long long>(maks, std::numeric_limits<int>::max())),
                              0);
    // Returns normally after a cancel too, so the lines below restore the idle state in both
    // cases.
    BeregnRaekker(opkald);
    p_.visning.SaetStatus("");
    p_.visning.SaetFremskridt(static_cast<int>(std::min<long long>(maks, std::numeric_limits<int>::max())),
                              0);
    p_.visning.SaetOptaget(false);
    optaget_ = false;
}

void PrissammenligningModel::BeregnRaekker(const std::vector<ValgtOpkald>& opkald) {
    kontekst_->SetISDN(StartBool(p_.store, "ISDN"));
    // Lets the window react and then tells whether to go on; optaget_ may have been cleared while
    // the messages were handled.
    const auto pump = [this] {
        if (p_.behandlBeskeder) {
            p_.behandlBeskeder();
        }
        return optaget_;
    };
    // Each call's start is read once, not once per scheme.
    std::vector<TDateTime> starter;
    starter.reserve(opkald.size());
    for (const ValgtOpkald& o : opkald) {
        const auto start = StrToTime(o.Klokken + ":00");
        // A time that does not parse is priced as midnight.
        starter.push_back(start ? *start : 0.0);
    }
    // A data scheme's allowance is used in the order the calls were made, afresh in each of its periods
    // (blocks of "Maaneder" calendar months).
    std::vector<std::size_t> tidsorden(opkald.size());
    // Indices are sorted instead of the calls, so that opkald and starter stay in step. Calls with
    // equal start keep their order in the selection.
    std::iota(tidsorden.begin(), tidsorden.end(), std::size_t{0});
    std::stable_sort(tidsorden.begin(), tidsorden.end(), [&](std::size_t a, std::size_t b) {
        return DateOf(opkald[a].Dato) + starter[a] < DateOf(opkald[b].Dato) + starter[b];
    });
    for (std::size_t i = 0; i < raekker_.size(); ++i) {
        if (!raekker_[i].Valgt) {
            continue;
        }
        const std::string section = kTaksterRod + raekker_[i].Navn;
        const std::string dato = p_.lager.LaesTakstOrdning(section, kontekst_->Ordning());
        // A scheme without a date is reported and skipped; its row keeps its earlier price and the
        // run goes on with the next.
        if (!p_.store.ValueExists(section, "Dato")) {
            p_.dialogs.Message(UdenDatoTekst(raekker_[i].Navn), Tr("Takstfil", "Fejl under indlæsning"),
                               DlgButtons::Ok, DlgIcon::Error);
            continue;
        }
        if (!pump()) {
            return;
        }
        // This reference is held while messages are handled in the call loop, so raekker_ must not
        // be refilled or sorted during a run.
        SammenligningsRaekke& r = raekker_[i];
        if (r.Dato.empty()) {
            r.Dato = dato;
        }
        // Must follow the loading, since the rates are derived from the texts of the scheme now in
        // the context.
        kontekst_->BeregnTakstVariabler();
        std::int64_t total = 0;
        if (enkelt_) {
            p_.visning.SaetFremskridt(-1, static_cast<int>(i));
            total = PrisAf(dag_, start_, SekunderAfTid(varighed_), megabytes_ * kBytesPrMB, 0);
        } else {
            // The lower bound also keeps the division below from dividing by zero.
            const int maaneder = std::clamp(kontekst_->Ordning().Maaneder, 1, 12);
            // No real period has this number, so the first call starts a fresh allowance.
            std::int64_t periode = std::numeric_limits<std::int64_t>::min();
            std::uint64_t brugt = 0;
            for (std::size_t j = 0; j < tidsorden.size(); ++j) {
                const std::size_t k = tidsorden[j];
                if (!pump()) {
                    // Leaves only the call loop: the row still shows the sum so far, and the check
                    // after VisRaekke ends the run.
                    break;
                }
                const CivilDate d = DecodeDate(opkald[k].Dato);
                // Months are counted through from year 0 and divided into blocks. With 3 months,
                // April 2024 is 24291 / 3 = 8097 and June 24293 / 3 = 8097, while July is 24294 /
                // 3 = 8098 and starts afresh.
                const std::int64_t denne = (std::int64_t{d.year} * 12 + d.month - 1) / maaneder;
                if (denne != periode) {
                    periode = denne;
                    brugt = 0;
                }
                const std::uint64_t bytes = opkald[k].Bytes.value_or(0);
                const long long pos = static_cast<long long>(opkald.size()) * static_cast<long long>(i) +
                                      static_cast<long long>(j) + 1;
                p_.visning.SaetFremskridt(
                    -1, static_cast<int>(std::min<long long>(pos, std::numeric_limits<int>::max())));
                total += PrisAf(DateOf(opkald[k].Dato), starter[k], opkald[k].Sek, bytes, brugt);
                // Added after pricing, because brugt must hold only what earlier calls in the
                // period used.
                brugt = MaettetSum(brugt, bytes);
            }
        }
        // The sum is kept in 64 bits and clamped only here, so many large prices cannot wrap
        // around.
        r.Pris = BeloebTekst(static_cast<std::int32_t>(std::clamp<std::int64_t>(
            total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
        p_.visning.VisRaekke(static_cast<int>(i), r);
        if (!optaget_) {
            return;
        }
    }
}

void PrissammenligningModel::LukKnap() {
    // During a run the button only cancels; the window stays open until it is pressed again.
    if (optaget_) {
        optaget_ = false;
        return;
    }
    Forlad();
    p_.visning.Luk();
}

void PrissammenligningModel::Forlad() {
    // A computation still running stops with the window.
    optaget_ = false;
    p_.store.WriteBool(kStartSektion, "Enkeltopkald", enkelt_);
}

void PrissammenligningModel::Sorter(SammenligningsKolonne kolonne) {
    // The direction turns with every call, whichever column is chosen, so the first sort is
    // descending.
    faldende_ = !faldende_;
    const bool ned = faldende_;
    const auto foer = [kolonne](const SammenligningsRaekke& a, const SammenligningsRaekke& b) {
        switch (kolonne) {
        case SammenligningsKolonne::Pris:
            // Compared as numbers, since as text "10,00" would come before "9,00".
            return TalAfTekst(a.Pris) < TalAfTekst(b.Pris);
        case SammenligningsKolonne::Takstfildato:
            return UpperAscii(a.Dato) < UpperAscii(b.Dato);
        case SammenligningsKolonne::Takstordning:
            break;
        }
        return a.Navn < b.Navn;
    };
    std::stable_sort(raekker_.begin(), raekker_.end(),
                     [&](const SammenligningsRaekke& a, const SammenligningsRaekke& b) {
                         // Descending order swaps the arguments instead of negating the result,
                         // which would break the strict ordering that the sort needs for equal
                         // rows.
                         return ned ? foer(b, a) : foer(a, b);
                     });
    p_.visning.VisRaekker(raekker_);
}

} // namespace km
