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

// Runs two jobs on data files: one adds old month logs from one folder to the data files of
// another, the other corrects price texts within one folder. Both check their options through
// FolderOptions, work through PosixDurableFiles and print a closing text made from the result, or
// the failure's message on stderr. Only the repair can take its folder from the settings, so only
// it opens them and follows their language.
std::string ImportUsage() {
    return Tr("Kommandolinje",
              "kaldometer-cli import-log --from DIR --to DIR\n"
              "    føjer den første versions månedslogfiler i --from-mappen til datafilerne i --to-mappen");
}
std::string RepairUsage() {
    return Tr("Kommandolinje",
              "kaldometer-cli repair [--folder DIR]\n"
              "    retter pristeksterne \"Kr. 01,25\" i ældre datafiler (standard: opkaldsmappen)");
}

// "--name value" pairs, each of the allowed names at most once, none empty.
std::optional<Options> FolderOptions(const Args& args, std::initializer_list<OptionSpec> allowed) {
    auto o = ParseOptions(args, allowed);
    for (const OptionSpec& a : allowed) {
        // An option given with an empty value makes the whole command line bad usage, so a caller
        // that finds an option present has a folder name to use. The test of o comes first because
        // ParseOptions may have returned nothing.
        if (o && o->Has(a.name) && o->Get(a.name)->empty()) {
            return std::nullopt;
        }
    }
    return o;
}

int RunImportLog(const Args& args) {
    const auto o = FolderOptions(args, {{"--from"}, {"--to"}});
    // FolderOptions accepts a command line without one of its names, so that both folders are
    // there must be checked here.
    if (!o || !o->Has("--from") || !o->Has("--to")) {
        return UsageFailure(ImportUsage());
    }
    platform::PosixDurableFiles files;
    // BULog is taken from a StartDefaults made without any store, since this command opens no
    // settings.
    const ImportResultat r =
        ImporterLogfiler(WithFolderSlash(*o->Get("--from")), WithFolderSlash(*o->Get("--to")),
                         StartDefaults().Bool("BULog"), files);
    if (!r.udfald) {
        return Failure(r.udfald.Besked());
    }
    std::printf("%s\n", ImportAfsluttet(r.filer).c_str());
    return kOk;
}

int RunRepair(const Args& args) {
    const auto o = FolderOptions(args, {{"--folder"}});
    if (!o) {
        return UsageFailure(RepairUsage());
    }
    std::string mappe;
    if (o->Has("--folder")) {
        mappe = *o->Get("--folder");
    } else {
        // The data folder of the settings.
        platform::UserHive hive = platform::OpenUserHive();
        if (!hive.registry) {
            return Failure(hive.error);
        }
        const platform::SystemClock clock;
        const SettingsStore store(*hive.registry, clock);
        FoelgSprogvalg(store);
        const StartDefaults defaults(StartContext{platform::ProgramFolder(), platform::DataFolder(), 0, 0});
        // The folder is kept in a string of its own, because the store and the hive end with this
        // block, before the repair starts.
        mappe = defaults.ReadString(store, "Opkaldsmappe");
    }
    platform::PosixDurableFiles files;
    // The slash is added here for both sources of the folder, the option and the settings.
    const RetResultat r = RetDatafiler(WithFolderSlash(mappe), files);
    if (!r.udfald) {
        return Failure(r.udfald.Besked());
    }
    std::printf("%s\n", RetAfsluttet(r).c_str());
    return kOk;
}

const Registration importLog{"import-log", &ImportUsage, &RunImportLog};
const Registration repair{"repair", &RepairUsage, &RunRepair};

} // namespace

} // namespace km::cli
