#pragma once

// The meter's view in the running program: the status window's labels, tray tip, title and wave player,
// and the four timers of a call (two of them the status window's), registered with the program for as
// long as this lives. The meter itself is the program's (app/Koersel).

#include <memory>
#include <string>

#include <QObject>

#include "common/Udsender.h"

class QTimer;

namespace km {

class Dialogs;
class Koersel;

namespace gui {

class TfrmKM;

// A warning of the meter (the budget, the data allowance): in the status row, and as a message from the
// notification area, or a box (queued, after the tick) where no notification area answers. True when the
// notification area showed it.
bool VisAdvarsel(TfrmKM& frm, Dialogs& dialogs, const std::string& titel, const std::string& tekst);

class MaalerKobling : public QObject {
    Q_OBJECT
public:
    MaalerKobling(TfrmKM& frm, Dialogs& dialogs, Koersel& koersel);
    ~MaalerKobling() override;

    QTimer* timOnline() const { return timOnline_; }
    QTimer* timLyd() const { return timLyd_; }

private:
    class Visning;
    class Timere;
    class Lyd;

    QTimer* timOnline_ = nullptr;
    QTimer* timLyd_ = nullptr;
    std::unique_ptr<Visning> visning_;
    std::unique_ptr<Timere> timere_;
    std::unique_ptr<Lyd> lyd_;
    Abonnement tilknyttet_;
};

} // namespace gui
} // namespace km
