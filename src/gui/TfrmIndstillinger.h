#pragma once

// The settings dialog: created once at start with its model, shown modally by its openers; its controls are
// made at the first opening, and the model then renders its whole state into them. Every rule is in
// IndstillingerModel; this window renders what the model says and forwards each edit.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "app/IndstillingerModel.h"
#include "common/DurableFiles.h"
#include "common/Udsender.h"
#include "platform/qt/QtDialogs.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace km {

class Adgang;
class Koersel;

namespace gui {

class TfrmKM;
class TfrmTilslut;

class TfrmIndstillinger : public QDialog, public IndstillingerVisning {
    Q_OBJECT
public:
    // The input box of the users page is made here; the other ports come with porte.
    TfrmIndstillinger(SettingsStore& store, DurableFiles& files, const StartDefaults& defaults,
                      Dialogs& dialogs, Autostart& autostart, TProgLog& progLog, const PasswordHasher& hasher,
                      Sound& sound, QWidget* parent = nullptr);
    ~TfrmIndstillinger() override;

    IndstillingerModel& Model() { return *model_; }
    // The access check, made after this dialog (it searches this dialog's users).
    void SaetAdgang(Adgang* adgang) { adgang_ = adgang; }
    // Shows the dialog modally for an opener after its access check. False when it was refused.
    bool VisModalt(IndstilAabner aabner);
    // The controls, made once; VisModalt makes them before it opens.
    void LavKontroller();

    void reject() override;

private:
    // IndstillingerVisning
    void VisTal(const std::string& navn, std::int32_t vaerdi) override;
    void VisTekst(const std::string& navn, const std::string& tekst) override;
    void VisDato(const std::string& navn, TDateTime dato) override;
    void SaetAktiv(IndstilKontrol kontrol, bool aktiv) override;
    void VisSider(bool brugere, bool log, IndstilSideId aktiv) override;
    void VisBrugere(const std::vector<std::string>& navne, int valgt) override;
    void VisRettigheder(const std::array<bool, kAntalRettigheder>& valgt) override;
    void VisProgLog(const std::vector<ProgLogRaekke>& raekker) override;
    void SaetTimeglas(bool til) override;
    void Luk() override;

    // Before its controls are made the dialog shows nothing: LavKontroller has the model render it whole.
    bool Lavet() const { return pageControl_ != nullptr; }
    QWidget* Side(IndstilSideId id, const QString& titel);
    QCheckBox* Boks(QWidget* side, const char* navn, const char* objekt, const QString& tekst);
    QSpinBox* Tal(QWidget* side, const char* navn, const char* objekt, int min, int max, int trin,
                  bool kunKnapper);
    // One radio button of a group: its object name, its text and the stored number it stands for.
    struct Valg {
        const char* objekt;
        QString tekst;
        int kode;
    };
    QButtonGroup* Gruppe(const char* navn, const std::vector<Valg>& knapper, QWidget* side,
                         std::vector<QWidget*>& ud);
    QLabel* Felt(QWidget* side, const char* objekt);
    QPushButton* Knap(QWidget* side, const char* objekt, const QString& tekst);
    QPushButton* Farve(QWidget* side, const char* navn, const char* objekt);
    QLineEdit* Beloeb(QWidget* side, const char* navn, const char* objekt);
    void LavGenerelt();
    void LavVis();
    void LavLyd();
    void LavSikkerhedskopiering();
    void LavBudget();
    void LavBrugere();
    void LavLog();

    // Boxes of this window, over it while it is shown.
    platform::OwnedDialogs dialogs_;
    std::unique_ptr<IndstillingerModel> model_;
    Adgang* adgang_ = nullptr;
    bool viser_ = false; // the model is rendering: the controls' signals are not edits
    QTabWidget* pageControl_ = nullptr;
    std::map<IndstilSideId, QWidget*> sider_;
    std::map<std::string, QCheckBox*> bokse_;
    std::map<std::string, QSpinBox*> tal_;
    std::map<std::string, QButtonGroup*> grupper_;
    std::map<std::string, QPushButton*> farver_;
    std::map<std::string, QLineEdit*> beloeb_;
    std::map<std::string, QLabel*> tekster_;
    std::map<std::string, QDateEdit*> datoer_;
    std::map<IndstilKontrol, std::vector<QWidget*>> kontroller_;
    QListWidget* lwBrugere_ = nullptr;
    QListWidget* clbRettigheder_ = nullptr;
    QTreeWidget* lwProgLog_ = nullptr;
};

// The program's commands that open this dialog: "&Indstillinger...", "&Brugere...", "N&ulstil forbrug" on the
// accounting period, "&Sikkerhedskopi..." on the backup page, each after the settings' access check.
std::vector<Abonnement> TilbydKommandoer(Koersel& koersel, TfrmIndstillinger& indstillinger);

} // namespace gui
} // namespace km
