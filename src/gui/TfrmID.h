#pragma once

// The identification dialog: the password alone identifies a user. It closes by itself as cancelled
// after the given number of seconds; typing does not restart the countdown.

#include <optional>
#include <string>

#include <QDialog>

#include "app/IdentificationPrompt.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace km::gui {

class TfrmID : public QDialog {
    Q_OBJECT
public:
    explicit TfrmID(int sekTilID, QWidget* parent = nullptr);

    // The text typed into txtKode.
    std::string Kode() const;

private:
    QLabel* imgBruger_;
    QLabel* lblBesked_;
    QLineEdit* txtKode_;
    QPushButton* cmdOK_;
    QPushButton* cmdAnnuller_;
    QTimer* Timer1_;
};

// The prompt port with the dialog above: a new dialog for each identification, released after it.
class IdentifikationsDialog : public IdentificationPrompt {
public:
    explicit IdentifikationsDialog(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<std::string> AskCode(int sekunder) override;

private:
    QWidget* parent_;
};

} // namespace km::gui
