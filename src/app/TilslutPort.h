#pragma once

// What the status window asks of the connections window (its list of entries, the programs of the
// selected connection, dialing and hanging up). The connections window implements it; until it exists
// the status window holds none and its menu items that need it are disabled.

#include <array>
#include <string>
#include <vector>

#include "app/StatusWindowModel.h"
#include "metering/DialupNetwork.h"

namespace km {

class TilslutPort {
public:
    virtual ~TilslutPort() = default;

    // The captions of the list's items; item 0 is "Opret ny forbindelse".
    virtual std::vector<std::string> ListeTekster() const = 0;
    // The selected item, -1 when none is.
    virtual int ValgtIndeks() const = 0;
    // Selects and focuses an item of the list.
    virtual void VaelgEmne(int index) = 0;
    // Programs 1..6 of the selected connection.
    virtual std::array<ProgramPunkt, 6> Programmer() const = 0;
    virtual void KoerProgram(int n) = 0;

    virtual void KaldOp() = 0; // dial the selected entry
    virtual void Afbryd() = 0; // hang up, and the call is recorded
    // The program closes while a call runs on: its backup gets the seconds of this moment.
    virtual void SikkerhedskopierOpkald() = 0;
    // The connection the program dialed itself; 0 when none.
    virtual RasHandle RasConn() const = 0;
    virtual void SetRasConn(RasHandle conn) = 0;

    virtual void Vis() = 0; // show (not modally) and activate
    virtual void Praesentation() = 0;
};

} // namespace km
