#pragma once

class QTranslator;

namespace km::platform {

// Qt's own texts (standard buttons, shortcut names, file dialogs) in Danish, as the program's are.
// The translator belongs to the application; nullptr when Qt's Danish translation is not installed.
QTranslator* InstallQtDanish();

} // namespace km::platform
