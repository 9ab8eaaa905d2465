#pragma once

// The parts of the program whose libraries it needs only now and then (sound, password hashes, the
// desktop's secret store, printing) live in modules of their own, loaded at their first use, so that the
// program starts without those libraries.

namespace km::platform {

// The address of symbol in the module named modul: beside the program (the build tree), else in
// lib/kaldometer/ of the installed tree. The module stays loaded. Nothing, and a warning on stderr, when
// the module or its symbol is missing.
void* ModulSymbol(const char* modul, const char* symbol);

} // namespace km::platform
