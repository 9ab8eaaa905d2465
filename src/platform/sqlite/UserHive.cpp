/*
 * Opens the settings hive in a folder and gathers the outcome in one UserHive: a registry, or an
 * error text, or the busy flag. The folder is created first, then the hive is opened for writing,
 * and a read-only open is tried only after that. The waiting variant repeats the whole sequence
 * until the hive is no longer busy or the user quits.
 */
#include "platform/sqlite/UserHive.h"

#include "common/Tekst.h"

#include <filesystem>
#include <system_error>
#include <thread>

#include "common/Dialogs.h"

#include "common/Programnavn.h"
#include "platform/Paths.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/sqlite/SqliteRegistry.h"

namespace km::platform {

UserHive OpenUserHive() {
    return OpenHiveIn(ConfigFolder());
}

UserHive OpenHiveIn(const std::string& folder) {
    UserHive hive;
    // Settings, password hashes and the calls in progress: nobody else's to list.
    if (PosixDurableFiles().CreateFolders(folder)) {
        // CreateFolders gives an error code, so this branch is the failure; the hive returned here
        // has no file name yet.
        hive.error =
            Udfyld(Tr("UserHive", "Mappen til indstillingerne, '%1', kan ikke oprettes. Kontrollér, at du "
                                  "har skriveadgang til den overliggende mappe."),
                   {folder});
        return hive;
    }
    hive.file = (std::filesystem::path(folder) / "kaldometer.hive").string();
    auto opened = SqliteRegistry::Open(hive.file);
    hive.error = std::move(opened.error);
    hive.notice = std::move(opened.notice);
    hive.registry = std::move(opened.registry);
    hive.busy = opened.busy;
    // Busy stays out of the read-only attempt, so that it reaches OpenHiveWaiting, which tries
    // again on it.
    if (!hive.registry && !hive.busy) {
        // A folder or file that cannot be written (read-only, its journal files cannot be made): the
        // settings are still the user's, read as they are, instead of the defaults of an empty run.
        if (std::unique_ptr<SqliteRegistry> laest = SqliteRegistry::OpenReadOnly(hive.file)) {
            hive.registry = std::move(laest);
            hive.skrivebeskyttet = true;
            // The failed open for writing left its text here, and error is meant to say why
            // registry is empty.
            hive.error.clear();
            hive.notice =
                Udfyld(Tr("UserHive", "Indstillingsfilen '%1' kan ikke skrives, fordi mappen eller filen er "
                                      "skrivebeskyttet. Kaldometer bruger de gemte indstillinger, men kan "
                                      "ikke gemme ændringer, før den kan skrives igen."),
                       {hive.file});
        }
    }
    return hive;
}

UserHive OpenHiveWaiting(const std::string& folder, Dialogs& dialogs, std::chrono::milliseconds patience) {
    for (;;) {
        // Set anew in each round, so choosing Retry gives the full patience again: with 5 s and
        // pauses of 100 ms, at most 50 new tries before the next question.
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        UserHive hive = OpenHiveIn(folder);
        while (hive.busy && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            hive = OpenHiveIn(folder);
        }
        // Other failures also leave here at once, with an empty registry and an error; only busy
        // is worth waiting for.
        if (!hive.busy) {
            return hive;
        }
        const DlgAnswer answer =
            dialogs.Message(Tr("UserHive", "Indstillingerne bruges af et andet program"), kProgramnavn,
                            DlgButtons::RetryQuit, DlgIcon::Warning, DlgAnswer::Retry);
        if (answer != DlgAnswer::Retry) {
            // busy is still true in this result, so quit is what tells the user's choice from a
            // plain busy hive.
            hive.quit = true;
            return hive;
        }
    }
}

} // namespace km::platform
