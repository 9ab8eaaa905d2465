#include "platform/sqlite/UserHive.h"

#include <filesystem>
#include <system_error>

#include "platform/Paths.h"
#include "platform/sqlite/SqliteRegistry.h"

namespace km::platform {

UserHive OpenUserHive() {
    return OpenHiveIn(ConfigFolder());
}

UserHive OpenHiveIn(const std::string& folder) {
    UserHive hive;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        hive.error = "Mappen til indstillingerne, '" + folder +
                     "', kan ikke oprettes. Kontrollér, at du har skriveadgang til den overliggende mappe.";
        return hive;
    }
    hive.file = (std::filesystem::path(folder) / "kaldometer.hive").string();
    auto opened = SqliteRegistry::Open(hive.file);
    hive.error = std::move(opened.error);
    hive.notice = std::move(opened.notice);
    hive.registry = std::move(opened.registry);
    return hive;
}

} // namespace km::platform
