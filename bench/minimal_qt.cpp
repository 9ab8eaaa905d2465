// The limit of bench/startup.sh: a Qt Widgets program with one label, shown, and nothing else.

#include <optional>

#include <QApplication>
#include <QLabel>

#include "gui/FoersteBillede.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tid: 00:00:00  Beløb: 0,00"));
    std::optional<km::gui::FoersteBillede> mark;
    if (const QString fil = qEnvironmentVariable(km::gui::kFoersteBilledeVariabel); !fil.isEmpty()) {
        mark.emplace(label, fil.toStdString(), [] { QCoreApplication::quit(); });
    }
    label.show();
    return app.exec();
}
