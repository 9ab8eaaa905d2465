#pragma once

#include <QDialog>

#include "platform/sim/SimModemNetwork.h"

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

namespace km::platform::sim {

// The simulated network's own dialog for a phonebook entry: name, number, ISDN, user name, password.
// The stored password is never shown; an empty password field keeps it.
class SimEntryDialog : public QDialog {
    Q_OBJECT
public:
    SimEntryDialog(const SimEntryFields& fields, bool isNew, QWidget* parent = nullptr);
    SimEntryFields Fields() const;

private:
    void UpdateOk();

    QLineEdit* txtNavn_;
    QLineEdit* txtNummer_;
    QCheckBox* chkIsdn_;
    QLineEdit* txtBrugernavn_;
    QLineEdit* txtAdgangskode_;
    QDialogButtonBox* buttons_;
};

// Shows the dialog modally over the active window; the editor the network factory hands the network.
bool EditSimEntry(SimEntryFields& fields, bool isNew);

} // namespace km::platform::sim
