/*
 * Checks QtShell against real programs, files and windows. Started programs run detached, so a
 * test that needs their output waits for a file with ReadWhenThere. Documents and addresses would
 * go to the desktop; UrlCatcher registers itself for the file and https schemes and collects them
 * instead. Help pages open in a text browser of the application, which the test finds by object
 * name among the top-level windows. UrlCatcher is a QObject defined in a source file, so the moc
 * output has to be included at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "TestConfig.h"
#include "platform/qt/QtShell.h"

namespace km::platform {
namespace {

// Catches what the shell hands to the desktop instead of launching a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The handlers are set for the whole process, and Qt calls "open" by its name, so the slot
    // must keep that name and signature.
    UrlCatcher() {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    // Gives both schemes back, so that tests running later do not reach this object.
    ~UrlCatcher() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

QString ReadWhenThere(const QString& path) {
    QFile f(path);
    // The detached child writes the file on its own time.
    if (!QTest::qWaitFor([&] { return f.exists() && f.size() > 0; }, 5000)) {
        // After five seconds without content the result is empty, and the caller's comparison
        // fails instead of hanging.
        return {};
    }
    QTest::qWait(50);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

TEST(QtShell, StartProgramReportsWhetherItStarted) {
    QtShell shell;
    EXPECT_TRUE(shell.StartProgram("/bin/true", {}, ""));
    EXPECT_FALSE(shell.StartProgram("/no/such/program-kaldometer", {}, ""));
    EXPECT_FALSE(shell.StartProgram("", {}, ""));
    // The program exists, but a working folder that does not makes the start fail too.
    EXPECT_FALSE(shell.StartProgram("/bin/true", {}, "/no/such/folder-kaldometer"));
}

TEST(QtShell, ArgumentsReachTheProgramUnsplitInItsFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The script writes out.tmp and renames it as its last step, so out.txt is complete as soon as
    // it exists.
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    QtShell shell;
    // The program itself is a shell here; what matters is that each argument arrives as one, untouched.
    ASSERT_TRUE(shell.StartProgram("/bin/sh",
                                   {"-c", "{ pwd; printf '%s\\n' \"$@\"; } > out.tmp && mv out.tmp out.txt",
                                    "sh", "a b", "c;d", "$HOME", "*"},
                                   dir.path().toStdString()));
    const QString got = ReadWhenThere(out);
    // canonicalPath resolves symbolic links in the temporary path, since pwd may print the
    // resolved folder. "sh" fills $0 and is therefore not printed; "$HOME" and "*" come back
    // unexpanded.
    EXPECT_EQ(got, QDir(dir.path()).canonicalPath() + QStringLiteral("\na b\nc;d\n$HOME\n*\n"));
}

TEST(QtShell, OpenDocumentHandsOverLocalFilesAndAddresses) {
    UrlCatcher catcher;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The blanks in the name check that the path becomes a proper file URL.
    const QString page = dir.filePath(QStringLiteral("side med mellemrum.htm"));
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QtShell shell;
    EXPECT_TRUE(shell.OpenDocument(page.toStdString()));
    EXPECT_TRUE(shell.OpenDocument("https://example.invalid/hjaelp?a=1"));
    EXPECT_FALSE(shell.OpenDocument(dir.filePath(QStringLiteral("mangler.htm")).toStdString()));
    // A file address is checked for existence just as a plain path is.
    EXPECT_FALSE(shell.OpenDocument("file://" + dir.filePath(QStringLiteral("mangler.htm")).toStdString()));
    EXPECT_FALSE(shell.OpenDocument(""));

    // Exactly two URLs also means that the refused calls handed nothing over. It is an ASSERT
    // because the list is indexed next.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(page));
    EXPECT_EQ(catcher.urls[1].toString(), QStringLiteral("https://example.invalid/hjaelp?a=1"));
}

TEST(QtShell, TheProgramsOwnPagesShowInItsOwnWindowAndFollowTheirLinks) {
    UrlCatcher catcher; // nothing may go to the desktop
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name, const QByteArray& html) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    };
    write(QStringLiteral("index.html"),
          "<html><head><meta charset=\"utf-8\"><title>Hjælp</title></head>"
          "<body><p>Statusvinduet</p><a href=\"side.html\">videre</a></body></html>");
    write(QStringLiteral("side.html"),
          "<html><head><title>Side</title></head><body>Anden side</body></html>");
    QtShell shell;
    EXPECT_FALSE(shell.ShowHelp(dir.filePath(QStringLiteral("mangler.html")).toStdString()));
    EXPECT_FALSE(shell.ShowHelp(dir.path().toStdString())) << "a folder is not a page";
    EXPECT_FALSE(shell.ShowHelp(""));

    ASSERT_TRUE(shell.ShowHelp(dir.filePath(QStringLiteral("index.html")).toStdString()));
    QTextBrowser* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("frmHjaelp")) {
            // The cast gives null if the window is of another class, which the ASSERT below
            // catches.
            window = qobject_cast<QTextBrowser*>(w);
        }
    }
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Hjælp"));
    EXPECT_TRUE(window->toPlainText().contains(QStringLiteral("Statusvinduet")));
    // The relative address resolves against the folder of the page being shown, and the window
    // title follows the new page.
    window->setSource(QUrl(QStringLiteral("side.html"))); // as a click on the link resolves it
    EXPECT_TRUE(window->toPlainText().contains(QStringLiteral("Anden side")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Side"));

    // The next page uses the same window.
    window->hide();
    // window still points to the first window, so this proves that it is shown again, and with
    // index.html in place of side.html.
    ASSERT_TRUE(shell.ShowHelp(dir.filePath(QStringLiteral("index.html")).toStdString()));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Hjælp"));

    // A topic: the page at its anchor; a topic of a missing page shows nothing.
    ASSERT_TRUE(shell.ShowHelp(dir.filePath(QStringLiteral("index.html")).toStdString() + "#import"));
    // The part after '#' goes into the fragment and not into the file name. The page written above
    // has no such anchor, and ShowHelp still succeeds.
    EXPECT_EQ(window->source().fileName(), QStringLiteral("index.html"));
    EXPECT_EQ(window->source().fragment(), QStringLiteral("import"));
    EXPECT_FALSE(shell.ShowHelp(dir.filePath(QStringLiteral("mangler.html")).toStdString() + "#import"));
    EXPECT_TRUE(catcher.urls.isEmpty());
}

// The installed help pages have the import's topic.
TEST(QtShell, TheHelpPagesHaveTheImportsTopic) {
    // Reads the real help page from the data folder. ShowHelp does not report a missing anchor, so
    // a lost id would go unnoticed without this check.
    QFile f(QStringLiteral(KALDOMETER_DATA_DIR "/help/index.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"import\""))) << "the import dialog's help topic";
    EXPECT_TRUE(html.contains(QStringLiteral("Import af gamle logfiler")));
}

} // namespace
} // namespace km::platform

#include "QtShellTest.moc"
