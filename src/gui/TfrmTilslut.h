#pragma once

// The connections window: the phonebook's entries as large icons, the credentials of the chosen one,
// dialing and hanging up, the entries' dialogs, and menus that reach every other window. While it exists
// the program's meter (app/Koersel) meters calls; it lives until the program ends.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QMainWindow>

#include "app/TilslutModel.h"
#include "app/TilslutPort.h"
#include "common/Udsender.h"
#include "metering/MaaleVisning.h"
#include "platform/qt/QtDialogs.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QToolButton;

namespace km {

class Clock;
class Dialogs;
class DurableFiles;
class Koersel;
class SecretStore;
class SettingsStore;
class Shell;
class StartDefaults;
struct ProgramValues;

namespace gui {

class TfrmKM;

// What the connections window works with; everything must outlive the window.
struct TilslutVindueKontekst {
    Koersel& koersel;
    TfrmKM& frmKM;
    ProgramValues& values;
    SettingsStore& store;
    const StartDefaults& defaults;
    Dialogs& dialogs;
    Shell& shell;
    const Clock& clock;
    DialupNetwork& network;
    DurableFiles& files;
    SecretStore& secrets;
};

// The private message that the dial's notifier posts for each state it reaches.
inline constexpr int kOpkaldsNotifikation = 52429;

class TfrmTilslut : public QMainWindow, public TilslutPort, public TilslutVisning {
    Q_OBJECT
public:
    // Creates the window and runs its creation steps (the list, a call cut short, the current
    // connection, position, the settings restore, the active connections).
    explicit TfrmTilslut(TilslutVindueKontekst context, QWidget* parent = nullptr);
    ~TfrmTilslut() override;

    TilslutModel& Model() { return *model_; }
    // The widgets and menus, made once, after the model: the first show makes them. Until then what the
    // models render goes nowhere; both then render all they hold (TilslutModel::VisAlt,
    // Maaler::VisTilslut).
    void LavKontroller();

    // The start-up dial (the window message WM_USER+1): "Forbind ved opstart", then KaldOp.
    void ForbindVedOpstart();
    // "&Om Kaldometer".
    void VisOm();

    // --- TilslutPort (the status window)
    std::vector<std::string> ListeTekster() const override;
    int ValgtIndeks() const override;
    void VaelgEmne(int index) override;
    std::array<ProgramPunkt, 6> Programmer() const override;
    void KoerProgram(int n) override;
    void KaldOp() override;
    void Afbryd() override;
    void SikkerhedskopierOpkald() override;
    RasHandle RasConn() const override;
    void SetRasConn(RasHandle conn) override;
    void Vis() override;
    void Praesentation() override;

    // --- TilslutVisning (the meter)
    void SaetListeAktiv(bool aktiv) override;
    void SaetKaldOpTekst(const std::string& tekst) override;
    void SkjulHvisSynlig() override;

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    class Skaerm;
    struct NotifikationsMaal;

    void LavFlade();
    void LavMenu();
    QAction* Punkt(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    QToolButton* Knap(const char* name, const QString& hint, QAction* action, const QPixmap& glyph);
    void ForbindelseMenuPopup();
    void FunktionerMenuPopup();
    void ListePopup(const QPoint& pos);
    void OpdaterMenuer();
    void VisAdgangsopl(bool vis);
    void GemPlacering();
    // The program's command of a menu item (app/Kommando), usable as the program says.
    void KoerKommando(const char* item);
    bool HarKommando(const char* item) const;
    QAction* A(const char* name) const;

    TilslutVindueKontekst ctx_;
    // The boxes of this window and of the metering it owns.
    platform::OwnedDialogs dialogs_;
    std::unique_ptr<Skaerm> skaerm_;
    std::unique_ptr<TilslutModel> model_;
    std::shared_ptr<NotifikationsMaal> notifikationer_;
    bool adgangsoplVist_ = true;
    bool lavet_ = false;      // the controls exist; until then the models render at the first show
    bool listeFokus_ = false; // an item was chosen from the status window before the first show

    QListWidget* lwForbindelser_ = nullptr;
    QWidget* panAdgangsopl_ = nullptr;
    QLineEdit* txtBrugerNavn_ = nullptr;
    QLineEdit* txtAdgangskode_ = nullptr;
    QCheckBox* chkKode_ = nullptr;
    QLabel* panel0_ = nullptr;
    QLabel* panel1_ = nullptr;
    QToolButton* btnKaldOp_ = nullptr;
    QToolButton* btnTakst_ = nullptr;
    QMenu* mnuForbindelse_ = nullptr;
    QMenu* mnuFunktioner_ = nullptr;
    QMenu* popForbindelser_ = nullptr;
    Abonnement telefonbogLytter_;
    Abonnement kommandoLytter_;
    Abonnement tilknyttet_; // first to go: nothing reaches the window through the program once it goes
};

} // namespace gui
} // namespace km
