/*
 * Checks the dialog for editing a network entry, first as a plain object and then through its
 * modal helper. The first test finds the widgets by object name, changes them and reads the result
 * with Fields, without showing the dialog. The second lets a timer act as the user while
 * EditSimEntry blocks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/sim/SimEntryDialog.h"

using namespace km::platform::sim;

namespace {

TEST(SimEntryDialog, EditsTheFieldsAndKeepsThePasswordHidden) {
    SimEntryDialog dlg({"Net", "123", false, "bob", "ignored"}, false);
    auto* name = dlg.findChild<QLineEdit*>("txtNavn");
    auto* number = dlg.findChild<QLineEdit*>("txtNummer");
    auto* isdn = dlg.findChild<QCheckBox*>("chkIsdn");
    auto* password = dlg.findChild<QLineEdit*>("txtAdgangskode");
    auto* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(name && number && isdn && password && ok);
    EXPECT_EQ(name->text(), "Net");
    EXPECT_TRUE(password->text().isEmpty()); // an existing password is never shown
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // A name of only spaces counts as empty. Setting the text is enough to update the OK button,
    // with no further call from here.
    name->setText("  ");
    EXPECT_FALSE(ok->isEnabled());
    name->setText(" Ny net ");
    EXPECT_TRUE(ok->isEnabled());
    number->setText("456");
    isdn->setChecked(true);
    password->setText("hemmelig");
    const SimEntryFields f = dlg.Fields();
    EXPECT_EQ(f.name, "Ny net");
    EXPECT_EQ(f.number, "456");
    EXPECT_TRUE(f.isdn);
    // The user field was not touched, so it comes back as it was given.
    EXPECT_EQ(f.user, "bob");
    EXPECT_EQ(f.password, "hemmelig");
}

TEST(SimEntryDialog, ModalEditorReturnsWhatWasAcceptedOrNothingOnCancel) {
    for (const bool accept : {true, false}) {
        // Queued before the dialog exists, because EditSimEntry does not return until the dialog
        // closes. The timer fires inside the dialog's own event loop, where the dialog is the
        // active modal widget.
        QTimer::singleShot(0, [accept] {
            auto* dlg = qobject_cast<SimEntryDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->findChild<QLineEdit*>("txtNavn")->setText("Fra dialog");
            accept ? dlg->accept() : dlg->reject();
        });
        SimEntryFields f;
        EXPECT_EQ(EditSimEntry(f, true), accept);
        // The name was typed in both rounds, so the empty name after a cancel shows that the
        // caller's fields are left alone.
        EXPECT_EQ(f.name, accept ? "Fra dialog" : "");
    }
}

} // namespace
