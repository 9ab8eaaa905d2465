#pragma once

// The call editing dialog: created for each use, its fields are the fields of one call.

#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "calllog/RedOpkald.h"

class QDateEdit;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

namespace km::gui {

class AutoKombi;

class TfrmRedOpkald : public QDialog {
    Q_OBJECT
public:
    TfrmRedOpkald(const std::string& titel, const OpkaldFelter& felter,
                  const std::vector<std::string>& forbindelser, const std::vector<std::string>& brugere,
                  QWidget* parent = nullptr);
    OpkaldFelter Felter() const;

private:
    QDateEdit* dtpDato_ = nullptr;
    QTimeEdit* dtpKl_ = nullptr;
    AutoKombi* cmbForbindelse_ = nullptr;
    QTimeEdit* dtpTid_ = nullptr;
    QSpinBox* updKr_ = nullptr;
    QSpinBox* updOere_ = nullptr;
    AutoKombi* cmbBruger_ = nullptr;
    QLineEdit* txtNote_ = nullptr;
};

// The dialog as the overview's model asks for it; the lists are those of the overview's boxes.
class RedOpkaldVindue : public RedOpkaldDialog {
public:
    RedOpkaldVindue(QWidget* parent, const AutoKombi& forbindelser, const AutoKombi& brugere);
    std::optional<OpkaldFelter> Vis(const std::string& titel, const OpkaldFelter& felter) override;

private:
    QWidget* parent_;
    const AutoKombi& forbindelser_;
    const AutoKombi& brugere_;
};

} // namespace km::gui
