#pragma once

// The import dialog of the first version's log files: created for each use, modal. The steps are in
// KonverteringModel.

#include <functional>
#include <memory>
#include <string>

#include <QDialog>

#include "app/KonverteringModel.h"
#include "platform/qt/QtDialogs.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace km::gui {

class TfrmKonvertering : public QDialog, public KonverteringVisning {
    Q_OBJECT
public:
    // hjaelp opens the help for this dialog.
    TfrmKonvertering(DurableFiles& files, Dialogs& dialogs, bool buLog, const std::string& destination,
                     std::function<void()> hjaelp, QWidget* parent = nullptr);
    ~TfrmKonvertering() override;

    KonverteringModel& Model() { return *model_; }

private:
    void VisMapper(const std::string& gamle, const std::string& destination) override;
    void VisBesked(const std::string& tekst) override;
    void SaetFremskridt(int position, int maks) override;
    void SaetIntroAktiv(bool aktiv) override;
    void SaetKnapper(bool importerSynlig, const std::string& importerTekst, bool annullerSynlig) override;
    void Mellem() override;
    void Luk() override;

    QLabel* lblIntro_ = nullptr;
    QLabel* lblGamle_ = nullptr;
    QLabel* lblDestination_ = nullptr;
    QLabel* lblBesked_ = nullptr;
    QProgressBar* pbFremskridt_ = nullptr;
    QPushButton* cmdImporter_ = nullptr;
    QPushButton* cmdAnnuller_ = nullptr;
    // Boxes of this window, over it while it is shown.
    platform::OwnedDialogs dialogs_;
    std::unique_ptr<KonverteringModel> model_;
};

// Opens the dialog modally and releases it when it closes.
void ImporterLogfilerDialog(DurableFiles& files, Dialogs& dialogs, bool buLog, const std::string& destination,
                            const std::function<void()>& hjaelp, const std::function<void()>& genberegn,
                            QWidget* parent);

} // namespace km::gui
