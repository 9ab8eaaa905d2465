// The accounting period totals and the hour quota of the meter.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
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
#include "settings/Noegler.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

constexpr const char* kPeriodeSektion = "Start";
namespace kvote = noegler::kvoteperiode;
// A quota period that ended long ago is caught up in one go, but never loops for ever.
constexpr int kMaxKvoteSkridt = 1200;

// Nearest integer, halves to the even neighbour (the default rounding mode).
std::int32_t Afrund(double v) {
    return static_cast<std::int32_t>(std::nearbyint(v));
}

int Maaneder(const TTakstOrdning& o) {
    return std::clamp(o.Maaneder, 1, 12);
}

// The key of a connection's quota period dates: the connection's name itself. A name that would land
// them in one of the program's own sections (the accounting period's "StartDato" and "SlutDato" live in
// "Start"), in the settings root or, through a backslash, in another key gets a key below its own
// section instead.
std::string KvoteperiodeNoegle(const std::string& navn) {
    static constexpr std::string_view kEgne[] = {"Start", "Oversigt", "Tilslut", "SidsteOpkald", "Takster"};
    const bool egen = std::any_of(std::begin(kEgne), std::end(kEgne),
                                  [&](std::string_view e) { return SameText(navn, e); });
    if (egen || navn.empty() || navn.find('\\') != std::string::npos) {
        return ForbindelsesNoegle(navn) + "\\Kvoteperiode";
    }
    return navn;
}

} // namespace

void Maaler::LaesForbrug(bool reset) {
    if (reset) {
        s_.SamletSek = 0;
        s_.SamletOere = 0;
    } else {
        try {
            const PeriodeSum sum =
                p_.data.SummerPeriode(StartDate(p_.store, "StartDato"), StartDate(p_.store, "SlutDato"));
            s_.SamletSek = sum.Sekunder;
            s_.SamletOere = sum.Oere;
        } catch (const DatafilFejl& e) {
            p_.dialogs.Message(e.what(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
        }
    }
    s_.PeriodeSek = s_.SamletSek;
    s_.PeriodeOere = s_.SamletOere;
    const std::string kode = MaanedKode(Ordning().SlutDato);
    s_.BilligTid = p_.store.Laes(p_.prog.Forbindelsesnoegle, noegler::forbindelse::BilligTid, kode);
    s_.NormalTid = p_.store.Laes(p_.prog.Forbindelsesnoegle, noegler::forbindelse::NormalTid, kode);
}

void Maaler::VisForbrug(bool totalsOnly) {
    if (Art().timekvote) {
        BeregnKvote();
        VisKvote();
    } else if (totalsOnly) {
        p_.status.SaetEtiket(Etiket::lblSamletTid, VarighedTekst(s_.SamletSek));
        p_.status.SaetEtiket(Etiket::lblSamForbrug, BeloebTekst(s_.SamletOere));
    } else {
        VisOpkald(0);
    }
}

void Maaler::GenlaesForbrug() {
    LaesForbrug(false);
    if (maaler_ && !Art().timekvote) {
        VisOpkald(opkaldOere_);
    } else {
        VisForbrug(true);
    }
}

bool Maaler::NyOpgoerelsesperiode() {
    if (Art().timekvote) {
        return false;
    }
    const TDateTime slut = StartDate(p_.store, "SlutDato");
    if (p_.clock.Today() <= DateOf(slut)) {
        return false;
    }
    const TDateTime start = DateOf(slut) + 1;
    const int laengde = std::clamp(StartInteger(p_.store, "PeriodeLen"), 1, 12);
    p_.store.WriteDate(kPeriodeSektion, "StartDato", start);
    p_.store.WriteDate(kPeriodeSektion, "SlutDato", PeriodeSlut(laengde, start));
    return true;
}

void Maaler::MeldNyPeriode() {
    const std::string start = DateToStr(StartDate(p_.store, "StartDato"));
    const std::string slut = DateToStr(StartDate(p_.store, "SlutDato"));
    p_.dialogs.Message(
        Udfyld(Tr("Maaler", "Den nuværende opgørelsesperiode er udløbet.\rKaldometer har sat den "
                            "nye periode til %1-%2.\r\rDu kan ændre opgørelsesperioden under "
                            "Indstillinger."),
               {start, slut}),
        Tr("Maaler", "Ny opgørelsesperiode"), DlgButtons::Ok, DlgIcon::Information);
}

void Maaler::BeregnKvote() {
    TTakstOrdning& o = kontekst_.Ordning();
    const double nominel = Maaneder(o) * 30.0;
    const double dage = o.SlutDato - o.StartDato;
    const std::int64_t normalTimer = HeltalEllerRet(o.NormalTimer, "NormalTimer", "30", 30, &heltalsfejl_);
    const std::int64_t billigTimer = HeltalEllerRet(o.BilligTimer, "BilligTimer", "60", 60, &heltalsfejl_);
    if (dage + 2 < nominel) {
        // A short first period gets its share of the hours.
        const double andel = std::max(0.0, dage) / nominel;
        s_.NormalTimerSek = Afrund(static_cast<double>(normalTimer * 3600) * andel);
        s_.BilligTimerSek = Afrund(static_cast<double>(billigTimer * 3600) * andel);
    } else {
        s_.NormalTimerSek = static_cast<std::int32_t>(normalTimer * 3600);
        s_.BilligTimerSek = static_cast<std::int32_t>(billigTimer * 3600);
    }
}

void Maaler::VisKvote() {
    p_.status.SaetEtiket(Etiket::lblITid, VarighedTekst(s_.NormalTid));
    p_.status.SaetEtiket(Etiket::lblITidNT, VarighedTekst(s_.BilligTid));
    const std::int32_t n = s_.NormalTimerSek;
    const std::int32_t b = s_.BilligTimerSek;
    std::string restNormal;
    std::string restBillig;
    if (n > 0 && b > 0) {
        // One pool, spendable in either period at the rate of the two allowances.
        const double r1 = static_cast<double>(n) / b;
        const double r2 = static_cast<double>(b) / n;
        s_.RestNormalSek = n - s_.NormalTid - Afrund(r1 * s_.BilligTid);
        s_.RestBilligSek = b - s_.BilligTid - Afrund(r2 * s_.NormalTid);
        restNormal = VarighedTekst(s_.RestNormalSek);
        restBillig = VarighedTekst(s_.RestBilligSek);
    } else {
        // No rate of exchange: each period keeps its own allowance, and one of none shows nothing left.
        s_.RestNormalSek = n - s_.NormalTid;
        s_.RestBilligSek = b - s_.BilligTid;
        restNormal = n > 0 ? VarighedTekst(s_.RestNormalSek) : VarighedTekst(0);
        restBillig = b > 0 ? VarighedTekst(s_.RestBilligSek) : VarighedTekst(0);
    }
    p_.status.SaetEtiket(Etiket::lblIRTid, restNormal);
    p_.status.SaetEtiket(Etiket::lblIRTidNT, restBillig);
    p_.status.SaetTip(restNormal + "/" + restBillig);
}

void Maaler::GemKvote() {
    const std::string kode = MaanedKode(Ordning().SlutDato);
    p_.store.Gem(p_.prog.Forbindelsesnoegle, noegler::forbindelse::NormalTid, s_.NormalTid, kode);
    p_.store.Gem(p_.prog.Forbindelsesnoegle, noegler::forbindelse::BilligTid, s_.BilligTid, kode);
}

void Maaler::NyKvoteperiode() {
    TTakstOrdning& o = kontekst_.Ordning();
    o.StartDato = DateOf(o.SlutDato) + 1;
    o.SlutDato = PeriodeSlut(Maaneder(o), o.StartDato);
    const std::string key = KvoteperiodeNoegle(p_.prog.Forbindelsesnavn);
    p_.store.Gem(key, kvote::StartDato, o.StartDato);
    p_.store.Gem(key, kvote::SlutDato, o.SlutDato);
}

void Maaler::LaesKvoteperiode() {
    TTakstOrdning& o = kontekst_.Ordning();
    const std::string key = KvoteperiodeNoegle(p_.prog.Forbindelsesnavn);
    if (p_.store.Findes(key, kvote::StartDato) && p_.store.Findes(key, kvote::SlutDato)) {
        o.StartDato = p_.store.Laes(key, kvote::StartDato);
        o.SlutDato = p_.store.Laes(key, kvote::SlutDato);
        return;
    }
    // No period stored yet: a full period from the first of this month, kept from now on.
    const CivilDate idag = DecodeDate(p_.clock.Today());
    o.StartDato = EncodeDate(idag.year, idag.month, 1);
    o.SlutDato = PeriodeSlut(Maaneder(o), o.StartDato);
    p_.store.Gem(key, kvote::StartDato, o.StartDato);
    p_.store.Gem(key, kvote::SlutDato, o.SlutDato);
}

void Maaler::KvoteTrin() {
    if (DateOf(Ordning().SlutDato) < p_.clock.Today()) {
        s_.KvoteSkift = true;
        RegistrerOpkald();
        s_.KvoteSkift = false;
        s_.OpkaldRegistreret = false;
        s_.BilligTid = 0;
        s_.NormalTid = 0;
        s_.BilligTidVedStart = 0;
        s_.NormalTidVedStart = 0;
        s_.StartTid = p_.clock.Now();
        s_.StartTick = p_.clock.TickCount();
        // The rest is a new call from its second 0: its own seconds, backups and seconds beyond the
        // allowance.
        s_.OpkaldSek = 0;
        s_.OverNormalSek = 0;
        s_.OverBilligSek = 0;
        talteNormal_ = 0;
        talteBillig_ = 0;
        overNormalFoer_ = false;
        overBilligFoer_ = false;
        backupSlot_ = -1;
        foersteKopi_ = true;
        int skridt = 0;
        do {
            NyKvoteperiode();
        } while (DateOf(Ordning().SlutDato) < p_.clock.Today() && ++skridt < kMaxKvoteSkridt);
        BeregnKvote();
    }
    VisKvote();
    TaelOverskud();
}

void Maaler::TaelOverskud() {
    // The seconds this tick added to the call, by period.
    const std::int32_t p1 = s_.NormalTid - s_.NormalTidVedStart;
    const std::int32_t p2 = s_.BilligTid - s_.BilligTidVedStart;
    const std::int32_t d1 = std::max(0, p1 - talteNormal_);
    const std::int32_t d2 = std::max(0, p2 - talteBillig_);
    talteNormal_ = p1;
    talteBillig_ = p2;
    const std::int64_t n = s_.NormalTimerSek;
    const std::int64_t b = s_.BilligTimerSek;
    std::int32_t o1 = 0;
    std::int32_t o2 = 0;
    if (n > 0 && b > 0) {
        // Exact, in units where a normal second costs b and a reduced one n: the pool holds n * b. The
        // rounded remaining times of the display may hide the first half second beyond it.
        const std::int64_t brugt =
            static_cast<std::int64_t>(s_.NormalTid) * b + static_cast<std::int64_t>(s_.BilligTid) * n;
        const bool over = brugt > n * b;
        if (over && overNormalFoer_) {
            o1 = d1;
            o2 = d2;
        } else if (over) {
            // The tick in which the pool ran out: only its seconds past the end of the pool.
            const std::int64_t excess = brugt - n * b;
            o1 = static_cast<std::int32_t>(std::min<std::int64_t>(d1, (excess + b - 1) / b));
            const std::int64_t rest = excess - static_cast<std::int64_t>(o1) * b;
            o2 = rest > 0 ? static_cast<std::int32_t>(std::min<std::int64_t>(d2, (rest + n - 1) / n)) : 0;
        }
        overNormalFoer_ = over;
        overBilligFoer_ = over;
    } else {
        const std::int64_t restN = n - s_.NormalTid;
        const std::int64_t restB = b - s_.BilligTid;
        if (restN < 0) {
            o1 = overNormalFoer_ ? d1 : static_cast<std::int32_t>(std::min<std::int64_t>(d1, -restN));
        }
        if (restB < 0) {
            o2 = overBilligFoer_ ? d2 : static_cast<std::int32_t>(std::min<std::int64_t>(d2, -restB));
        }
        overNormalFoer_ = restN < 0;
        overBilligFoer_ = restB < 0;
    }
    s_.OverNormalSek = std::clamp(s_.OverNormalSek + o1, 0, std::max(0, p1));
    s_.OverBilligSek = std::clamp(s_.OverBilligSek + o2, 0, std::max(0, p2));
}

namespace {

// The seconds of each period that a price of an hour-quota call gives.
struct KvoteAndel : KvoteTaellere {
    std::int32_t normal = 0;
    std::int32_t billig = 0;
    void FlytKvote(std::int32_t p1, std::int32_t p2) override {
        normal = p1;
        billig = p2;
    }
};

} // namespace

std::optional<std::pair<TDateTime, TDateTime>> Maaler::GemtKvoteperiode(const std::string& navn) const {
    const std::string key = KvoteperiodeNoegle(navn);
    if (!p_.store.Findes(key, kvote::StartDato) || !p_.store.Findes(key, kvote::SlutDato)) {
        return std::nullopt;
    }
    return std::pair{p_.store.Laes(key, kvote::StartDato), p_.store.Laes(key, kvote::SlutDato)};
}

void Maaler::KvoteForOpkald(const TOpkald& record) {
    const std::string noegle = ForbindelsesNoegle(record.Forbindelse);
    const std::string periodeNoegle = KvoteperiodeNoegle(record.Forbindelse);
    if (!p_.store.Findes(periodeNoegle, kvote::StartDato) ||
        !p_.store.Findes(periodeNoegle, kvote::SlutDato)) {
        return; // no quota period yet: nothing has been counted
    }
    KvoteAndel andel;
    PrisKontekst ctx(p_.clock, holyDays_, p_.dialogs, nullptr, &andel);
    LaesKontekst(record.Forbindelse, record.Start, ctx);
    const TDateTime start = p_.store.Laes(periodeNoegle, kvote::StartDato);
    const TDateTime slut = p_.store.Laes(periodeNoegle, kvote::SlutDato);
    const TDateTime dag = DateOf(record.Start);
    if (!Egenskaber(ctx.Ordning().Taksttype).timekvote || dag < DateOf(start) || dag > DateOf(slut)) {
        return;
    }
    ctx.BeregnPris(record.Sek, ctx.Ordning().Taksttype, dag, record.Start);
    const std::string kode = MaanedKode(slut);
    for (const auto& [tid, sek] : {std::pair{noegler::forbindelse::NormalTid, andel.normal},
                                   std::pair{noegler::forbindelse::BilligTid, andel.billig}}) {
        const std::int32_t brugt = p_.store.Laes(noegle, tid, kode);
        p_.store.Gem(noegle, tid,
                     static_cast<std::int32_t>(std::min<std::int64_t>(
                         std::int64_t{brugt} + sek, std::numeric_limits<std::int32_t>::max())),
                     kode);
    }
}

} // namespace km
