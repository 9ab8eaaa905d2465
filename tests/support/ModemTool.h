#pragma once

// The simulated network's command-line tool, run to its end in its own process.

#include <chrono>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/FileText.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace km::test {

struct ToolRun {
    int code; // the exit status; -1 when it did not end within 10 s
    QString out;
    QString err;
};

// kaldometer-modem with args, on the network of the program's home folder home.
inline ToolRun RunModemTool(const QString& home, const QStringList& args) {
    const TempDir scratch;
    std::vector<std::string> list;
    for (const QString& a : args) {
        list.push_back(a.toStdString());
    }
    pid_t pid = -1;
    EXPECT_EQ(Spawn({"kaldometer-modem", list, EnvironmentWith({"KALDOMETER_HOME=" + home.toStdString()}),
                     scratch.File("out"), scratch.File("err")},
                    pid),
              0);
    const int code = WaitExit(pid, std::chrono::seconds(10));
    EXPECT_NE(code, -1) << "kaldometer-modem did not end";
    return {code, QString::fromStdString(FileContents(scratch.File("out"))),
            QString::fromStdString(FileContents(scratch.File("err")))};
}

} // namespace km::test
