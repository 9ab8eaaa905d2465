#pragma once

// The meter in the running program: the status window's labels, tray tip, title and wave player as
// the meter's view, the window timers and the tracer's events into the call start. Without a connections
// window (the status window on its own) the meter sees an empty one.

#include <memory>
#include <string>

#include <QObject>

#include "app/StatusOpkald.h"
#include "calllog/Opkaldsdata.h"
#include "metering/Maaler.h"

class QTimer;

namespace km {

class Clock;
class Dialogs;
class DurableFiles;
class SettingsStore;
class StartDefaults;
struct ProgramValues;

namespace gui {

class TfrmKM;

struct MaalerKoblingKontekst {
    TfrmKM& frm;
    ProgramValues& values;
    SettingsStore& store;
    const StartDefaults& defaults;
    Dialogs& dialogs;
    const Clock& clock;
    DialupNetwork& network;
    DurableFiles& files;
    // The connections window as the meter sees it; nullptr until it exists.
    TilslutVisning* tilslut = nullptr;
};

// A warning of the meter (the budget, the data allowance): in the status row, and as a message from the
// notification area, or a box (queued, after the tick) where no notification area answers. True when the
// notification area showed it.
bool VisAdvarsel(TfrmKM& frm, Dialogs& dialogs, const std::string& titel, const std::string& tekst);

class MaalerKobling : public QObject {
    Q_OBJECT
public:
    explicit MaalerKobling(MaalerKoblingKontekst ctx, QObject* parent = nullptr);
    ~MaalerKobling() override;

    Maaler& maaler() { return *maaler_; }
    StatusOpkald& start() { return *start_; }
    QTimer* timOnline() const { return timOnline_; }
    QTimer* timLyd() const { return timLyd_; }

private:
    class Visning;
    class Timere;
    class Lyd;

    TilslutVisning& Tilslut() { return ctx_.tilslut != nullptr ? *ctx_.tilslut : tilslut_; }

    MaalerKoblingKontekst ctx_;
    QTimer* timOnline_ = nullptr;
    QTimer* timLyd_ = nullptr;
    std::unique_ptr<Visning> visning_;
    std::unique_ptr<Timere> timere_;
    std::unique_ptr<Lyd> lyd_;
    IngenTilslutVisning tilslut_;
    std::unique_ptr<Opkaldsdata> data_;
    std::unique_ptr<Maaler> maaler_;
    std::unique_ptr<StatusOpkald> start_;
};

} // namespace gui
} // namespace km
