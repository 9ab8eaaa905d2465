#pragma once

// The connections window without its widgets: the list of phonebook entries, the current connection
// and what choosing one loads, dialing and hanging up, the entries' own dialogs and deletion, the
// credentials, the programs of the connection and the enabling of the menus.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/DialupNetwork.h"
#include "app/KoerProgram.h"

namespace km {

class Dialogs;
class Maaler;
class SecretStore;
struct GamleKoder;
class SettingsStore;
class Shell;
class StartDefaults;
struct ProgramValues;

inline constexpr const char* kOpretNyForbindelse = "Opret ny forbindelse";
inline constexpr int kMaxAktive = 11; // connection records of one enumeration

// The window as the model drives it, and the status window's operations that it calls.
class TilslutSkaerm {
public:
    virtual ~TilslutSkaerm() = default;

    // --- the status window
    // LaesTelefonbog: the phonebook's entry names (an error is shown by the status window).
    virtual std::vector<std::string> LaesTelefonbog() = 0;
    virtual void VisStatus(const std::string& tekst) = 0;
    virtual void HoldPaaSkaermen() = 0;
    virtual void VisStatuslinje() = 0;
    // The status window's dial button follows "Kald op".
    virtual void SaetStatusKaldOp(bool aktiv) = 0;

    // --- the list lwForbindelser; item 0 is "Opret ny forbindelse" and stays
    virtual void SaetEmner(const std::vector<std::string>& navne) = 0; // items 1..n, in order
    virtual int AntalEmner() const = 0;                                // item 0 included
    virtual std::string EmneTekst(int index) const = 0;
    virtual int ValgtIndeks() const = 0; // -1: nothing selected
    // Selects an item; the window reports the change through TilslutModel::ValgAendret.
    virtual void VaelgEmne(int index) = 0;

    // --- the rest of the window
    // "Kald op", "Takst og programmer" and panAdgangsopl.
    virtual void SaetForbindelseValgt(bool valgt) = 0;
    virtual void SaetStatuspanel(const std::string& tekst) = 0;
    virtual std::string BrugerNavn() const = 0;  // txtBrugerNavn
    virtual std::string Adgangskode() const = 0; // txtAdgangskode
    virtual bool GemKode() const = 0;            // chkKode
    virtual void SaetAdgangsfelter(const std::string& bruger, const std::string& kode, bool gemKode) = 0;
    virtual void Luk() = 0; // closes (hides) the window
};

// Section "Tilslut".
struct TilslutPlacering {
    int Top = 20;
    int Venstre = 20;
    int Bredde = 360;
    int Hoejde = 320;
    bool Adgangsopl = true;
    bool operator==(const TilslutPlacering&) const = default;
};
TilslutPlacering LaesPlacering(const SettingsStore& store);
void GemPlacering(SettingsStore& store, const TilslutPlacering& p);

// The menus as they open. valgtIndeks: the selected list item, -1 for none.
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

    // The access check; unset: yes.
    std::function<bool(int ret)> HarAdgang;
    // Called from the adapter's thread for every state the dial reaches; must only post it on, to be handed
    // back on the UI thread to Notifikation with the same dial number.
    std::function<void(unsigned opkald, std::uint32_t state, std::uint32_t error)> OpkaldsNotifikation;
    // The window's position from "Tilslut" (creation step 5).
    std::function<void(const TilslutPlacering&)> AnvendPlacering;

    // Creation, steps 2 to 7 (the window sets its glyphs and caption first).
    void Opret();

    void FyldForbindelsesliste();
    void VaelgForbindelse(const std::string& navn);
    // The list's selection changed (after the window's own change).
    void ValgAendret();
    void DobbeltKlik();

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
    // "N&ulstil forbrug": the message, then the settings dialog on its page "Generelt" (when it exists).
    void NulstilForbrug();
    std::function<void()> VisIndstillingerGenerelt;

    // The credentials handed to the dialer at the last dial.
    const std::string& DialBruger() const { return dialBruger_; }
    const std::string& DialKode() const { return dialKode_; }

private:
    void SaetForbindelse(const std::string& navn);
    void Status(const std::string& tekst);
    // The dial failed: its error number and text, then the call is ended.
    void OpkaldMislykket(unsigned fejl);
    std::string ValgtNavn() const; // the selected entry's caption, empty unless an entry is selected
    // Old scrambled passwords left the settings: out of the backup files too, and the user is told
    // once when one is kept for this run only.
    void GamleKoderFlyttet(const GamleKoder& gamle);

    TilslutPorte p_;
    std::array<RasConnRecord, kMaxAktive> aktive_{};
    int antalAktive_ = 0;
    std::array<ProgramSlot, 6> programmer_{};
    std::string dialBruger_;
    std::string dialKode_;
    int forrige_ = -1;       // the selection at the last change
    bool fylder_ = false;    // the list is being refilled: its selection changes are not the user's
    std::string kodeNote_;   // a note about the secret store, shown after the selection's status
    unsigned opkald_ = 0;    // the number of the last dial
    unsigned fejlMeldt_ = 0; // the dial whose failure was shown
    bool telefonbogVenter_ = false;
    bool kodeIkkeGemtMeldt_ = false; // the box about a password kept for this run only has been shown
};

} // namespace km
