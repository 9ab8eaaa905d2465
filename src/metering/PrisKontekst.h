#pragma once

#include <cstdint>
#include <string>

#include "common/DateTime.h"
#include "metering/HolyDays.h"
#include "tariffs/TakstOrdning.h"

namespace km {

class Clock;
class Dialogs;
class HeltalsfejlRetter;
class KvoteTaellere;

// The integer tariff variables of a loaded scheme: rates in tenths of øre per minute.
struct TTakstVariabler {
    std::int32_t Opkaldstakst = 0;
    std::int32_t RabatTakst = 0;
    std::int32_t RabatEfterSek = 0;
    std::int32_t Takst1 = 0;
    std::int32_t Takst2 = 0;
    std::int32_t Takst3 = 0;
    std::int32_t Takst4 = 0;
};

// Seconds of a call of n seconds from start that fall between second b and second c of the day.
std::int32_t SekunderIPeriode(std::int32_t n, std::int32_t b, std::int32_t c, TDateTime start);

// One pricing context: a scheme of its own, its tariff variables and StartetNedsat. The live meter and
// the price comparison each hold one, so neither can change the other. Not copyable: a copy of the live
// context would move the live quota counters.
//
// Use: load a scheme into Ordning(), BeregnTakstVariabler(), SetStartetNedsat(StartetINedsatTakst(..))
// when the call begins, then BeregnPris for every price.
class PrisKontekst {
public:
    // kvote: the owner of the quota counters that hour-quota prices move (the live context only);
    // heltalsfejl: repairs OpkaldsTid texts (nullptr: repaired in the scheme only).
    PrisKontekst(const Clock& clock, const THolyDays& holyDays, Dialogs& dialogs,
                 HeltalsfejlRetter* heltalsfejl = nullptr, KvoteTaellere* kvote = nullptr);
    PrisKontekst(const PrisKontekst&) = delete;
    PrisKontekst& operator=(const PrisKontekst&) = delete;

    TTakstOrdning& Ordning() { return ordning_; }
    const TTakstOrdning& Ordning() const { return ordning_; }
    const TTakstVariabler& Variabler() const { return var_; }

    // The call medium (the setting "ISDN"): no receiver-lifted adjustment on ISDN.
    bool ISDN() const { return isdn_; }
    void SetISDN(bool isdn) { isdn_ = isdn; }

    bool StartetNedsat() const { return startetNedsat_; }
    void SetStartetNedsat(bool nedsat) { startetNedsat_ = nedsat; }

    // Derives the variables from Ordning(). A text that does not convert is reported; the variables
    // converted before it keep their new values, the rest their old ones.
    void BeregnTakstVariabler();

    // Whether that moment is reduced-rate time under the two-period rules.
    bool StartetINedsatTakst(TDateTime date, TDateTime time) const;

    // Price in øre of a call of seconds that began at the time of day of start; date decides weekday
    // and holiday. kind is the scheme's Taksttype.
    std::int32_t BeregnPris(std::int32_t seconds, TakstArt kind, TDateTime date, TDateTime start);
    // The same for a call that carried bytes: under a data scheme the time price plus the data price of
    // the bytes when brugtFoer bytes of the period's allowance were used before the call (a scheme whose
    // data prices do not read prices no data); under any other kind the time price alone. Held to 32 bits.
    std::int32_t BeregnPris(std::int32_t seconds, TakstArt kind, TDateTime date, TDateTime start,
                            std::uint64_t bytes, std::uint64_t brugtFoer);

    // Two-period price of p1 seconds in period 1 and p2 in period 2, discount and call charge included.
    std::int32_t PrisToPerioder(std::int32_t p1, std::int32_t p2, TDateTime date);

    // The internal steps, exposed for the tests.
    bool RabatGaelder(std::int32_t n, TDateTime date) const;
    std::int32_t OpkaldsafgiftToPerioder(std::int32_t n);
    std::int32_t OpkaldsafgiftFlerePerioder(std::int32_t n) const;

private:
    struct Dag {
        bool soendag = false;
        bool loerdag = false;
        bool helligdag = false; // a holiday and Hellig set
    };
    // Seconds of the day of Periode1..4 and RabatEfter.
    struct Tider {
        std::int32_t p1, p2, p3, p4, rabatEfter;
    };
    // A number of the scheme's texts, converted again only when the text differs from the one before.
    struct TalAfTekstCache {
        std::string tekst;
        std::int32_t tal = 0;
        bool sat = false;
    };
    std::int32_t Heltal(TalAfTekstCache& cache, std::string& tekst, const char* felt, const char* erstatning,
                        std::int32_t vaerdi);
    std::int32_t NytHeltal(TalAfTekstCache& cache, std::string& tekst, const char* felt,
                           const char* erstatning, std::int32_t vaerdi);
    std::int32_t Opkaldsafgift(std::int32_t n);
    const Dag& DagAf(TDateTime date) const;
    const Dag& NyDag(TDateTime date) const;
    const Tider& TiderAf() const;
    const Tider& NyeTider() const;
    std::int32_t NormalSekunder(std::int32_t n, const Dag& dag, const Tider& t, std::int32_t t0) const;
    bool RabatGaelder(std::int32_t n, const Dag& dag, const Tider& t) const;
    std::int32_t PrisToPerioder(std::int32_t p1, std::int32_t p2, const Dag& dag, const Tider& t);
    std::int32_t PrisFlerePerioder(std::int32_t n, int perioder, const Dag& dag, const Tider& t,
                                   std::int32_t t0) const;

    const Clock& clock_;
    const THolyDays& holyDays_;
    Dialogs& dialogs_;
    HeltalsfejlRetter* heltalsfejl_;
    KvoteTaellere* kvote_;
    TTakstOrdning ordning_;
    TTakstVariabler var_;
    bool startetNedsat_ = false;
    bool isdn_ = false;

    // Derived from the scheme and the date at the first price that needs them, and again whenever the
    // values they come from differ; a scheme edited in place is therefore always priced as it stands.
    mutable TDateTime tiderKilde_[5];
    mutable Tider tider_{};
    mutable TDateTime dagKilde_;
    mutable bool dagHellig_ = false;
    mutable TCountry dagLand_ = cDenmark;
    mutable Dag dag_;
    TalAfTekstCache tidNedsat_;
    TalAfTekstCache tid_;
};

} // namespace km
