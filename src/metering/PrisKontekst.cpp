#include "metering/PrisKontekst.h"

#include <algorithm>
#include <string_view>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "metering/Heltalsfejl.h"
#include "metering/HolyDays.h"
#include "metering/KvoteTaellere.h"

namespace km {

namespace {

constexpr std::int32_t kSekunderPrDoegn = 86400;
// Seconds between dialling and the provider lifting the receiver on an analogue modem; not a setting.
constexpr std::int32_t kRoeretLoeftesSek = 20;
// Seconds per minute times tenths per øre.
constexpr std::int32_t kTiendeleMinut = 600;

// A strict integer text: optional leading blanks and sign, then digits only, within 32 bits.
bool HeltalAfTekst(std::string_view s, std::int32_t& out) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) {
        return false;
    }
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL) {
            return false;
        }
    }
    v = negative ? -v : v;
    if (v > 2147483647LL) {
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

// 32-bit results wrap as the stored record's integers do.
std::int32_t Som32(std::int64_t v) {
    return static_cast<std::int32_t>(v);
}

std::int32_t SekunderIPeriodeFra(std::int32_t n, std::int32_t b, std::int32_t c, std::int32_t t0) {
    const std::int64_t e = static_cast<std::int64_t>(t0) + n;
    if (c < t0 || b > e) {
        return 0;
    }
    if (b <= t0 && c > e) {
        return n;
    }
    if (b > t0 && c < e) {
        return c - b;
    }
    if (b > t0) {
        return Som32(e - b);
    }
    return c - t0;
}

} // namespace

std::int32_t SekunderIPeriode(std::int32_t n, std::int32_t b, std::int32_t c, TDateTime start) {
    return SekunderIPeriodeFra(n, b, c, SekunderAfTid(start));
}

PrisKontekst::PrisKontekst(const Clock& clock, const THolyDays& holyDays, Dialogs& dialogs,
                           HeltalsfejlRetter* heltalsfejl, KvoteTaellere* kvote)
    : clock_(clock), holyDays_(holyDays), dialogs_(dialogs), heltalsfejl_(heltalsfejl), kvote_(kvote) {}

void PrisKontekst::BeregnTakstVariabler() {
    try {
        var_.Opkaldstakst = TiendeleAfTekst(ordning_.Opkaldstakst);
        var_.RabatTakst = TiendeleAfTekst(ordning_.RabatTakst);
        std::int32_t minutter = 0;
        if (!HeltalAfTekst(ordning_.MinTilRabat, minutter)) {
            throw EConvertError("'" + ordning_.MinTilRabat + "' er ikke et gyldigt heltal");
        }
        var_.RabatEfterSek = Som32(static_cast<std::int64_t>(minutter) * 60);
        var_.Takst1 = TiendeleAfTekst(ordning_.Takst1);
        var_.Takst2 = TiendeleAfTekst(ordning_.Takst2);
        var_.Takst3 = TiendeleAfTekst(ordning_.Takst3);
        var_.Takst4 = TiendeleAfTekst(ordning_.Takst4);
    } catch (const EConvertError&) {
        dialogs_.Message(
            "Alvorlig fejl i BeregnTakstVariabler.\n\nSkriv venligst til programmøren (adressen står "
            "under Om Kaldometer) og fortæl, hvilken takstordning du bruger.",
            "Tarnvig's Kaldometer", DlgButtons::Ok, DlgIcon::Error);
    }
}

PrisKontekst::Dag PrisKontekst::DagAf(TDateTime date) const {
    const int ugedag = DayOfWeek(date);
    return Dag{ugedag == 1, ugedag == 7, ordning_.Hellig && holyDays_.IsHoliday(date)};
}

bool PrisKontekst::StartetINedsatTakst(TDateTime date, TDateTime time) const {
    const TTakstOrdning& o = ordning_;
    const int ugedag = DayOfWeek(date);
    if (o.Soendag && ugedag == 1) {
        return true;
    }
    if (o.Hellig && holyDays_.IsHoliday(date)) {
        return true;
    }
    if (o.Loerdag && ugedag == 7) {
        return true;
    }
    const std::int32_t t = SekunderAfTid(time);
    return t > SekunderAfTid(o.Periode2) || t < SekunderAfTid(o.Periode1);
}

std::int32_t PrisKontekst::BeregnPris(std::int32_t seconds, std::int32_t kind, TDateTime date,
                                      TDateTime start) {
    std::int32_t n = seconds;
    if (!ordning_.RoeretLoeftes && !isdn_) {
        n = n >= kRoeretLoeftesSek ? n - kRoeretLoeftesSek : 0;
    }
    const Dag dag = DagAf(date);
    if (kind == kTaksttypeIII || kind == kTaksttypeIV) {
        return PrisFlerePerioder(n, kind, dag, start);
    }
    const std::int32_t p1 = NormalSekunder(n, dag, start);
    const std::int32_t p2 = n - p1;
    const std::int32_t pris = PrisToPerioder(p1, p2, dag);
    if (kind == kInternetStik && kvote_ != nullptr) {
        kvote_->FlytKvote(p1, p2);
    }
    return pris;
}

std::int32_t PrisKontekst::NormalSekunder(std::int32_t n, const Dag& dag, TDateTime start) const {
    const TTakstOrdning& o = ordning_;
    if ((o.Soendag && dag.soendag) || dag.helligdag || (o.Loerdag && dag.loerdag)) {
        return 0;
    }
    return SekunderIPeriode(n, SekunderAfTid(o.Periode1), SekunderAfTid(o.Periode2), start);
}

std::int32_t PrisKontekst::PrisToPerioder(std::int32_t p1, std::int32_t p2, TDateTime date) {
    return PrisToPerioder(p1, p2, DagAf(date));
}

std::int32_t PrisKontekst::PrisToPerioder(std::int32_t p1, std::int32_t p2, const Dag& dag) {
    const std::int32_t n = p1 + p2;
    const TTakstVariabler& v = var_;
    std::int64_t sum = static_cast<std::int64_t>(p1) * v.Takst1;
    bool rabat = false;
    if (ordning_.Taksttype == kTaksttypeII && n > v.RabatEfterSek) {
        const TTakstOrdning& o = ordning_;
        rabat = (o.Soendag && dag.soendag) || dag.helligdag || (o.Loerdag && dag.loerdag) ||
                SekunderAfTid(clock_.Now()) >
                    static_cast<std::int64_t>(SekunderAfTid(o.RabatEfter)) + v.RabatEfterSek;
    }
    if (rabat) {
        // Only period-2 seconds beyond the threshold are at the discount rate; when fewer than the
        // threshold lie in period 2, all of them are at the period-2 rate.
        const std::int32_t fuld = std::clamp(v.RabatEfterSek, 0, std::max(p2, 0));
        sum +=
            static_cast<std::int64_t>(fuld) * v.Takst2 + static_cast<std::int64_t>(p2 - fuld) * v.RabatTakst;
    } else {
        sum += static_cast<std::int64_t>(p2) * v.Takst2;
    }
    return OpkaldsafgiftToPerioder(n) + Som32(sum) / kTiendeleMinut;
}

bool PrisKontekst::RabatGaelder(std::int32_t n, TDateTime date) const {
    const TTakstOrdning& o = ordning_;
    if (o.Taksttype != kTaksttypeII || n <= var_.RabatEfterSek) {
        return false;
    }
    const Dag dag = DagAf(date);
    if ((o.Soendag && dag.soendag) || dag.helligdag || (o.Loerdag && dag.loerdag)) {
        return true;
    }
    // Not wrapped at midnight: a limit at or past 24:00 is never passed.
    return SekunderAfTid(clock_.Now()) >
           static_cast<std::int64_t>(SekunderAfTid(o.RabatEfter)) + var_.RabatEfterSek;
}

std::int32_t PrisKontekst::OpkaldsTidAf(std::string& text, const char* felt, const char* erstatning,
                                        std::int32_t value) {
    std::int32_t v = 0;
    if (HeltalAfTekst(text, v)) {
        return v;
    }
    // The repaired text replaces the loaded one, so the user is told once per loading of the scheme.
    text = erstatning;
    if (heltalsfejl_ != nullptr) {
        heltalsfejl_->Heltalsfejl(felt, erstatning);
    }
    return value;
}

std::int32_t PrisKontekst::OpkaldsafgiftToPerioder(std::int32_t n) {
    const std::int32_t tidNedsat = OpkaldsTidAf(ordning_.OpkaldsTidNedsat, "OpkaldsTidNedsat", "0", 0);
    const std::int32_t tid = OpkaldsTidAf(ordning_.OpkaldsTid, "OpkaldsTid", "180", 180);
    const TTakstOrdning& o = ordning_;
    if (o.OpkaldVForb && n <= 0) {
        return 0;
    }
    if (startetNedsat_) {
        return o.OpkaldNedsat && n >= tidNedsat ? var_.Opkaldstakst / 10 : 0;
    }
    return o.OpkaldNormal && n >= tid ? var_.Opkaldstakst / 10 : 0;
}

std::int32_t PrisKontekst::OpkaldsafgiftFlerePerioder(std::int32_t n) const {
    return ordning_.OpkaldVForb && n == 0 ? 0 : var_.Opkaldstakst / 10;
}

std::int32_t PrisKontekst::Periode1Sekunder(std::int32_t n, const Dag& dag, TDateTime start) const {
    if (dag.loerdag || dag.soendag || dag.helligdag) {
        return 0;
    }
    return SekunderIPeriode(n, SekunderAfTid(ordning_.Periode1), SekunderAfTid(ordning_.Periode2), start);
}

std::int32_t PrisKontekst::Periode2Sekunder(std::int32_t n, std::int32_t kind, const Dag& dag,
                                            TDateTime start) const {
    if (dag.soendag || dag.helligdag) {
        return 0;
    }
    const TTakstOrdning& o = ordning_;
    if (!dag.loerdag) {
        return SekunderIPeriode(n, SekunderAfTid(o.Periode2), SekunderAfTid(o.Periode3), start);
    }
    // Saturday: period 2 covers the daytime, under kind IV up to the start of period 3 too.
    const TDateTime slut = kind == kTaksttypeIII ? o.Periode2 : o.Periode3;
    return SekunderIPeriode(n, SekunderAfTid(o.Periode1), SekunderAfTid(slut), start);
}

std::int32_t PrisKontekst::Periode4Sekunder(std::int32_t n, std::int32_t kind, TDateTime start) const {
    if (kind != kTaksttypeIV) {
        return 0;
    }
    const std::int64_t e = static_cast<std::int64_t>(SekunderAfTid(start)) + n;
    if (e > kSekunderPrDoegn) {
        return Som32(e - kSekunderPrDoegn);
    }
    return SekunderIPeriode(n, SekunderAfTid(ordning_.Periode4), SekunderAfTid(ordning_.Periode1), start);
}

std::int32_t PrisKontekst::PrisFlerePerioder(std::int32_t n, std::int32_t kind, const Dag& dag,
                                             TDateTime start) const {
    const TTakstVariabler& v = var_;
    const std::int32_t p1 = Periode1Sekunder(n, dag, start);
    const std::int32_t p2 = Periode2Sekunder(n, kind, dag, start);
    const std::int32_t p4 = Periode4Sekunder(n, kind, start);
    std::int32_t p3 = n - p1 - p2 - p4;
    std::int32_t r = 0;
    if (ordning_.StartILavTakst) {
        if (p3 > v.RabatEfterSek) {
            r = p3 - v.RabatEfterSek;
            p3 = v.RabatEfterSek;
        }
    } else if (n > v.RabatEfterSek && p3 > 0) {
        if (static_cast<std::int64_t>(n) > static_cast<std::int64_t>(v.RabatEfterSek) + p3) {
            r = p3;
            p3 = 0;
        } else {
            r = n - v.RabatEfterSek;
            p3 -= r;
        }
    }
    const std::int64_t sum =
        static_cast<std::int64_t>(p1) * v.Takst1 + static_cast<std::int64_t>(p2) * v.Takst2 +
        static_cast<std::int64_t>(p3) * v.Takst3 + static_cast<std::int64_t>(p4) * v.Takst4 +
        static_cast<std::int64_t>(r) * v.RabatTakst;
    return OpkaldsafgiftFlerePerioder(n) + Som32(sum) / kTiendeleMinut;
}

} // namespace km
