#pragma once

// The price comparison without its widgets: one call, or the calls marked in the call overview, priced
// under each ticked standard scheme in a pricing context of its own. The live context of the current
// connection, the period totals and the quota counters are never reached from here.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calllog/OpkaldsUdvalg.h"
#include "common/DateTime.h"
#include "metering/HolyDays.h"
#include "metering/PrisKontekst.h"

namespace km {

class Clock;
class Dialogs;
class SettingsStore;
class TakstLager;

// The hint the call overview shows while it lends its selection to the price comparison.
std::string MarkerOpkaldHint();

struct SammenligningsRaekke {
    std::string Navn;
    std::string Pris = "0,00";
    std::string Dato; // empty until the row's first computation
    bool Valgt = false;
    friend bool operator==(const SammenligningsRaekke&, const SammenligningsRaekke&) = default;
};

enum class SammenligningsKolonne { Takstordning = 0, Pris = 1, Takstfildato = 2 };

// The window as the model drives it. Write-only.
class PrissammenligningVisning {
public:
    virtual ~PrissammenligningVisning() = default;
    virtual void VisRaekker(const std::vector<SammenligningsRaekke>& raekker) = 0;
    virtual void VisRaekke(int indeks, const SammenligningsRaekke& raekke) = 0;
    virtual void SaetEnkelt(bool enkelt) = 0; // the mode's radio buttons
    virtual void SaetOversigtMulig(bool mulig) = 0;
    virtual void SaetVarighed(TDateTime varighed) = 0;
    virtual void SaetAntal(const std::string& antal, const std::string& samletVarighed) = 0;
    // Busy: the close button reads "Annuller", the call group, the list and "&Beregn" are disabled.
    virtual void SaetOptaget(bool optaget) = 0;
    virtual void SaetStatus(const std::string& tekst) = 0;
    virtual void SaetFremskridt(int maks, int position) = 0;
    virtual void Luk() = 0;
};

// For a comparison without a window (the command line): shows nothing.
class TomPrissammenligningVisning : public PrissammenligningVisning {
public:
    void VisRaekker(const std::vector<SammenligningsRaekke>&) override {}
    void VisRaekke(int, const SammenligningsRaekke&) override {}
    void SaetEnkelt(bool) override {}
    void SaetOversigtMulig(bool) override {}
    void SaetVarighed(TDateTime) override {}
    void SaetAntal(const std::string&, const std::string&) override {}
    void SaetOptaget(bool) override {}
    void SaetStatus(const std::string&) override {}
    void SaetFremskridt(int, int) override {}
    void Luk() override {}
};

struct PrissammenligningPorte {
    SettingsStore& store;
    TakstLager& lager;
    Dialogs& dialogs;
    const Clock& clock;
    PrissammenligningVisning& visning;
    std::string takstFil; // named in the message of a scheme without a date
    // Lets pending window messages through during a computation.
    std::function<void()> behandlBeskeder;
};

// Start 22:00 with 09:00 becomes 08:00: a call that passes midnight ends at 06:00 at the latest.
TDateTime BegraensVarighed(TDateTime start, TDateTime varighed);

class PrissammenligningModel {
public:
    explicit PrissammenligningModel(const PrissammenligningPorte& porte);
    ~PrissammenligningModel();

    // The call overview; nullptr disables overview mode.
    void SaetUdvalg(OpkaldsUdvalg* udvalg);

    // Creation: the list, the mode from "Enkeltopkald".
    void Opret();
    // Every showing.
    void Vis();
    void GenopfyldOrdninger();

    void SaetEnkelt(bool enkelt);
    void SaetDag(TDateTime dag);
    void SaetStart(TDateTime start);
    void SaetVarighed(TDateTime varighed);
    // The single call's data, priced by a data scheme as a call of its own in a fresh period.
    void SaetMegabytes(std::uint64_t megabytes);
    void SaetMarkeret(int indeks, bool valgt);
    void MarkerAlle();
    void VaelgOpkald();
    void Beregn();
    // "&Luk": cancels a computation, else leaves the window.
    void LukKnap();
    // Leaving the window by any means: the mode is stored.
    void Forlad();
    void Sorter(SammenligningsKolonne kolonne);

    const std::vector<SammenligningsRaekke>& Raekker() const { return raekker_; }
    bool Optaget() const { return optaget_; }
    bool Enkelt() const { return enkelt_; }
    TDateTime Varighed() const { return varighed_; }
    std::uint64_t Megabytes() const { return megabytes_; }
    // The comparison's own pricing context (never the live one).
    const PrisKontekst& Kontekst() const { return *kontekst_; }

private:
    void OpdaterAntal();
    void AnvendVarighedsgraense();
    // Prices the ticked rows; false when cancelled.
    void BeregnRaekker(const std::vector<ValgtOpkald>& opkald);
    std::int32_t PrisAf(TDateTime dag, TDateTime start, std::int32_t sek, std::uint64_t bytes,
                        std::uint64_t brugtFoer);
    std::int32_t PrisAf(TDateTime dag, TDateTime start, std::int32_t sek);
    // Why a scheme without a stored date is not priced: the file is missing, or it is there and the
    // scheme must be loaded from it again.
    std::string UdenDatoTekst(const std::string& navn) const;

    PrissammenligningPorte p_;
    THolyDays holyDays_;
    std::unique_ptr<PrisKontekst> kontekst_;
    OpkaldsUdvalg* udvalg_ = nullptr;
    std::vector<SammenligningsRaekke> raekker_;
    bool enkelt_ = true;
    bool optaget_ = false;
    bool faldende_ = false;
    TDateTime dag_ = 0;
    TDateTime start_ = 0;
    TDateTime varighed_ = 0;
    std::uint64_t megabytes_ = 0;
};

} // namespace km
