#include "platform/sim/SimEntryDialog.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace km::platform::sim {

SimEntryDialog::SimEntryDialog(const SimEntryFields& f, bool isNew, QWidget* parent)
    : QDialog(parent), txtNavn_(new QLineEdit(Q(f.name), this)), txtNummer_(new QLineEdit(Q(f.number), this)),
      chkIsdn_(new QCheckBox(tr("&ISDN"), this)), txtBrugernavn_(new QLineEdit(Q(f.user), this)),
      txtAdgangskode_(new QLineEdit(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setObjectName(QStringLiteral("SimEntryDialog"));
    setWindowTitle(isNew ? tr("Ny forbindelse") : tr("Egenskaber for %1").arg(Q(f.name)));
    txtNavn_->setObjectName(QStringLiteral("txtNavn"));
    txtNavn_->setMaxLength(static_cast<int>(kRasMaxEntryName));
    txtNummer_->setObjectName(QStringLiteral("txtNummer"));
    chkIsdn_->setObjectName(QStringLiteral("chkIsdn"));
    chkIsdn_->setChecked(f.isdn);
    txtBrugernavn_->setObjectName(QStringLiteral("txtBrugernavn"));
    txtAdgangskode_->setObjectName(QStringLiteral("txtAdgangskode"));
    txtAdgangskode_->setEchoMode(QLineEdit::Password);
    if (!isNew) {
        txtAdgangskode_->setPlaceholderText(tr("(uændret)"));
    }

    auto* form = new QFormLayout;
    form->addRow(tr("&Navn:"), txtNavn_);
    form->addRow(tr("&Telefonnummer:"), txtNummer_);
    form->addRow(QString(), chkIsdn_);
    form->addRow(tr("&Brugernavn:"), txtBrugernavn_);
    form->addRow(tr("&Adgangskode:"), txtAdgangskode_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(txtNavn_, &QLineEdit::textChanged, this, &SimEntryDialog::UpdateOk);
    UpdateOk();
}

void SimEntryDialog::UpdateOk() {
    // Tabs and line breaks cannot be stored in a name.
    const QString name = txtNavn_->text();
    const bool ok = !name.trimmed().isEmpty() && !name.contains(u'\t');
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

SimEntryFields SimEntryDialog::Fields() const {
    SimEntryFields f;
    f.name = txtNavn_->text().trimmed().toStdString();
    f.number = txtNummer_->text().trimmed().toStdString();
    f.isdn = chkIsdn_->isChecked();
    f.user = txtBrugernavn_->text().trimmed().toStdString();
    // Unlike the other texts the password is not trimmed, since blanks at its ends may belong to
    // it.
    f.password = txtAdgangskode_->text().toStdString();
    return f;
}

bool EditSimEntry(SimEntryFields& fields, bool isNew) {
    SimEntryDialog dlg(fields, isNew, QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    // Reached only after OK; a cancelled dialog leaves the caller's fields as they were.
    fields = dlg.Fields();
    return true;
}

} // namespace km::platform::sim
