#include "platform/qt/QtShell.h"
#include "common/Programnavn.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>

namespace km::platform {

namespace {

// "C:" style drive letters are not schemes; "http:", "mailto:", "file:" are.
bool HasScheme(const QString& target) {
    // The class after the first letter needs at least one character before the colon, so
    // "C:/log.txt" does not match while "mailto:x" does.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

} // namespace

QtShell::QtShell() = default;
QtShell::~QtShell() = default;

bool QtShell::ShowHelp(const std::string& page) {
    // A topic is the page's anchor after "#".
    QString fil = QString::fromStdString(page);
    QString emne;
    if (const qsizetype hash = fil.lastIndexOf(QLatin1Char('#')); hash > 0 && !QFileInfo(fil).isFile()) {
        emne = fil.mid(hash + 1);
        fil.truncate(hash);
    }
    const QFileInfo info(fil);
    if (fil.isEmpty() || !info.isFile()) {
        return false;
    }
    if (!help_) {
        help_ = std::make_unique<QTextBrowser>();
        help_->setObjectName(QStringLiteral("frmHjaelp"));
        help_->setOpenExternalLinks(true);
        help_->resize(640, 520);
        QObject::connect(help_.get(), &QTextBrowser::sourceChanged, help_.get(), [b = help_.get()] {
            const QString titel = b->documentTitle();
            b->setWindowTitle(titel.isEmpty() ? QString::fromUtf8(kProgramnavn) : titel);
        });
    }
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (!emne.isEmpty()) {
        url.setFragment(emne);
    }
    help_->setSource(url);
    help_->show();
    help_->raise();
    help_->activateWindow();
    return true;
}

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
        // A file address gets the same existence check as a plain path; other schemes are left for
        // the desktop to resolve.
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
    // An empty folder passes and lets the program inherit the current directory.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        return false;
    }
    // Arguments stay separate list items, so spaces in them need no quoting. True means the
    // process started, and says nothing of how it ends.
    return QProcess::startDetached(QString::fromStdString(program), args, folder);
}

} // namespace km::platform
