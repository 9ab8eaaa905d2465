// kaldometer-cli months: the month overview's rows, averages and forecast.

#include <cstdio>
#include <optional>
#include <string>

#include "calllog/Datafiler.h"
#include "calllog/Maaneder.h"
#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "platform/Paths.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/qt/SystemClock.h"
#include "platform/sqlite/UserHive.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km::cli {

namespace {

constexpr const char* kUsage = "kaldometer-cli months [--folder DIR] [--today-is YYYY-MM-DD]";

int Run(const Args& args) {
    std::optional<std::string> folder;
    std::optional<TDateTime> idag;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return BadUsage(std::string("Brug: ") + kUsage);
        }
        if (args[i] == "--folder" && !folder) {
            folder = WithFolderSlash(args[i + 1]);
        } else if (args[i] == "--today-is" && !idag) {
            idag = ParseDate(args[i + 1]);
            if (!idag) {
                return BadUsage("Ugyldig dato: " + args[i + 1]);
            }
        } else {
            return BadUsage(std::string("Brug: ") + kUsage);
        }
    }
    const platform::SystemClock ur;
    if (!folder) {
        // The data folder of the settings.
        platform::UserHive hive = platform::OpenUserHive();
        if (!hive.registry) {
            return Failure(hive.error);
        }
        const SettingsStore store(*hive.registry, ur);
        const StartDefaults defaults(StartContext{platform::ProgramFolder(), platform::DataFolder(), 0, 0});
        folder = defaults.ReadString(store, "Opkaldsmappe");
    }
    const Regional r = Regional::Danish();
    platform::PosixDurableFiles files;
    try {
        const MaanedsOversigt m = FyldMaaneder(files, *folder, idag.value_or(ur.Today()), r);
        for (const MaanedsRaekke& row : m.Raekker) {
            std::printf("%s\t%s\t%s\t%s\t%s\n", row.Tekst[0].c_str(), row.Tekst[1].c_str(),
                        row.Tekst[2].c_str(), row.Tekst[3].c_str(), row.Tekst[4].c_str());
        }
        std::printf("snit");
        for (const auto& s : m.Snit) {
            std::printf("\t%s", s.value_or("").c_str());
        }
        std::printf("\nforventet\t%s\n", m.Forventet.c_str());
    } catch (const DatafilFejl& e) {
        return Failure(e.what());
    }
    return kOk;
}

const Registration months{"months", kUsage, &Run};

} // namespace

} // namespace km::cli
