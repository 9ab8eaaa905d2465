// The module with Qt PrintSupport: the print dialog and the printer it chose.

#include <QPrintDialog>
#include <QPrinter>

#include "gui/Udskrivning.h"

extern "C" __attribute__((visibility("default"))) km::gui::UdskriftUdfald
km_udskriv(QWidget* parent, const QString& dokument, const km::gui::TegnSider& tegn) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlg(&printer, parent);
    if (dlg.exec() != QDialog::Accepted) {
        return km::gui::UdskriftUdfald::Annulleret;
    }
    printer.setDocName(dokument);
    return tegn(printer) ? km::gui::UdskriftUdfald::Udskrevet : km::gui::UdskriftUdfald::Fejl;
}
