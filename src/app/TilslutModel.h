#pragma once

// The connections window without its widgets: the list of phonebook entries, the current connection
// and what choosing one loads, dialing and hanging up, the entries' own dialogs and deletion, the
// credentials, the programs of the connection and the enabling of the menus.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/Forbindelsesliste.h"
#include "app/KoerProgram.h"
#include "common/Udsender.h"
#include "metering/DialupNetwork.h"
#include "settings/Noegler.h"

namespace km {

class Dialogs;
class DurableFiles;
class Maaler;
class SecretStore;
struct GamleKoder;
class SettingsStore;
class Shell;
class StartDefaults;
struct ProgramValues;

inline constexpr int kMaxAktive = 11; // connection records of one enumeration

// The window as the model drives it, and the status window's operations that it calls. Render calls
// only: the window forwards what the user does to the model's events.
class TilslutSkaerm {
public:
    virtual ~TilslutSkaerm() = default;

    // --- the status window
    virtual void VisStatus(const std::string& tekst) = 0;
    virtual void HoldPaaSkaermen() = 0;
    virtual void VisStatuslinje() = 0;
    // The status window's dial button follows "Kald op".
    virtual void SaetStatusKaldOp(bool aktiv) = 0;

    // --- the list lwForbindelser (see Forbindelsesliste)
    // Items 1..n, in order, with nothing selected; item 0 stays.
    virtual void SaetEmner(const std::vector<std::string>& navne) = 0;
    virtual void VaelgEmne(int emne) = 0;

    // --- the rest of the window
    // "Kald op", "Takst og programmer" and panAdgangsopl.
    virtual void SaetForbindelseValgt(bool valgt) = 0;
    virtual void SaetStatuspanel(const std::string& tekst) = 0;
    // txtBrugerNavn, txtAdgangskode and chkKode.
    virtual void SaetAdgangsfelter(const std::string& bruger, const std::string& kode, bool gemKode) = 0;
    virtual void Luk() = 0; // closes (hides) the window
};

// Section "Tilslut".
struct TilslutPlacering {
    int Top = noegler::tilslut::Top.Standard();
    int Venstre = noegler::tilslut::Venstre.Standard();
    int Bredde = noegler::tilslut::Bredde.Standard();
    int Hoejde = noegler::tilslut::Hoejde.Standard();
    bool Adgangsopl = noegler::tilslut::Adgangsopl.Standard();
    bool operator==(const TilslutPlacering&) const = default;
};
TilslutPlacering LaesPlacering(const SettingsStore& store);
void GemPlacering(SettingsStore& store, const TilslutPlacering& p);

// The menus as they open. valgtIndeks: the selected list item (see Forbindelsesliste).
struct ForbindelseMenuTilstand {
    bool Egenskaber = false, Takst = false, Nulstil = false, Slet = false;
    bool operator==(const ForbindelseMenuTilstand&) const = default;
};
ForbindelseMenuTilstand ForbindelseMenuVed(int valgtIndeks);
// The list's popup menu: every item is visible exactly when an entry is selected.
bool PopupSynligVed(int valgtIndeks);
struct FunktionerMenuTilstand {
    bool Skille = false; // the separator before "&Prissammenligning..."
    std::array<bool, 6> Program{};
    std::array<std::string, 6> Caption;
    bool Indstillinger = false;
};
FunktionerMenuTilstand FunktionerMenuVed(const std::array<ProgramSlot, 6>& slots, int valgtIndeks);

struct TilslutPorte {
    SettingsStore& store;
    DurableFiles& files;
    const StartDefaults& defaults;
    SecretStore& secrets;
    DialupNetwork& net;
    Dialogs& dialogs;
    Shell& shell;
    ProgramValues& prog;
    Maaler& maaler;
    TilslutSkaerm& skaerm;
};

class TilslutModel {
public:
    explicit TilslutModel(const TilslutPorte& porte);
    ~TilslutModel();
    TilslutModel(const TilslutModel&) = delete;
    TilslutModel& operator=(const TilslutModel&) = delete;

    // The access check; unset: yes.
    std::function<bool(int ret)> HarAdgang;
    // Called from the adapter's thread for every state the dial reaches; must only post it on, to be handed
    // back on the UI thread to Notifikation with the same dial number.
    std::function<void(unsigned opkald, std::uint32_t state, std::uint32_t error)> OpkaldsNotifikation;
    // The window's position from "Tilslut" (creation step 5).
    std::function<void(const TilslutPlacering&)> AnvendPlacering;

    // Creation, steps 2 to 7 (the window sets its glyphs and caption first).
    void Opret();
    // Everything the window shows of the model, at once: a window whose controls are made late renders
    // this at its first show (the status window's part is always there).
    void VisAlt();

    void FyldForbindelsesliste();
    // Selects the entry named navn (without regard to case), the first entry when navn is empty.
    void VaelgForbindelse(const std::string& navn);
    // Selects an item (the status window's menu of entries); the window shows it.
    void VaelgEmne(int emne);

    // --- the window's events
    // The user changed the list's selection; emne: the selected item now.
    void ValgAendret(int emne);
    void DobbeltKlik();
    // The user edited txtBrugerNavn, txtAdgangskode or chkKode.
    void BrugerNavnAendret(const std::string& tekst) { bruger_ = tekst; }
    void AdgangskodeAendret(const std::string& tekst) { kode_ = tekst; }
    void GemKodeAendret(bool gem) { gemKode_ = gem; }

    // --- what the list shows
    const Forbindelsesliste& Liste() const { return liste_; }
    int ValgtEmne() const { return valgt_; }
    bool ForbindelseValgt() const { return Forbindelsesliste::ErForbindelse(valgt_); }

    void KaldOp(const std::string& telefon = {});
    // "&Kald op" of the menus: KaldOp, then the window closes.
    void KaldOpOgLuk();
    // The window message of the start-up dial.
    void ForbindVedOpstart();
    void Afbryd();
    // A dial's notification, on the UI thread. A dial that fails after it was started ends as one whose
    // start failed: the error number and its text, then the call is ended. Notifications of an earlier
    // dial are ignored.
    void Notifikation(unsigned opkald, std::uint32_t state, std::uint32_t error);

    // The network's phonebook changed outside the program: the list is filled again and the current
    // connection kept, or, when it is gone, the first entry made current. During a call this waits for
    // its end (TelefonbogVenter, then TelefonbogAendret again).
    void TelefonbogAendret();
    bool TelefonbogVenter() const { return telefonbogVenter_; }

    void LaesAktiveForbindelser();
    RasHandle FindAktivForbindelse(const std::string& navn);
    void VisAktiveForbindelser();
    int AntalAktive() const { return antalAktive_; }

    void OpretForbindelse();
    void RedigerForbindelse();
    void SletForbindelse();

    void LaesAdgangsoplysninger();
    void GemAdgangsoplysninger();

    void LaesProgrammer();
    void StartProgrammer();
    void KoerProgram(int slot); // 1..6
    const std::array<ProgramSlot, 6>& Programmer() const { return programmer_; }
    // The slots as the tariff wizard edits them in memory.
    std::array<ProgramSlot, 6>& Programmer() { return programmer_; }

    // "&Præsentation" and "&Hjælp".
    void Praesentation();
    void Hjaelp();
    // One topic of the help pages (kHjaelpImport, ...).
    void HjaelpOm(const std::string& emne);
    // "N&ulstil forbrug": the message, then the settings dialog on its page "Generelt" (when it exists).
    void NulstilForbrug();
    std::function<void()> VisIndstillingerGenerelt;

private:
    void SaetForbindelse(const std::string& navn);
    void Status(const std::string& tekst);
    // The dial failed: its error number and text, then the call is ended.
    void OpkaldMislykket(unsigned fejl);
    std::string ValgtNavn() const { return liste_.Navn(valgt_); } // empty unless an entry is selected
    // The selection becomes emne (vis: the window is told, else it was the user's change there).
    void Vaelg(int emne, bool vis);
    // The selection moved; aendret: the item whose selection changed (the newly selected entry, else the
    // entry that lost it).
    void NytValg(int aendret);
    void VisAntal();
    // Old scrambled passwords left the settings: out of the backup files too, and the user is told
    // once when one is kept for this run only.
    void GamleKoderFlyttet(const GamleKoder& gamle);

    TilslutPorte p_;
    std::array<RasConnRecord, kMaxAktive> aktive_{};
    int antalAktive_ = 0;
    std::array<ProgramSlot, 6> programmer_{};
    Forbindelsesliste liste_;
    Abonnement programLytter_; // the meter's notices, while this model lives
    Abonnement slutLytter_;
    int valgt_ = Forbindelsesliste::kIngen;
    std::string bruger_; // the credentials as typed
    std::string kode_;
    bool gemKode_ = false;
    bool fylder_ = false;    // the list is being refilled: its selection changes are not the user's
    std::string kodeNote_;   // a note about the secret store, shown after the selection's status
    unsigned opkald_ = 0;    // the number of the last dial
    unsigned fejlMeldt_ = 0; // the dial whose failure was shown
    bool telefonbogVenter_ = false;
    bool kodeIkkeGemtMeldt_ = false; // the box about a password kept for this run only has been shown
};

} // namespace km
