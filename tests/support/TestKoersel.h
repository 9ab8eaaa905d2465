#pragma once

#include "app/Koersel.h"
#include "support/FakePasswordHasher.h"

namespace km::test {

// The program object on a test's own ports; its tracer has no thread of its own (the test polls).
class TestKoersel {
public:
    TestKoersel(ProgramValues& values, SettingsStore& store, const StartDefaults& defaults,
                DialupNetwork& network, UiInvoker& ui, Dialogs& dialogs, const Clock& clock,
                DurableFiles& files)
        : koersel_(KoerselPorte{values, store, defaults, network, ui, dialogs, clock, files, hasher_,
                                UdenTraad()}) {}

    Koersel& operator*() { return koersel_; }
    Koersel* operator->() { return &koersel_; }
    FakePasswordHasher& Hasher() { return hasher_; }

private:
    static TRasConnTraceOptions UdenTraad() {
        TRasConnTraceOptions o;
        o.startThread = false;
        return o;
    }

    FakePasswordHasher hasher_;
    Koersel koersel_;
};

} // namespace km::test
