// kaldometer-cli import-log | repair: the first version's log files and the price texts of old data files.

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "calllog/Konvertering.h"
#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "platform/Paths.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/SystemClock.h"
#include "platform/sqlite/UserHive.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km::cli {

namespace {

constexpr const char* kImportUsage =
    "kaldometer-cli import-log --from DIR --to DIR\n"
    "    føjer den første versions månedslogfiler i --from-mappen til datafilerne i --to-mappen";
constexpr const char* kRepairUsage =
    "kaldometer-cli repair [--folder DIR]\n"
    "    retter pristeksterne \"Kr. 01,25\" i ældre datafiler (standard: opkaldsmappen)";

// "--name value" pairs, each of the allowed names at most once.
std::optional<std::map<std::string, std::string>> Options(const Args& args,
                                                          std::initializer_list<const char*> allowed) {
    std::map<std::string, std::string> out;
    // Arguments are taken strictly in pairs, so a name in last place has no value and fails the
    // whole parse.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        bool known = false;
        for (const char* a : allowed) {
            known = known || args[i] == a;
        }
        // The order matters: i + 1 is checked before args[i + 1] is read. --from a --from b fails
        // at i = 2, where out already holds --from; an empty value fails as well.
        if (!known || i + 1 >= args.size() || out.count(args[i]) != 0 || args[i + 1].empty()) {
            return std::nullopt;
        }
        out[args[i]] = args[i + 1];
    }
    return out;
}

int RunImportLog(const Args& args) {
    const auto o = Options(args, {"--from", "--to"});
    // Options only refuses what is wrong, not what is absent, so both names are checked here
    // before at() is used, which throws on a missing key.
    if (!o || o->count("--from") == 0 || o->count("--to") == 0) {
        return BadUsage(std::string("Brug: ") + kImportUsage);
    }
    platform::PosixDurableFiles files;
    const ImportResultat r =
        ImporterLogfiler(WithFolderSlash(o->at("--from")), WithFolderSlash(o->at("--to")),
                         StartDefaults().Bool("BULog"), files);
    if (r.fejl) {
        return Failure(*r.fejl);
    }
    std::printf("%s\n", ImportAfsluttet(r.filer).c_str());
    return kOk;
}

int RunRepair(const Args& args) {
    const auto o = Options(args, {"--folder"});
    // No arguments at all give an empty map, not nullopt, and lead to the folder of the settings.
    if (!o) {
        return BadUsage(std::string("Brug: ") + kRepairUsage);
    }
    std::string mappe;
    if (o->count("--folder") != 0) {
        mappe = o->at("--folder");
    } else {
        // The data folder of the settings.
        platform::UserHive hive = platform::OpenUserHive();
        // A failed open ends the command before any data file is touched.
        if (!hive.registry) {
            return Failure(hive.error);
        }
        const platform::SystemClock clock;
        // The store works on the registry that hive owns, so the folder is copied into mappe
        // before both go out of scope.
        const SettingsStore store(*hive.registry, clock);
        const StartDefaults defaults(StartContext{platform::ProgramFolder(), platform::DataFolder(), 0, 0});
        mappe = defaults.ReadString(store, "Opkaldsmappe");
    }
    platform::PosixDurableFiles files;
    // Both sources of the folder meet here, so either one passes through WithFolderSlash.
    const RetResultat r = RetDatafiler(WithFolderSlash(mappe), files);
    if (r.fejl) {
        return Failure(*r.fejl);
    }
    std::printf("%s\n", RetAfsluttet(r).c_str());
    return kOk;
}

const Registration importLog{"import-log", kImportUsage, &RunImportLog};
const Registration repair{"repair", kRepairUsage, &RunRepair};

} // namespace

} // namespace km::cli
