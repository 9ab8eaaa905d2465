#include "platform/Paths.h"

#include <filesystem>
#include <system_error>

#include <QFileInfo>
#include <QStandardPaths>

namespace km::platform {

namespace {

std::string WithSlash(QString path) {
    if (!path.endsWith(u'/')) {
        path += u'/';
    }
    return path.toStdString();
}

QString Home() {
    return qEnvironmentVariable("KALDOMETER_HOME");
}

} // namespace

std::string ConfigFolder() {
    const QString home = Home();
    if (!home.isEmpty()) {
        return WithSlash(home + QStringLiteral("/config"));
    }
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/kaldometer"));
}

std::string DataFolder() {
    const QString home = Home();
    if (!home.isEmpty()) {
        return WithSlash(home + QStringLiteral("/data"));
    }
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/kaldometer"));
}

std::string AutostartFolder() {
    const QString home = Home();
    if (!home.isEmpty()) {
        return WithSlash(home + QStringLiteral("/autostart"));
    }
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/autostart"));
}

std::string ProgramFolder() {
    // An installed tree: <prefix>/bin/program and <prefix>/share/kaldometer, wherever the prefix is.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "kaldometer";
        if (std::filesystem::exists(installed / "takster.km2", ec) ||
            std::filesystem::exists(installed / "15min.wav", ec)) {
            return WithSlash(QString::fromStdString(installed.lexically_normal().string()));
        }
    }
    if (QFileInfo::exists(QStringLiteral(KALDOMETER_SOURCE_DATA_DIR))) {
        return WithSlash(QStringLiteral(KALDOMETER_SOURCE_DATA_DIR));
    }
    return WithSlash(QStringLiteral(KALDOMETER_INSTALL_DATA_DIR));
}

} // namespace km::platform
