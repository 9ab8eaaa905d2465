/*
 * Declares the window half of a model and view pair. The window owns the model and also inherits
 * the view interface through which the model can push titles, pages and enabled states back. A
 * user edit travels from a widget's signal to a call on model_, and the result comes back through
 * the overridden methods. Maps keyed by field enums tie a model field to its widget; they are
 * filled while the LavSide functions build the pages, so a field has no widget until its page is
 * built. Widgets are plain pointers owned by their Qt parents, the model and two further objects
 * by unique_ptr.
 */
#pragma once

// The tariff wizard: four pages that bind a scheme and six programs to the selected connection. Every
// rule is in TakstWizardModel; this window renders what the model says and forwards each edit.

#include <array>
#include <functional>
#include <map>
#include <memory>

#include <QDialog>

#include "gui/Dialogenheder.h"
#include "platform/qt/QtDialogs.h"
#include "tariffs/TakstWizard.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QTimeEdit;
class QToolButton;
class QWidget;

namespace km {

class Maaler;

class Dialogs;
class DurableFiles;
class SettingsStore;
struct ProgramValues;

namespace gui {

class TfrmKM;
class TfrmTilslut;

class TfrmTakstWizard : public QDialog, public TakstWizardVisning {
    Q_OBJECT
public:
    TfrmTakstWizard(SettingsStore& store, DurableFiles& files, Dialogs& dialogs, ProgramValues& values,
                    Maaler& maaler, TfrmKM& frmKM, TfrmTilslut& tilslut, const std::string& brugerTakstfil,
                    QWidget* parent = nullptr);
    // Has to be defined where Forbindelse is a complete type: forbindelse_ is a unique_ptr to a
    // class that is only declared here, and deleting it needs the definition.
    ~TfrmTakstWizard() override;

    // The window keeps ownership, so the reference must not outlive it. The pointer is
    // dereferenced unchecked and must be set before the first call.
    TakstWizardModel& Model() { return *model_; }
    // Shows the wizard modally for the current connection.
    void VisModalt();
    // After a load of the standard schemes (the price comparison refills its list).
    std::function<void()> StandardOrdningerIndlaest;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Gets the events of the text and program fields, chkKoer_ and panBund_, which install this
    // window as their filter when built. Returning true keeps an event from the watched widget.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class Forbindelse;

    // TakstWizardVisning
    void SaetTitel(const std::string& tekst) override;
    // The overrides are private, so outside callers reach them only through a TakstWizardVisning
    // reference or pointer.
    void SaetOverskrift(const std::string& tekst) override;
    void VisSide(int side) override;
    void SaetTilbageAktiv(bool aktiv) override;
    void SaetNaeste(const std::string& tekst, bool aktiv) override;
    void SaetGruppe(OrdningsGruppe gruppe) override;
    void SaetStandardListe(const std::vector<std::string>& navne, int valgt) override;
    void SaetBrugerValg(int indeks) override;
    void SaetBeskrivelser(const std::string& standard, const std::string& bruger) override;
    void SaetLayout(const SideLayout& layout) override;
    void VisOrdning(const TTakstOrdning& ordning) override;
    void SaetTekstFelt(TekstFelt felt, const std::string& tekst) override;
    void VisTakstGitter(const TakstGitter& gitter) override;
    // The array size has to match the number of tabs that LavSide4 adds.
    void SaetFaner(const std::array<std::string, 6>& tekster) override;
    void SaetFaneTekst(int slot, const std::string& tekst) override;
    void VaelgFane(int slot) override;
    void VisProgram(const ProgramSlot& slot) override;
    void SaetStifeltAktiv(ProgramFelt felt, bool aktiv) override;
    void SaetSkrivTakstfilSynlig(bool synlig) override;
    void Luk() override;

    // Layout numbers go in and widget coordinates come out. Pass each number through once: a value
    // that is already converted must not be converted again.
    int X(int px) const { return du_.X(px); }
    int Y(int px) const { return du_.Y(px); }
    void LavSide1();
    void LavSide2();
    void LavSide3();
    void LavSide4();
    void LavBund();
    void VoksTilIndhold();
    QLineEdit* Tekstfelt(QWidget* side, TekstFelt felt, const char* objekt, const QString& etiket, int x,
                         int y, int bredde = 60);
    QTimeEdit* Tidsfelt(QWidget* side, TidFelt felt, const char* objekt, const QString& etiket, int x, int y);
    QCheckBox* Flag(QWidget* side, FlagFelt felt, const char* objekt, const QString& tekst, int x, int y);
    QLineEdit* Programfelt(QWidget* side, ProgramFelt felt, const char* objekt, const QString& etiket, int y);
    void VaelgProgramfil();
    void VaelgStartmappe();

    Dialogenheder du_;
    // Boxes of this window, over it while it is shown.
    platform::OwnedDialogs dialogs_;
    // Members are destroyed in reverse order: model_, then lager_, then forbindelse_. Moving a
    // declaration changes that order.
    std::unique_ptr<Forbindelse> forbindelse_;
    std::unique_ptr<TakstLager> lager_;
    std::unique_ptr<TakstWizardModel> model_;

    QWidget* panVenstre_ = nullptr;
    QStackedWidget* sider_ = nullptr;
    QWidget* panOrdning_ = nullptr;
    QWidget* panPriser_ = nullptr;
    // A stack inside the sider_ stack: the third page has three variants, panKvote_, panData_ and
    // panHellig_, of which one shows at a time.
    QStackedWidget* panVilkaar_ = nullptr;
    QWidget* panKvote_ = nullptr;
    QWidget* panData_ = nullptr;
    QWidget* panHellig_ = nullptr;
    QWidget* panProgrammer_ = nullptr;
    QLabel* lblOverskrift_ = nullptr;
    QRadioButton* optStandard_ = nullptr;
    QRadioButton* optBruger_ = nullptr;
    QRadioButton* optGratis_ = nullptr;
    QComboBox* cmbStandard_ = nullptr;
    QComboBox* cmbBruger_ = nullptr;
    QLabel* lblStandardBeskrivelse_ = nullptr;
    QLabel* lblBrugerBeskrivelse_ = nullptr;
    std::map<TekstFelt, QLineEdit*> tekstfelter_;
    // Holds fewer keys than tekstfelter_: OpkaldsTid and OpkaldsTidNedsat have no label here, so a
    // lookup must allow for a missing entry.
    std::map<TekstFelt, QWidget*> tekstEtiketter_;
    std::map<TidFelt, QTimeEdit*> tidsfelter_;
    std::map<TidFelt, QWidget*> tidsEtiketter_;
    // FlagFelt::RoeretLoeftes is not in this map, because a pair of radio buttons sets it.
    std::map<FlagFelt, QCheckBox*> flag_;
    QRadioButton* optRoeretLoeftes_ = nullptr;
    QRadioButton* optFaerdigetableret_ = nullptr;
    QWidget* grpOpkaldsafgift_ = nullptr;
    QWidget* grpNedsat_ = nullptr;
    QWidget* grpRabat_ = nullptr;
    QTableWidget* grdTakster_ = nullptr;
    QSpinBox* updMaaneder_ = nullptr;
    QSpinBox* updDataMaaneder_ = nullptr;
    QDateEdit* dtpStartDato_ = nullptr;
    QDateEdit* dtpSlutDato_ = nullptr;
    QTabBar* tabProgrammer_ = nullptr;
    std::map<ProgramFelt, QLineEdit*> programfelter_;
    QCheckBox* chkKoer_ = nullptr;
    QFrame* panBund_ = nullptr;
    QPushButton* cmdSkrivTakstfil_ = nullptr;
    QLineEdit* txtTakstfilNavn_ = nullptr;
    QPushButton* cmdTilbage_ = nullptr;
    QPushButton* cmdNaeste_ = nullptr;
    QPushButton* cmdAnnuller_ = nullptr;
};

} // namespace gui
} // namespace km
