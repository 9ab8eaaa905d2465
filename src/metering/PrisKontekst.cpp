#include "metering/PrisKontekst.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "common/Tekst.h"
#include "metering/Heltalsfejl.h"
#include "metering/HolyDays.h"
#include "metering/KvoteTaellere.h"
#include "tariffs/DataTakst.h"

namespace km {

namespace {

constexpr std::int32_t kSekunderPrDoegn = 86400;
// Seconds between dialling and the provider lifting the receiver on an analogue modem; not a setting.
constexpr std::int32_t kRoeretLoeftesSek = 20;
// Seconds per minute times tenths per øre.
constexpr std::int32_t kTiendeleMinut = 600;
// Differs from every date-time, itself included, so a cache keyed on it is empty.
constexpr TDateTime kIngen = std::numeric_limits<TDateTime>::quiet_NaN();

// 32-bit results wrap as the stored record's integers do.
std::int32_t Som32(std::int64_t v) {
    return static_cast<std::int32_t>(v);
}

// A price in øre: the sum of seconds times tenths per minute stays 64 bits wide until it is divided,
// and only the final amount is held to the 32 bits of the meter's integers.
std::int32_t Oere(std::int32_t afgift, std::int64_t sum) {
    // The division drops the fraction of an øre, and the charge is added afterwards: 90 seconds at
    // 250 tenths give 22500 / 600 = 37, not 37.5.
    const std::int64_t oere = static_cast<std::int64_t>(afgift) + sum / kTiendeleMinut;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(oere, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Overlap of the call, t0 to t0 + n, with the period b to c. The end is not wrapped at midnight,
// so seconds of the next day lie beyond a period that ends within this one. With b = 28800, c =
// 70200, t0 = 28000 and n = 2000, the call ends at 30000 and e - b gives 1200.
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

// The scheme's texts as numbers, in order; false at the first malformed one, the values before it set.
bool LaesTakstVariabler(const TTakstOrdning& o, TTakstVariabler& v) {
    std::int32_t minutter = 0;
    const auto tiendele = [](const std::string& tekst, std::int32_t& ud) {
        const std::optional<std::int32_t> t = LaesTiendele(tekst);
        if (t) {
            ud = *t;
        }
        return t.has_value();
    };
    if (!tiendele(o.Opkaldstakst, v.Opkaldstakst) || !tiendele(o.RabatTakst, v.RabatTakst) ||
        !HeltalAfTekst(o.MinTilRabat, minutter)) {
        return false;
    }
    // The minutes were read into a local first, so a malformed text leaves the old threshold
    // untouched. 5 minutes become 300 seconds.
    v.RabatEfterSek = Som32(static_cast<std::int64_t>(minutter) * 60);
    return tiendele(o.Takst1, v.Takst1) && tiendele(o.Takst2, v.Takst2) && tiendele(o.Takst3, v.Takst3) &&
           tiendele(o.Takst4, v.Takst4);
}

// The texts compared here are a few digits: a loop costs less than the call of a general compare.
bool SammeTekst(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::int32_t SekunderIPeriode(std::int32_t n, std::int32_t b, std::int32_t c, TDateTime start) {
    return SekunderIPeriodeFra(n, b, c, SekunderAfTid(start));
}

PrisKontekst::PrisKontekst(const Clock& clock, const THolyDays& holyDays, Dialogs& dialogs,
                           HeltalsfejlRetter* heltalsfejl, KvoteTaellere* kvote)
    : clock_(clock), holyDays_(holyDays), dialogs_(dialogs), heltalsfejl_(heltalsfejl),
      kvote_(kvote), tiderKilde_{kIngen, kIngen, kIngen, kIngen, kIngen}, dagKilde_(kIngen) {}

void PrisKontekst::BeregnTakstVariabler() {
    if (!LaesTakstVariabler(ordning_, var_)) {
        dialogs_.Message(
            Tr("PrisKontekst",
               "Alvorlig fejl i BeregnTakstVariabler.\n\nSkriv venligst til programmøren (adressen "
               "står under Om Kaldometer) og fortæl, hvilken takstordning du bruger."),
            kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
    }
}

inline const PrisKontekst::Dag& PrisKontekst::DagAf(TDateTime date) const {
    if (date == dagKilde_ && ordning_.Hellig == dagHellig_ && holyDays_.Country() == dagLand_) {
        return dag_;
    }
    return NyDag(date);
}

const PrisKontekst::Dag& PrisKontekst::NyDag(TDateTime date) const {
    const int ugedag = DayOfWeek(date);
    dag_ = Dag{ugedag == 1, ugedag == 7, ordning_.Hellig && holyDays_.IsHoliday(date)};
    dagKilde_ = date;
    dagHellig_ = ordning_.Hellig;
    dagLand_ = holyDays_.Country();
    return dag_;
}

// The fast path of every price: five numbers compared in place, the conversion only when one differs.
inline const PrisKontekst::Tider& PrisKontekst::TiderAf() const {
    const TTakstOrdning& o = ordning_;
    if (o.Periode1 == tiderKilde_[0] && o.Periode2 == tiderKilde_[1] && o.Periode3 == tiderKilde_[2] &&
        o.Periode4 == tiderKilde_[3] && o.RabatEfter == tiderKilde_[4]) {
        return tider_;
    }
    return NyeTider();
}

const PrisKontekst::Tider& PrisKontekst::NyeTider() const {
    const TTakstOrdning& o = ordning_;
    tider_ = Tider{SekunderAfTid(o.Periode1), SekunderAfTid(o.Periode2), SekunderAfTid(o.Periode3),
                   SekunderAfTid(o.Periode4), SekunderAfTid(o.RabatEfter)};
    tiderKilde_[0] = o.Periode1;
    tiderKilde_[1] = o.Periode2;
    tiderKilde_[2] = o.Periode3;
    tiderKilde_[3] = o.Periode4;
    tiderKilde_[4] = o.RabatEfter;
    return tider_;
}

bool PrisKontekst::StartetINedsatTakst(TDateTime date, TDateTime time) const {
    const TTakstOrdning& o = ordning_;
    const Dag& dag = DagAf(date);
    // Hellig is not tested here because DagAf has already folded it into helligdag.
    if ((o.Soendag && dag.soendag) || dag.helligdag || (o.Loerdag && dag.loerdag)) {
        return true;
    }
    const Tider& t = TiderAf();
    const std::int32_t s = SekunderAfTid(time);
    // Both limits count as normal time: with p2 at 70200, a call begun at 70200 is normal and one
    // begun at 70201 is reduced.
    return s > t.p2 || s < t.p1;
}

inline std::int32_t PrisKontekst::Heltal(TalAfTekstCache& cache, std::string& tekst, const char* felt,
                                         const char* erstatning, std::int32_t vaerdi) {
    if (cache.sat && SammeTekst(cache.tekst, tekst)) {
        return cache.tal;
    }
    return NytHeltal(cache, tekst, felt, erstatning, vaerdi);
}

std::int32_t PrisKontekst::NytHeltal(TalAfTekstCache& cache, std::string& tekst, const char* felt,
                                     const char* erstatning, std::int32_t vaerdi) {
    // A malformed text is replaced here, so the text kept is what the scheme holds afterwards.
    cache.tal = HeltalEllerRet(tekst, felt, erstatning, vaerdi, heltalsfejl_);
    cache.tekst = tekst;
    cache.sat = true;
    return cache.tal;
}

inline std::int32_t PrisKontekst::Opkaldsafgift(std::int32_t n) {
    const std::int32_t tidNedsat = Heltal(tidNedsat_, ordning_.OpkaldsTidNedsat, "OpkaldsTidNedsat", "0", 0);
    const std::int32_t tid = Heltal(tid_, ordning_.OpkaldsTid, "OpkaldsTid", "180", 180);
    const TTakstOrdning& o = ordning_;
    if (o.OpkaldVForb && n <= 0) {
        return 0;
    }
    if (startetNedsat_) {
        return o.OpkaldNedsat && n >= tidNedsat ? var_.Opkaldstakst / 10 : 0;
    }
    return o.OpkaldNormal && n >= tid ? var_.Opkaldstakst / 10 : 0;
}

inline std::int32_t PrisKontekst::PrisToPerioder(std::int32_t p1, std::int32_t p2, const Dag& dag,
                                                 const Tider& t) {
    const std::int32_t n = p1 + p2;
    const TTakstVariabler& v = var_;
    std::int64_t sum = static_cast<std::int64_t>(p1) * v.Takst1;
    if (RabatGaelder(n, dag, t)) {
        // Only period-2 seconds beyond the threshold are at the discount rate; when fewer than the
        // threshold lie in period 2, all of them are at the period-2 rate.
        const std::int32_t fuld = std::clamp(v.RabatEfterSek, 0, std::max(p2, 0));
        sum +=
            static_cast<std::int64_t>(fuld) * v.Takst2 + static_cast<std::int64_t>(p2 - fuld) * v.RabatTakst;
    } else {
        sum += static_cast<std::int64_t>(p2) * v.Takst2;
    }
    return Oere(Opkaldsafgift(n), sum);
}

std::int32_t PrisKontekst::BeregnPris(std::int32_t seconds, TakstArt kind, TDateTime date, TDateTime start) {
    std::int32_t n = seconds;
    if (!ordning_.RoeretLoeftes && !isdn_) {
        n = n >= kRoeretLoeftesSek ? n - kRoeretLoeftesSek : 0;
    }
    const Dag dag = DagAf(date);
    const Tider& t = TiderAf();
    const std::int32_t t0 = SekunderAfTid(start);
    const TakstArtEgenskaber art = Egenskaber(kind);
    if (art.perioder > 2) {
        return PrisFlerePerioder(n, art.perioder, dag, t, t0);
    }
    const std::int32_t p1 = NormalSekunder(n, dag, t, t0);
    const std::int32_t p2 = n - p1;
    const std::int32_t pris = PrisToPerioder(p1, p2, dag, t);
    if (art.timekvote && kvote_ != nullptr) {
        kvote_->FlytKvote(p1, p2);
    }
    return pris;
}

std::int32_t PrisKontekst::BeregnPris(std::int32_t seconds, TakstArt kind, TDateTime date, TDateTime start,
                                      std::uint64_t bytes, std::uint64_t brugtFoer) {
    const std::int32_t tid = BeregnPris(seconds, kind, date, start);
    if (!Egenskaber(kind).dataPris) {
        return tid;
    }
    const std::optional<DataVariabler> v = LaesDataVariabler(ordning_);
    return Hold32(std::int64_t{tid} + (v ? DataPris(*v, brugtFoer, bytes) : 0));
}

std::int32_t PrisKontekst::NormalSekunder(std::int32_t n, const Dag& dag, const Tider& t,
                                          std::int32_t t0) const {
    const TTakstOrdning& o = ordning_;
    if ((o.Soendag && dag.soendag) || dag.helligdag || (o.Loerdag && dag.loerdag)) {
        return 0;
    }
    return SekunderIPeriodeFra(n, t.p1, t.p2, t0);
}

std::int32_t PrisKontekst::PrisToPerioder(std::int32_t p1, std::int32_t p2, TDateTime date) {
    const Dag dag = DagAf(date);
    return PrisToPerioder(p1, p2, dag, TiderAf());
}

bool PrisKontekst::RabatGaelder(std::int32_t n, TDateTime date) const {
    const Dag dag = DagAf(date);
    return RabatGaelder(n, dag, TiderAf());
}

bool PrisKontekst::RabatGaelder(std::int32_t n, const Dag& dag, const Tider& t) const {
    const TTakstOrdning& o = ordning_;
    if (!Egenskaber(o.Taksttype).rabatEfterKlokken || n <= var_.RabatEfterSek) {
        return false;
    }
    if ((o.Soendag && dag.soendag) || dag.helligdag || (o.Loerdag && dag.loerdag)) {
        return true;
    }
    // The clock at the moment of pricing. Not wrapped at midnight: a limit at or past 24:00 is never passed.
    return SekunderAfTid(clock_.Now()) > static_cast<std::int64_t>(t.rabatEfter) + var_.RabatEfterSek;
}

std::int32_t PrisKontekst::OpkaldsafgiftToPerioder(std::int32_t n) {
    return Opkaldsafgift(n);
}

std::int32_t PrisKontekst::OpkaldsafgiftFlerePerioder(std::int32_t n) const {
    // Neither the minimum lengths nor startetNedsat_ play a part under kinds III and IV.
    return ordning_.OpkaldVForb && n == 0 ? 0 : var_.Opkaldstakst / 10;
}

std::int32_t PrisKontekst::PrisFlerePerioder(std::int32_t n, int perioder, const Dag& dag, const Tider& t,
                                             std::int32_t t0) const {
    const TTakstVariabler& v = var_;
    // Period 1: ordinary days only.
    const std::int32_t p1 =
        dag.loerdag || dag.soendag || dag.helligdag ? 0 : SekunderIPeriodeFra(n, t.p1, t.p2, t0);
    // Period 2: on Saturdays the daytime, with four periods up to the start of period 3; never on Sundays.
    std::int32_t p2 = 0;
    if (!dag.soendag && !dag.helligdag) {
        if (!dag.loerdag) {
            p2 = SekunderIPeriodeFra(n, t.p2, t.p3, t0);
        } else {
            p2 = SekunderIPeriodeFra(n, t.p1, perioder == 4 ? t.p3 : t.p2, t0);
        }
    }
    // Period 4: every second after midnight, else from Periode4 to Periode1; every day.
    std::int32_t p4 = 0;
    if (perioder == 4) {
        const std::int64_t e = static_cast<std::int64_t>(t0) + n;
        p4 = e > kSekunderPrDoegn ? Som32(e - kSekunderPrDoegn) : SekunderIPeriodeFra(n, t.p4, t.p1, t0);
    }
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
    return Oere(OpkaldsafgiftFlerePerioder(n), sum);
}

} // namespace km
