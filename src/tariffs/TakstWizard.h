#pragma once

// The tariff wizard without its widgets: the choice of scheme for one connection, its prices, periods
// and terms, and the connection's six programs, on four pages. The window forwards every event here and
// shows what the view port is told; the command line's "bind" walks the same pages.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/DurableFiles.h"
#include "settings/ProgramSlot.h"
#include "tariffs/TakstOrdning.h"

namespace km {

class Dialogs;
class SettingsStore;

inline constexpr int kWizardSider = 4;
// The caption of the wizard's forward button: on to the next page, or finish on the last.
std::string NaesteTekst();
std::string UdfoerTekst();

// The user kinds in the order of their list, with their codes.
struct BrugerArt {
    const char* navn;
    TakstArt art;
};
inline constexpr std::array<BrugerArt, 6> kBrugerArter{{{"Taksttype I", TakstArt::I},
                                                        {"Taksttype II", TakstArt::II},
                                                        {"Taksttype III", TakstArt::III},
                                                        {"Taksttype IV", TakstArt::IV},
                                                        {"InternetStik", TakstArt::InternetStik},
                                                        {"Data", TakstArt::Data}}};
// -1 for a caption that is not one of them.
int BrugerArtIndeks(const std::string& navn);

// The text fields of pages 2 and 3 with a key filter and the empty-to-"0" rule.
enum class TekstFelt {
    Opkaldstakst,
    Takst1,
    Takst2,
    Takst3,
    Takst4,
    RabatTakst,
    MinTilRabat,
    OpkaldsTid,
    OpkaldsTidNedsat,
    NormalTimer,
    BilligTimer,
    MBTakst,
    MBKvote,
    MBOverTakst,
};
enum class TidFelt { Periode1, Periode2, Periode3, Periode4, RabatEfter };
enum class FlagFelt {
    OpkaldNormal,
    OpkaldNedsat,
    Loerdag,
    Soendag,
    Hellig,
    OpkaldVForb,
    RoeretLoeftes,
    StartILavTakst
};
enum class ProgramFelt { Beskriv, Sti, Parameter, Start };

// Amounts take digits, the comma and backspace; counts digits and backspace. Any other key is dropped.
bool TastTilladt(TekstFelt felt, char32_t tast);
inline constexpr char32_t kBackspace = 0x08;

// The description under each list, of the kind chosen in it.
std::string Beskrivelse(TakstArt art);

// "Program <slot>" when the description is empty.
std::string FaneTekst(const ProgramSlot& slot, int slot1);

// Which rate (1..4) applies in a cell of the rate grid; 0: the cell is not shown.
struct TakstGitter {
    // [period 0..3][weekday, Saturday, Sunday]
    std::array<std::array<int, 3>, 4> takst{};
    std::array<std::string, 4> pris; // the price text of rates 1..4
};
TakstGitter BeregnTakstGitter(const TTakstOrdning& ordning, TakstArt kind);

// What page 2 and 3 show for a kind.
struct SideLayout {
    bool afgiftOgNedsat = false; // the call-charge and reduced-rate groups
    bool takst3 = false;         // rate 3 and period 3
    bool takst4 = false;         // rate 4 and period 4
    bool kvote = false;          // the quota page
    bool data = false;           // the data page
    bool rabat = false;          // the discount block
    bool rabatEfter = false;     // "Hverdage efter kl.:"
};
SideLayout LayoutFor(TakstArt kind);

// The wizard as the model drives it. Write-only.
class TakstWizardVisning {
public:
    virtual ~TakstWizardVisning() = default;
    virtual void SaetTitel(const std::string& tekst) = 0;
    virtual void SaetOverskrift(const std::string& tekst) = 0;
    virtual void VisSide(int side) = 0; // 1..4: exactly that panel in front
    virtual void SaetTilbageAktiv(bool aktiv) = 0;
    virtual void SaetNaeste(const std::string& tekst, bool aktiv) = 0;
    virtual void SaetGruppe(OrdningsGruppe gruppe) = 0;
    virtual void SaetStandardListe(const std::vector<std::string>& navne, int valgt) = 0; // -1: none
    virtual void SaetBrugerValg(int indeks) = 0;
    virtual void SaetBeskrivelser(const std::string& standard, const std::string& bruger) = 0;
    virtual void SaetLayout(const SideLayout& layout) = 0;
    virtual void VisOrdning(const TTakstOrdning& ordning) = 0; // every field of pages 2 and 3
    virtual void SaetTekstFelt(TekstFelt felt, const std::string& tekst) = 0;
    virtual void VisTakstGitter(const TakstGitter& gitter) = 0;
    virtual void SaetFaner(const std::array<std::string, 6>& tekster) = 0;
    virtual void SaetFaneTekst(int slot, const std::string& tekst) = 0; // slot 0..5
    virtual void VaelgFane(int slot) = 0;
    virtual void VisProgram(const ProgramSlot& slot) = 0;
    // The path and start-folder fields: the window colour once clicked, the button-face colour before.
    virtual void SaetStifeltAktiv(ProgramFelt felt, bool aktiv) = 0;
    virtual void SaetSkrivTakstfilSynlig(bool synlig) = 0;
    virtual void Luk() = 0;
};

// The current connection, its meter and its programs as the wizard reaches them.
class TakstWizardForbindelse {
public:
    virtual ~TakstWizardForbindelse() = default;
    virtual std::string Navn() const = 0;
    virtual std::string Noegle() const = 0;           // "KM_" + escaped name
    virtual const TTakstOrdning& Ordning() const = 0; // the live scheme
    virtual std::array<ProgramSlot, 6>& Programmer() = 0;
    virtual void LaesProgrammer() = 0;
    // LaesForbindelsesOrdning into the live scheme, BeregnTakstVariabler, the status window's row.
    virtual void IndlaesTakst() = 0;
    virtual void LaesForbrug(bool reset) = 0;
    virtual void VisForbrug(bool totalsOnly) = 0;
    virtual void VaelgRaekke(bool kvote) = 0;
    // The standard schemes were loaded again (the price comparison refills its list).
    virtual void StandardOrdningerIndlaest() = 0;
};

struct TakstWizardPorte {
    SettingsStore& store;
    TakstLager& lager;
    Dialogs& dialogs;
    TakstWizardVisning& visning;
    TakstWizardForbindelse& forbindelse;
    DurableFiles& files;
    std::string takstFil;       // the installed standard schemes file
    std::string brugerTakstfil; // where the hidden command writes one
};

class TakstWizardModel {
public:
    explicit TakstWizardModel(const TakstWizardPorte& porte);

    // Showing the window.
    void Aabn();

    // Page 1.
    void VaelgGruppe(OrdningsGruppe gruppe);
    void VaelgStandard(int indeks);
    void VaelgBruger(int indeks);
    void IndlaesStandardOrdninger();

    // Pages 2 and 3: every change of a field.
    void SaetTekst(TekstFelt felt, const std::string& tekst);
    void FeltForladt(TekstFelt felt);
    void SaetTid(TidFelt felt, TDateTime tid);
    void SaetFlag(FlagFelt felt, bool til);
    void SaetMaaneder(int maaneder); // 1..12

    // Page 4.
    void VaelgFane(int slot); // 0..5
    void SaetProgramTekst(ProgramFelt felt, const std::string& tekst);
    void SaetKoerVedOpkobling(bool til);
    void StifeltKlikket(ProgramFelt felt);
    // Ctrl+Tab / Ctrl+Shift+Tab.
    void SkiftFane(bool tilbage);
    // The folder the file dialog starts in: that of the present path.
    std::string StiMappe() const;
    // A file chosen in the file dialog; executable: the file may be run as a program.
    void ProgramValgt(const std::string& sti, bool executable);
    void MappeValgt(const std::string& mappe);

    // The bar at the bottom was double-clicked.
    void BundDobbeltklik();
    void SkrivTakstfil(const std::string& navn);

    // Navigation.
    void Naeste();
    void Tilbage();
    void Annuller();
    // The window closed, by any means.
    void Lukket();

    int Side() const { return side_; }
    TakstArt Kind() const { return kind_; }
    const TTakstOrdning& Ordning() const { return ordning_; }
    OrdningsGruppe Gruppe() const { return gruppe_; }
    // The selected standard scheme's name, empty when none is.
    std::string StandardNavn() const;

private:
    void GendanValg();
    void VisSiden();
    void OpdaterTitel();
    void OpdaterBeskrivelser();
    void OpdaterGitter();
    void FyldStandardListe(const std::string& vaelg);
    void BestemArt();
    void Udfoer();
    void GemProgrammer();
    std::string& Tekst(TekstFelt felt);
    ProgramSlot& Slot() { return p_.forbindelse.Programmer()[static_cast<std::size_t>(fane_)]; }

    TakstWizardPorte p_;
    std::string navn_;   // the connection the wizard was opened for
    std::string noegle_; // ... and its section
    TTakstOrdning ordning_;
    TakstArt kind_ = TakstArt::I;
    OrdningsGruppe gruppe_ = OrdningsGruppe::Standard;
    std::vector<std::string> standard_;
    int standardValgt_ = -1;
    int brugerValgt_ = 0;
    int side_ = 1;
    int fane_ = 0;
    bool skrivSynlig_ = false;
    bool genindlaest_ = false; // the live scheme was reloaded by the finish
};

} // namespace km
