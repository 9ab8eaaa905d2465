#pragma once

// The settings dialog's state and rules: the general values of "Start", the users and their rights, the
// settings backup, the run log and the budget. The window renders what the model tells its view and
// forwards every edit; nothing is stored before "&OK".

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgLog.h"
#include "common/DateTime.h"
#include "common/Dialogs.h"
#include "common/Udsender.h"
#include "settings/Bruger.h"
#include "settings/BrugerRedigering.h"

namespace km {

class Adgang;
class Autostart;
class PasswordHasher;
class SettingsStore;
class Sound;
class StartDefaults;

enum class IndstilSideId { Generelt, Vis, Lyd, Sikkerhedskopiering, Budget, Brugere, Log };

// Who opens the dialog decides its pages.
enum class IndstilAabner {
    Indstillinger,       // "&Indstillinger...": "Generelt", without "Brugere" and "Log"
    Brugere,             // "&Brugere...": "Brugere" with "Brugere" and "Log", the first user selected
    Periode,             // the accounting-period check at start: as Indstillinger
    Log,                 // the improper-termination warning: "Log", without "Brugere"
    Sikkerhedskopiering, // the connections window's "&Sikkerhedskopi...": as Indstillinger, on its page
};

// Controls whose enabling the model decides.
enum class IndstilKontrol { IDAfslut, SekTilID, Rettigheder, Rediger, SletBruger };

// The integer and boolean values the dialog edits, with the range its controls allow (booleans 0..1).
struct IndstilTal {
    const char* navn;
    std::int32_t min;
    std::int32_t max;
    std::int32_t trin = 1;
};
const std::vector<IndstilTal>& IndstilTalTabel();
// The texts it edits.
inline constexpr std::array<const char*, 3> kIndstilTekster = {"Lydfil", "BURegFil", "Opkaldsmappe"};

// An amount in kroner as the budget page takes it ("250", "250,5", "250,50"); nothing when malformed.
std::optional<std::int32_t> OereAfKroner(const std::string& tekst);

// What the dialog shows. Write-only.
class IndstillingerVisning {
public:
    virtual ~IndstillingerVisning() = default;
    virtual void VisTal(const std::string& navn, std::int32_t vaerdi) = 0;
    virtual void VisTekst(const std::string& navn, const std::string& tekst) = 0;
    virtual void VisDato(const std::string& navn, TDateTime dato) = 0;
    virtual void SaetAktiv(IndstilKontrol kontrol, bool aktiv) = 0;
    virtual void VisSider(bool brugere, bool log, IndstilSideId aktiv) = 0;
    // The users list; valgt -1: none selected.
    virtual void VisBrugere(const std::vector<std::string>& navne, int valgt) = 0;
    virtual void VisRettigheder(const std::array<bool, kAntalRettigheder>& valgt) = 0;
    virtual void VisProgLog(const std::vector<ProgLogRaekke>& raekker) = 0;
    virtual void SaetTimeglas(bool til) = 0;
    virtual void Luk() = 0;
};

struct IndstillingerPorte {
    SettingsStore& store;
    DurableFiles& files;
    const StartDefaults& defaults;
    Dialogs& dialogs;
    Autostart& autostart;
    TProgLog& progLog;
    const PasswordHasher& hasher;
    Sound& sound;
    // The input box of the users page.
    BrugerIndtastning indtast;
};

class IndstillingerModel {
public:
    IndstillingerModel(IndstillingerPorte porte, IndstillingerVisning& visning);

    // The creation steps: users of the first version moved to hashed passwords (the user told once), every
    // value loaded, the colours applied, this run's run-log record opened.
    // A text for the status line when the run log cannot be written.
    std::optional<std::string> Opret(TDateTime nu);

    // Renders the whole state through the view, as the edits and openings so far left it: a dialog whose
    // controls are made late calls it once they exist.
    void VisAlt();

    // Whether the dialog may open for this opener (after its access check); the pages are then shown.
    // The users page (its identification values and the users) takes edits and is stored by "&OK" only
    // while the dialog is open on it, that is after the check of "&Brugere...".
    bool Aabn(IndstilAabner aabner, Adgang& adgang);

    // --- edits forwarded by the window; a value out of range is refused with a message, the old value kept
    void SaetTal(const std::string& navn, std::int32_t vaerdi);
    void SaetDato(const std::string& navn, TDateTime dato);
    void SaetBudget(const std::string& navn, const std::string& kroner);
    void VaelgLydfil(const std::string& fil);
    void AfspilLyd();
    void VaelgBackupfil(const std::string& fil);
    void VaelgDatamappe(const std::string& mappe);

    // --- users
    void VaelgBruger(int index);
    void SaetRettighed(std::size_t item, bool valgt);
    void NyBruger();
    void RedigerBruger();
    void SletBruger();

    // --- backup and run log
    void SikkerhedskopiNu();
    void GendanNu();
    void VisAlleLog();
    void NulstilLog();
    // The run-log review at start: fills the list; true when the improper-termination question is due.
    bool ProgLogVisVedStart();

    // --- the dialog's buttons: OK checks, stores and applies; Annuller (Esc, close box) discards.
    void OK();
    void Annuller();

    // The stored users (the list the access check searches); the same object for the whole run.
    const TBrugere& Brugere() const { return gemteBrugere_; }
    TDateTime StartDato() const { return startDato_; }
    TDateTime SlutDato() const { return slutDato_; }
    std::int32_t Tal(const std::string& navn) const;
    const std::string& Tekst(const std::string& navn) const;
    // The sound file as it is played: a bare name is one of the program's files.
    std::string LydfilSti() const;

    // Notices to whoever listens (the program, which hands them on to the windows). OK has stored the
    // settings: the windows apply theirs (receiver-lifted delay, stay on top, colours, title bar, the period
    // totals).
    Udsender<> Anvend;
    // The status window's colours, at creation.
    Udsender<> AnvendFarver;
    // The sound file (its path, as LydfilSti), for the status window's player, at once when chosen or loaded.
    Udsender<const std::string&> LydfilValgt;

private:
    void Indlaes();
    void Vis();
    void VisBrugerListe();
    void VisIdentifikation();
    void VisLog(bool visAlle);
    void VisSider(bool brugere, bool log, IndstilSideId aktiv);
    void VisProgLog(std::vector<ProgLogRaekke> raekker);
    void Besked(const std::string& tekst, const std::string& titel, DlgIcon ikon = DlgIcon::Information);
    void Gem();
    bool PaaBrugerSiden(const std::string& navn) const;
    void Lukket();

    IndstillingerPorte p_;
    IndstillingerVisning& v_;
    std::map<std::string, std::int32_t> tal_;
    std::map<std::string, std::string> tekst_;
    TDateTime startDato_ = 0;
    TDateTime slutDato_ = 0;
    TBrugere brugere_;
    TBrugere gemteBrugere_;
    int valgt_ = -1;
    struct Sider {
        bool brugere, log;
        IndstilSideId aktiv;
    };
    std::optional<Sider> sider_;                           // as the last opening showed them
    std::optional<std::vector<ProgLogRaekke>> logRaekker_; // the run log as last listed
    bool logListeTom_ = true;
    bool brugerSideAaben_ = false; // opened through the users' access check, until OK or Annuller
};

} // namespace km
