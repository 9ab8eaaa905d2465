/*
 * Asks for a password within a time limit. The constructor lays out the controls in dialog units,
 * makes room for a longer message and starts the countdown; OK accepts, while Annuller, closing
 * the window and the timer all reject. AskCode runs one such dialog and turns the result into a
 * code or nothing.
 */
#include "gui/TfrmID.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "gui/Dialogenheder.h"
#include "gui/KmBilleder.h"

namespace km::gui {

TfrmID::TfrmID(int sekTilID, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmID"));
    setWindowTitle(tr("Identifikation"));
    const Dialogenheder du(*this);

    imgBruger_ = new QLabel(this);
    imgBruger_->setObjectName(QStringLiteral("imgBruger"));
    imgBruger_->setGeometry(du.X(16), du.Y(12), 16, 16);
    imgBruger_->setPixmap(SmaaBillede(10)); // the user picture of the status window

    lblBesked_ = new QLabel(this);
    lblBesked_->setObjectName(QStringLiteral("lblBesked"));
    lblBesked_->setGeometry(du.R(40, 8, 241, 49));
    lblBesked_->setWordWrap(true);
    lblBesked_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The number is the whole time allowed, written once; it does not count down.
    lblBesked_->setText(
        tr("Adgangskoden identificerer dig overfor Kaldometer. Dialogboksen lukker efter %1 sekunder.")
            .arg(sekTilID));

    auto* lblKode = new QLabel(tr("Skriv din adgangskode:"), this);
    lblKode->setObjectName(QStringLiteral("lblKode"));
    // Its own row above the field: sized to its text, its descenders would reach under the field.
    lblKode->setGeometry(du.R(16, 56, 265, 16));
    lblKode->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtKode_ = new QLineEdit(this);
    txtKode_->setObjectName(QStringLiteral("txtKode"));
    txtKode_->setGeometry(du.R(16, 72, 265, 21));
    txtKode_->setEchoMode(QLineEdit::Password);
    txtKode_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    lblKode->setBuddy(txtKode_);

    cmdOK_ = new QPushButton(tr("&OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(du.R(120, 104, 75, 25));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    // Esc and the close box reject the dialog as this button does.
    cmdAnnuller_ = new QPushButton(tr("Annuller"), this);
    cmdAnnuller_->setObjectName(QStringLiteral("cmdAnnuller"));
    cmdAnnuller_->setGeometry(du.R(208, 104, 75, 25));
    // An auto-default button becomes the default one when it gets the focus, and Enter would then
    // cancel.
    cmdAnnuller_->setAutoDefault(false);
    connect(cmdAnnuller_, &QPushButton::clicked, this, &QDialog::reject);

    // Where the message needs more lines than designed, the controls below it move down.
    const int foer = lblBesked_->height();
    VoksTilTekst(*this);
    const int ekstra = lblBesked_->height() - foer;
    for (QWidget* w : {static_cast<QWidget*>(lblKode), static_cast<QWidget*>(txtKode_),
                       static_cast<QWidget*>(cmdOK_), static_cast<QWidget*>(cmdAnnuller_)}) {
        w->move(w->x(), w->y() + ekstra);
    }
    // The width follows the right edge of Annuller, so that a button widened by a longer text
    // still has its margin. It has to come after the controls have been fitted and moved.
    setFixedSize(std::max(du.X(294), cmdAnnuller_->geometry().right() + du.X(11)), du.Y(139) + ekstra);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setSingleShot(true);
    Timer1_->setInterval(sekTilID * 1000);
    connect(Timer1_, &QTimer::timeout, this, &QDialog::reject);
    // The time runs from construction, not from when the dialog is shown, so exec should follow at
    // once.
    Timer1_->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Uses the dialog's own rect, so the size must be fixed before this.
        move(screen->availableGeometry().center() - rect().center());
    }
    txtKode_->setFocus();
}

std::string TfrmID::Kode() const {
    return txtKode_->text().toStdString();
}

std::optional<std::string> IdentifikationsDialog::AskCode(int sekunder) {
    // A new dialog each time starts with an empty field and a full countdown.
    TfrmID dialog(sekunder, parent_);
    // A cancelled or timed-out dialog gives nothing, which is not the same as OK on an empty
    // field: that gives an empty string.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Kode();
}

} // namespace km::gui
