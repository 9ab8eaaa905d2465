#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "calllog/Opkald.h"
#include "calllog/OpkaldsUdvalg.h"
#include "calllog/OversigtRaekker.h"
#include "calllog/RedOpkald.h"
#include "common/DateTime.h"
#include "common/Programnavn.h"
#include "common/Regional.h"
#include "common/Udfald.h"
#include "common/Udsender.h"

// The call overview's working set: the calls as last loaded plus those added since, with the rules for
// loading, statistics, sorting, deleting and restoring, and editing. Files change only through
// Opkaldsdata; the window (or the command line) only forwards events and shows what the view port gets.
namespace km {

class Clock;
class Dialogs;
class Opkaldsdata;
class SettingsStore;
class StartDefaults;

// The status bar's seven sections and the statistics panel's six values.
struct OversigtTal {
    std::array<std::string, 7> Statuslinje;
    std::string DagOpkald, DagTid, DagKroner; // per day
    std::string OpkaldTid, OpkaldKroner;      // per call
    std::string MinutKroner;                  // per minute
    // The data of the calls that have a count ("–" when none has): in all, per day, per such call.
    std::string DataIAlt, DagData, OpkaldData;
    std::uint64_t DataBytes = 0;
    std::int64_t DataOpkald = 0; // calls with a count
};

enum class RaekkeAendring { Alle, Indsaet, Fjern };

// The window's place and size and its list's column widths, in the window's real pixels; whether its
// panels show; the accounting period that the selection panel's dates begin at.
struct OversigtIndstillinger {
    int venstre = 0;
    int top = 0;
    int bredde = 0;
    int hoejde = 0;
    std::array<int, kOversigtKolonner> kolonner{};
    bool statistik = true;
    bool opkaldsUdv = true;
    TDateTime fra = 0;
    TDateTime til = 0;
};

// Designed pixels (an 8-point font at 96 dpi) in the real font's, across and down.
struct Skalering {
    std::function<int(int)> x;
    std::function<int(int)> y;
};

// The auto-completing boxes: the first entry that begins with text, the letters a to z compared without
// regard to case; nothing for an empty text or when no entry fits.
std::optional<std::string> Fuldfoer(const std::vector<std::string>& liste, std::string_view text);

// What the overview shows; written to only.
class OversigtVisning {
public:
    virtual ~OversigtVisning() = default;
    virtual void VisTitel(const std::string& titel) = 0;
    virtual void VisTal(const OversigtTal& tal) = 0;
    // The hourglass cursor while the model works.
    virtual void VisVenter(bool venter) = 0;
    // "Indlæser..." in the status bar's first section.
    virtual void VisStatusfelt0(const std::string& tekst) = 0;
    // The entries of both sort menus for this column are marked.
    virtual void MarkerSortering(int kolonne) = 0;
    // The place, size, column widths, panels and the selection panel's dates.
    virtual void VisIndstillinger(const OversigtIndstillinger& i) = 0;
    // Around every change of the rows; while updates are suspended only around the whole change.
    virtual void FoerRaekker(RaekkeAendring a, int index) = 0;
    virtual void EfterRaekker(RaekkeAendring a, int index) = 0;
};

// For a user of the model that shows nothing while it works (the command line, benchmarks).
class IngenOversigtVisning : public OversigtVisning {
public:
    void VisTitel(const std::string&) override {}
    void VisTal(const OversigtTal&) override {}
    void VisVenter(bool) override {}
    void VisStatusfelt0(const std::string&) override {}
    void MarkerSortering(int) override {}
    void VisIndstillinger(const OversigtIndstillinger&) override {}
    void FoerRaekker(RaekkeAendring, int) override {}
    void EfterRaekker(RaekkeAendring, int) override {}
};

enum class Periodevalg { IDag, DenneMaaned, Udvalgt };

// The selection panel as the user left it.
struct Udvaelgelse {
    Periodevalg periode = Periodevalg::IDag;
    TDateTime fra = 0;
    TDateTime til = 0;
    std::string forbindelse;
    std::string bruger;
    bool aktive = true;
};

// Whether a stored call belongs to the selection: active or deleted as asked, of the connection and the
// user named, each compared as LaesOpkald decodes it; an empty name takes every call. The record is read
// without decoding it, the selection's texts converted once. The overview loads by it, and the command
// line's price comparison of the overview's calls selects by it too.
class Udvaelgelsesfilter {
public:
    explicit Udvaelgelsesfilter(const Udvaelgelse& u);
    bool operator()(const std::uint8_t* post) const;

private:
    // A short string equal to a text: compared as stored, or decoded when the text has a character the
    // code page cannot hold the same way.
    class Tekst {
    public:
        Tekst(OpkaldFelt felt, const std::string& utf8);
        bool operator()(const std::uint8_t* post) const;

    private:
        OpkaldFelt felt_;
        std::string utf8_;
        std::string ansi_;
        bool raa_;
    };
    bool aktive_;
    Tekst forbindelse_;
    Tekst bruger_;
};

struct OversigtPorte {
    const Opkaldsdata& data;
    Dialogs& dialogs;
    const Clock& clock;
    OversigtVisning& visning;
};

class Oversigt {
public:
    explicit Oversigt(const OversigtPorte& p, const Regional& r = Regional::Current());

    // Everything the view shows, pushed through it whole: the title, the settings, the statistics, the
    // sorting and the rows with their selection. A window whose controls are made late takes its port
    // over at its first show; the port given at creation has shown what it could meanwhile.
    void Gengiv();
    void SkiftVisning(OversigtVisning& visning);

    // --- the window's settings: read once (at start), written when the window closes
    void LaesIndstillinger(const SettingsStore& s, const StartDefaults& d, const Skalering& skala);
    const OversigtIndstillinger& Indstillinger() const { return indstillinger_; }
    // The window as it is left: place, size, column widths and panels (the dates are not written here).
    void GemIndstillinger(SettingsStore& s, const OversigtIndstillinger& nu);

    // --- the rows
    int Antal() const { return raekker_.Antal(); }
    // The row decoded; Tekst decodes only the one column the list shows.
    OversigtRaekke Raekke(int i) const { return raekker_.Raekke(i); }
    std::string Tekst(int i, int kolonne) const { return raekker_.Tekst(i, kolonne); }
    bool Valgt(int i) const { return raekker_.Valgt(i); }
    int AntalValgte() const { return raekker_.AntalValgte(); }
    std::vector<int> Valgte() const;
    void VaelgRaekker(const std::vector<int>& valgte);
    void VaelgAlle();

    // Appends (position -2) or inserts before the row at position.
    // The row shows the record as its data file holds it (texts cut to their capacities).
    void TilfoejRaekke(const TOpkald& o, int position = -2);
    // The record of a row as a file holds it: Start is the date alone.
    TOpkald RaekkeTilOpkald(const OversigtRaekke& r, bool aktiv) const;

    // --- loading
    // Called between records while loading; false stops the load (the window is closing).
    std::function<bool()> Mellem;
    // From the file at fil when fraFil, else by the chosen period. False when nothing was loaded
    // because of a failure or a period that ends before it starts.
    bool IndlaesOpkald(const Udvaelgelse& u, bool fraFil = false, const std::string& fil = {});
    // Today's calls at creation: without the loading text.
    void IndlaesIDag(const Udvaelgelse& u);
    std::uint16_t Periodedage() const { return periodedage_; }
    bool VisAktive() const { return visAktive_; }
    const std::string& Titel() const { return titel_; }

    // --- statistics
    void OpdaterStatistik(bool alle);
    const OversigtTal& Tal() const { return tal_; }
    // The window is shown: the statistics of all rows unless several are selected.
    void VedVisning();

    // --- sorting
    void Sorter(int kolonne);

    // --- changes of stored calls
    // Deletes (VisAktive) or restores the selected rows; spoerg asks first. False when nothing was done.
    bool SkiftStatus(bool spoerg = true);
    void Toem();
    // A call starts in a new month: the rows go, without a question.
    void TomListe();
    void NytOpkald(RedOpkaldDialog& dialog);
    // "&Rediger...": the first selected row, or a message when none is.
    void Rediger(RedOpkaldDialog& dialog);
    void RedigerOpkald(int index, RedOpkaldDialog& dialog);
    OpkaldFelter FelterAfRaekke(const OversigtRaekke& r) const;
    // Stored calls changed: the accounting-period totals are to be counted again.
    Udsender<> GenberegnForbrug;

    // --- what the price comparison reads: the selected rows in list order, and their total duration
    // ("0" for none, the row's own text for one)
    std::vector<ValgtOpkald> ValgteOpkald() const;
    std::string SamletVarighed() const;

    // --- the price comparison sends the user here to mark calls
    bool Prissammenligningsretur() const { return prissammenligningsretur_; }
    void SaetPrissammenligningsretur(bool v) { prissammenligningsretur_ = v; }

    // The delete entries' captions.
    std::string SletMenuTekst() const;
    std::string SletPopTekst() const;

private:
    void Foer(RaekkeAendring a, int index);
    void Efter(RaekkeAendring a, int index);
    void FjernRaekke(int index);
    void FjernAlle();
    bool Indlaes(const Udvaelgelse& u, bool fraFil, const std::string& fil);
    bool IndlaesMed(const Udvaelgelse& u, bool fraFil, const std::string& fil);
    void SaetTitel(std::string titel);
    void Fejl(const std::string& tekst);
    // Marks the moved call's old record deleted; on failure takes the new copy back and says what became
    // of the call.
    Udfald FlytFraGammelMaaned(const TOpkald& old, const TOpkald& neu, const std::string& nyFil);
    // Rewrites old's record as neu in its month's file; a failure names the file or the folder.
    Udfald ErstatSikkert(const TOpkald& old, const TOpkald& neu) const;
    void Genberegn();

    OversigtPorte p_;
    OversigtVisning* visning_;
    const Regional& r_;
    OversigtRaekker raekker_;
    OversigtTal tal_;
    std::string titel_;
    std::uint16_t periodedage_ = 1;
    bool visAktive_ = true;
    bool sorteringsretning_ = false;
    bool prissammenligningsretur_ = false;
    int sorteret_ = 0; // the column last marked in the sort menus
    OversigtIndstillinger indstillinger_;
    int stoppet_ = 0; // list updates suspended
};

} // namespace km
