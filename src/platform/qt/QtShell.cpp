#include "platform/qt/QtShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace km::platform {

namespace {

// "C:" style drive letters are not schemes; "http:", "mailto:", "file:" are.
bool HasScheme(const QString& target) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

} // namespace

bool QtShell::OpenDocument(const std::string& target) {
    const QString t = QString::fromStdString(target);
    if (t.isEmpty()) {
        return false;
    }
    QUrl url;
    if (HasScheme(t)) {
        url = QUrl(t, QUrl::StrictMode);
        if (!url.isValid()) {
            return false;
        }
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
            return false;
        }
    } else {
        const QFileInfo info(t);
        if (!info.exists()) {
            return false;
        }
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    return QDesktopServices::openUrl(url);
}

bool QtShell::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& startFolder) {
    if (program.empty()) {
        return false;
    }
    QStringList args;
    args.reserve(static_cast<qsizetype>(arguments.size()));
    for (const std::string& a : arguments) {
        args << QString::fromStdString(a);
    }
    const QString folder = QString::fromStdString(startFolder);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        return false;
    }
    return QProcess::startDetached(QString::fromStdString(program), args, folder);
}

} // namespace km::platform
