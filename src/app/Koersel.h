#pragma once

// The running program: what lives from start to end whichever windows are open. main builds it after the
// settings and the network and before any window; the windows get it by reference. It owns the connection
// tracer (which polls from its creation), the meter with its call state and call data, the closing
// sequence, the access check, the run log and the phonebook's change notice. A window registers its view
// and its port here and gets an Abonnement; while none is registered the meter shows nothing there. Calls
// are metered from when the connections window registers (its creation recovers a call cut short first).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Adgang.h"
#include "app/ConnTrace.h"
#include "app/Kommando.h"
#include "app/ProgLog.h"
#include "app/ShutdownSequence.h"
#include "app/StatusHeltalsfejl.h"
#include "app/StatusOpkald.h"
#include "calllog/Opkaldsdata.h"
#include "common/Udsender.h"
#include "metering/Budget.h"
#include "metering/MaaleVisning.h"
#include "metering/Maaler.h"

namespace km {

class Clock;
class Dialogs;
class DurableFiles;
class IdentificationPrompt;
class IndstillingerModel;
class PasswordHasher;
class SettingsStore;
class Sound;
class StartDefaults;
class TilslutPort;
class UiInvoker;
struct ProgramValues;

struct KoerselPorte {
    ProgramValues& values;
    SettingsStore& store;
    const StartDefaults& defaults;
    DialupNetwork& network;
    UiInvoker& ui;
    Dialogs& dialogs;
    const Clock& clock;
    DurableFiles& files;
    const PasswordHasher& hasher;
    TRasConnTraceOptions traceOptions = {};
};

// The status window as the meter sees it: its labels, warnings, sound and the four timers of a call.
struct StatusvinduesVisning {
    StatusVisning& status;
    BudgetVisning& budget;
    DataVisning& data;
    Sound& lyd;
    MaaleTimere& timere;
};

class Koersel {
public:
    // Sets the program's paths (SaetStier), then starts the tracer last.
    explicit Koersel(const KoerselPorte& porte);
    ~Koersel();
    Koersel(const Koersel&) = delete;
    Koersel& operator=(const Koersel&) = delete;

    TRasConnTrace& Tracer() { return *trace_; }
    ShutdownSequence& Lukning() { return lukning_; }
    Maaler& Maaling() { return *maaler_; }
    StatusOpkald& Opkald() { return *opkald_; }
    Opkaldsdata& Data() { return *data_; }
    TProgLog& ProgLog() { return *progLog_; }
    StatusHeltalsfejl& Heltalsfejl() { return heltalsfejl_; }

    // The one access check. Until the users are known (the settings dialog has read them), it answers as
    // identification mode "Aldrig" does: yes.
    bool HarAdgang(int ret);
    // Nothing until the users are known.
    Adgang* AdgangsKontrol() { return adgang_ ? &*adgang_ : nullptr; }
    // The stored users that the check searches and where it asks for a code (both must outlive the
    // Abonnement).
    Abonnement TilknytBrugere(const TBrugere& brugere, IdentificationPrompt& prompt);

    // The status window's views; while none is registered the meter's output goes nowhere.
    Abonnement TilknytStatusvindue(const StatusvinduesVisning& visning);
    // The connections window: what the status window and the closing ask of it, what the meter shows in it.
    Abonnement TilknytTilslut(TilslutPort& port, TilslutVisning& visning);
    // Nothing while the connections window does not exist.
    TilslutPort* Tilslut() const { return tilslut_.Hent(); }

    // A menu command: usable from when handler is offered until its Abonnement ends (a later offer replaces
    // an earlier one); "&Forbindelser" and "Præsentation" while the connections window is registered.
    // Running one that is not usable does nothing.
    Abonnement SaetKommando(Kommando k, std::function<void()> handler);
    bool KommandoAktiv(Kommando k) const;
    void KoerKommando(Kommando k);
    // A command became usable or no longer is.
    Udsender<> KommandoerAendret;

    // The settings dialog's "&OK" has stored its settings: the windows apply theirs, the meter reads its
    // period's totals again.
    void IndstillingerAnvendt();
    Udsender<> IndstillingerAendret;
    // The settings dialog's model: its "&OK", colours and sound file become this program's notices while
    // the Abonnement lasts.
    Abonnement TilknytIndstillinger(IndstillingerModel& model);
    // The settings dialog's colours were chosen; a sound file was chosen (its path).
    Udsender<> FarverAendret;
    Udsender<const std::string&> LydfilValgt;

    // The connections window came or went.
    Udsender<> TilslutAendret;
    // The network's phonebook changed; sent on the UI thread, after the network's notice has returned.
    Udsender<> TelefonbogAendret;

private:
    class Videre;
    struct Vagt;

    // The tracer's events: to the call state while the connections window (and with it the metering of
    // calls) exists; before that the strip only follows them.
    void Tilstand(RasHandle conn, int oldState, int newState);
    // The name of the traced connection conn; nothing when the tracer does not know it.
    std::optional<std::string> Forbindelsesnavn(RasHandle conn) const;
    void ForbindelseVaek();
    // A registration with this program: ending it after the program is gone ends nothing.
    Abonnement MensDenLever(std::function<void()> opsig);

    KoerselPorte p_;
    std::shared_ptr<const bool> liv_ = std::make_shared<const bool>(true);
    std::unique_ptr<TProgLog> progLog_;
    ShutdownSequence lukning_;
    StatusHeltalsfejl heltalsfejl_;
    std::unique_ptr<Videre> videre_;
    Plads<TilslutPort> tilslut_;
    std::unique_ptr<Opkaldsdata> data_;
    std::unique_ptr<Maaler> maaler_;
    std::unique_ptr<StatusOpkald> opkald_;
    std::optional<Adgang> adgang_;
    struct Tilbudt {
        std::function<void()> handler;
        std::uint64_t gang = 0;
    };
    std::array<Tilbudt, kAntalKommandoer> kommandoer_{};
    std::shared_ptr<Vagt> vagt_;
    std::unique_ptr<TRasConnTrace> trace_;
};

} // namespace km
