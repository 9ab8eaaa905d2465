#pragma once

#include "common/Tekst.h"

namespace km::platform {

// The language this process's locale variables name.
Sprog MiljoetsSprog();

} // namespace km::platform
