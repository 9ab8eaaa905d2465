/*
 * Keeps the program's title as a dynamic property of the application object: setting it without
 * that object does nothing, and reading then, or with an empty title, gives kProgramnavn.
 */
#include "gui/ProgramTitel.h"
#include "common/Programnavn.h"

#include <QCoreApplication>
#include <QVariant>

namespace km::gui {

namespace {
constexpr const char* kEgenskab = "kaldometerProgramtitel";
}

void SaetProgramtitel(const QString& titel) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->setProperty(kEgenskab, titel);
    }
}

QString Programtitel() {
    const QCoreApplication* app = QCoreApplication::instance();
    const QString titel = app != nullptr ? app->property(kEgenskab).toString() : QString();
    return titel.isEmpty() ? QString::fromUtf8(kProgramnavn) : titel;
}

} // namespace km::gui
