#pragma once

// Closing the program in order: the right to close, the question about the program's own connection,
// the run log's end, the closing flag, the last connection's name, the settings backup; and, as the
// window hides on its way out, its position.

#include <functional>
#include <string>

#include "common/Dialogs.h"
#include "common/DurableFiles.h"
#include "metering/DialupNetwork.h"
#include "metering/ProgramValues.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

class TilslutPort;

class ShutdownSequence {
public:
    ShutdownSequence(ProgramValues& values, SettingsStore& store, DurableFiles& files,
                     const StartDefaults& defaults, Dialogs& dialogs, DialupNetwork& network);

    // HarAdgang(retAfslut). Until access control is wired in, it answers as identification mode
    // "Aldrig" does: yes.
    std::function<bool()> HarAdgangTilAfslut;
    // ProgLogSkriv without the opening flag: this run's run-log record gets its end time.
    std::function<void()> ProgLogAfslut;
    // The connections window, set after it is made (for the connection the program dialed itself).
    TilslutPort* Tilslut = nullptr;

    // The close query. True when the window may close; the closing steps have then run (once: a later
    // call answers true at once). interaktiv false is the system asking the program to close (a signal,
    // the session ending): nothing is asked that needs an answer, the right to close is not checked,
    // and the connection the program dialed itself is hung up and recorded. A call still running after
    // that has its backup written with the seconds of this moment. When closing needs identification and
    // nobody was identified, such a close leaves this run's run-log record open.
    bool CloseQuery(bool interaktiv);
    bool Lukket() const { return lukket_; }

    // The hide event on the way out: "Top" and "Left" under "Start".
    void GemPosition(int top, int left);

private:
    bool LukningKraeverIdentifikation() const;

    ProgramValues& values_;
    SettingsStore& store_;
    DurableFiles& files_;
    const StartDefaults& defaults_;
    Dialogs& dialogs_;
    DialupNetwork& network_;
    bool lukket_ = false;
};

} // namespace km
