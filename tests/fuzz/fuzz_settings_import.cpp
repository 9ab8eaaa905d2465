// A settings backup of any bytes imported into the settings, exported again and imported once more.
#include <cstdint>

#include "FuzzSupport.h"
#include "settings/IniFile.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"

using namespace km;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzz::WriteScratch("kaldomtr.ini", data, size);
    const test::FakeClock clock;
    // Plain streams: a flush to disk at every file would leave the fuzzer a few runs a second.
    test::PlainDurableFiles files;
    MemoryRegistry registry;
    SettingsStore store(registry, clock);
    // Any bytes may be refused; what they did import must survive the round trip below.
    (void)ImporterIndstillinger(store, files, file);

    const std::string exported = (fuzz::Scratch() / "export.ini").string();
    if (EksporterIndstillinger(store, files, exported)) {
        MemoryRegistry again;
        SettingsStore copy(again, clock);
        fuzz::Require(static_cast<bool>(ImporterIndstillinger(copy, files, exported)),
                      "an exported file does not import");
        const std::string second = (fuzz::Scratch() / "export2.ini").string();
        fuzz::Require(static_cast<bool>(EksporterIndstillinger(copy, files, second)),
                      "a re-import does not export");
        const auto a = IniFile::Load(files, exported);
        const auto b = IniFile::Load(files, second);
        fuzz::Require(a && b && a->Serialize() == b->Serialize(), "export, import and export again differ");
    }
    return 0;
}
