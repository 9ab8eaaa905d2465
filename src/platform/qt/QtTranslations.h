#pragma once

#include "common/Tekst.h"

class QTranslator;

namespace km::platform {

// Qt's own texts (standard buttons, shortcut names, file dialogs) in Danish, as the program's are.
// The translator belongs to the application; nullptr when Qt's Danish translation is not installed.
QTranslator* InstallQtDanish();

// The run speaks sprog: core's texts (VaelgSprog), the windows' (kaldometer_en.qm, from translations/
// beside the program in the build tree or in the program's read-only files) and Qt's own (its Danish
// translation; its English is its source). May be called again before the first window, when the
// settings choose another language than the locale. A missing file leaves those texts Danish or English
// as Qt has them, with a warning.
void BrugSprog(Sprog sprog);

} // namespace km::platform
