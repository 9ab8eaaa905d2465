#pragma once

#include <gtest/gtest.h>

#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "support/Fakes.h"

namespace km::test {

// Settings in memory, on a clock standing at 15 March 2000, 10:30.
struct StoreFixture : ::testing::Test {
    MemoryRegistry registry;
    FakeClock clock{EncodeDateTime(2000, 3, 15, 10, 30, 0)};
    SettingsStore store{registry, clock};
};

} // namespace km::test
