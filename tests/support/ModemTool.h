#pragma once

// The simulated network's command-line tool, run to its end in its own process.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "TestConfig.h"

namespace km::test {

struct ToolRun {
    int code;
    QString out;
    QString err;
};

// kaldometer-modem with args, on the network of the program's home folder home.
inline ToolRun RunModemTool(const QString& home, const QStringList& args) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("KALDOMETER_HOME", home);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KALDOMETER_BINARY_DIR "/kaldometer-modem"), args);
    EXPECT_TRUE(p.waitForFinished(10000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace km::test
