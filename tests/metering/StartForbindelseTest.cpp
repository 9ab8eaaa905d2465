/*
 * Runs a table of stored names and phonebooks through StartForbindelse, with a fresh registry for
 * each row so that a name written for one row cannot reach the next.
 */
#include <gtest/gtest.h>

#include "metering/Maaler.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "support/Fakes.h"

namespace km {
namespace {

TEST(StartForbindelse, TheLastRunsConnectionElseThePhonebooksFirst) {
    struct Case {
        const char* gemt; // nullptr: nothing stored
        std::vector<std::string> telefonbog;
        std::string valgt;
    };
    const Case cases[] = {
        {nullptr, {"Net A", "Net B"}, "Net A"},
        {"Net B", {"Net A", "Net B"}, "Net B"},
        {"Gammel", {"Net A"}, "Gammel"}, // a stored name is kept even when the phonebook lacks it
        {"", {"Net A"}, "Net A"},
        {nullptr, {}, ""},
    };
    for (const Case& c : cases) {
        test::FakeClock clock;
        MemoryRegistry registry;
        SettingsStore store{registry, clock};
        // A null gemt leaves the key unwritten, while "" writes an empty value. Both must give the
        // phonebook's first name.
        if (c.gemt != nullptr) {
            store.WriteString("Start", "Forbindelse", c.gemt);
        }
        EXPECT_EQ(StartForbindelse(store, c.telefonbog), c.valgt) << (c.gemt ? c.gemt : "(none)");
    }
}

} // namespace
} // namespace km
