#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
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
    // An installed tree: <prefix>/bin/program and <prefix>/share/kaldometer.
    if (QCoreApplication::instance() != nullptr) {
        const QDir bin(QCoreApplication::applicationDirPath());
        const QString installed = bin.absoluteFilePath(QStringLiteral("../share/kaldometer"));
        if (QFileInfo::exists(installed + QStringLiteral("/takster.km2")) ||
            QFileInfo::exists(installed + QStringLiteral("/15min.wav"))) {
            return WithSlash(QDir::cleanPath(installed));
        }
    }
    if (QFileInfo::exists(QStringLiteral(KALDOMETER_SOURCE_DATA_DIR))) {
        return WithSlash(QStringLiteral(KALDOMETER_SOURCE_DATA_DIR));
    }
    return WithSlash(QStringLiteral(KALDOMETER_INSTALL_DATA_DIR));
}

} // namespace km::platform
