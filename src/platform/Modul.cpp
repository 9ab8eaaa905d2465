/*
 * Resolves a symbol from a shared module at run time, looking in two folders relative to the
 * running executable and taking the first address found. Failures are reported on stderr and end
 * in a null pointer, which callers must check.
 */
#include "platform/Modul.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace km::platform {

void* ModulSymbol(const char* modul, const char* symbol) {
    std::error_code ec;
    const std::filesystem::path mappe = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (const std::filesystem::path& fil : {mappe / modul, mappe / ".." / "lib" / "kaldometer" / modul}) {
        if (!std::filesystem::exists(fil, ec)) {
            continue;
        }
        // Never closed: what the module made lives as long as the program.
        void* handle = ::dlopen(fil.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            std::fprintf(stderr, "kaldometer: %s\n", ::dlerror());
            // A file that exists but does not load is no final answer: the next folder still gets
            // its turn.
            continue;
        }
        if (void* adresse = ::dlsym(handle, symbol)) {
            return adresse;
        }
        std::fprintf(stderr, "kaldometer: %s holds no %s\n", fil.c_str(), symbol);
    }
    std::fprintf(stderr, "kaldometer: the module %s is missing\n", modul);
    return nullptr;
}

} // namespace km::platform
