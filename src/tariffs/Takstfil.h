#pragma once

#include <string>

#include "common/Dialogs.h"
#include "settings/SettingsStore.h"

namespace km {

// At start-up: offers the standard schemes file when its stamp sorts after the one last loaded and the
// one the user was last asked about. A missing file does nothing. Returns true when the file was loaded.
bool KontrollerTakstfil(SettingsStore& store, const std::string& takstFil, Dialogs& dialogs);

} // namespace km
