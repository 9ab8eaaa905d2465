#pragma once

// The price comparison: created at its first use, then kept and shown modally. Every rule is in
// PrissammenligningModel; this window renders what the model says and forwards each edit.

#include <memory>
#include <string>

#include <QDialog>
#include <QElapsedTimer>

#include "metering/Prissammenligning.h"
#include "platform/qt/QtDialogs.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QTreeWidget;

namespace km {

class Clock;
class Dialogs;
class SettingsStore;

namespace gui {

class TfrmPrissammenligning : public QDialog, public PrissammenligningVisning {
    Q_OBJECT
public:
    TfrmPrissammenligning(SettingsStore& store, Dialogs& dialogs, const Clock& clock,
                          const std::string& takstFil, QWidget* parent = nullptr);
    ~TfrmPrissammenligning() override;

    PrissammenligningModel& Model() { return *model_; }
    // Shows the window modally.
    void VisModalt();

protected:
    void reject() override;

private:
    // PrissammenligningVisning
    void VisRaekker(const std::vector<SammenligningsRaekke>& raekker) override;
    void VisRaekke(int indeks, const SammenligningsRaekke& raekke) override;
    void SaetEnkelt(bool enkelt) override;
    void SaetOversigtMulig(bool mulig) override;
    void SaetVarighed(TDateTime varighed) override;
    void SaetAntal(const std::string& antal, const std::string& samletVarighed) override;
    void SaetOptaget(bool optaget) override;
    void SaetStatus(const std::string& tekst) override;
    void SaetFremskridt(int maks, int position) override;
    void Luk() override;

    // Boxes of this window, over it while it is shown.
    platform::OwnedDialogs dialogs_;
    std::unique_ptr<TakstLager> lager_;
    std::unique_ptr<PrissammenligningModel> model_;
    QElapsedTimer pumpeur_;

    QTreeWidget* lwTakster_ = nullptr;
    QGroupBox* grpOpkald_ = nullptr;
    QRadioButton* optEnkelt_ = nullptr;
    QRadioButton* optOversigt_ = nullptr;
    QDateEdit* dtpDag_ = nullptr;
    QTimeEdit* dtpStart_ = nullptr;
    QTimeEdit* dtpVarighed_ = nullptr;
    QSpinBox* spnMegabyte_ = nullptr;
    QPushButton* cmdVaelgOpkald_ = nullptr;
    QLabel* lblAntal_ = nullptr;
    QLabel* lblVarighed_ = nullptr;
    QPushButton* cmdMarkerAlle_ = nullptr;
    QPushButton* cmdBeregn_ = nullptr;
    QPushButton* cmdLuk_ = nullptr;
    QProgressBar* pbBeregn_ = nullptr;
    QLabel* lblStatus_ = nullptr;
};

} // namespace gui
} // namespace km
