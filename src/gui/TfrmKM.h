#pragma once

// The status window: the small strip that shows the running call and the period totals, the call status,
// and the button that opens the program's menu. The tracer, the meter and the closing steps it shows are the
// program's (app/Koersel).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>
#include <QWidget>

#include "app/StatusGeometri.h"
#include "app/StatusWindowModel.h"
#include "app/Telefonbog.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/DurableFiles.h"
#include "common/Shell.h"
#include "common/Udsender.h"
#include "gui/SmalSkrift.h"
#include "metering/ProgramValues.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace km {

class Koersel;
class TilslutPort;
class TTrayIcon;
class TPlayerWave;

namespace gui {

class MaalerKobling;

// What the status window works with; everything must outlive the window.
struct StatusWindowContext {
    Koersel& koersel;
    ProgramValues& values;
    SettingsStore& store;
    const StartDefaults& defaults;
    DialupNetwork& network;
    Dialogs& dialogs;
    Shell& shell;
    const Clock& clock;
    // A file to which every status text is appended (a diagnostic for end-to-end tests); empty: none.
    std::string statusDump;
    // The file that remembers the labels' font stretch between runs; empty: none, fitted at every start.
    std::string skriftCache;
};

class TfrmKM : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKM(StatusWindowContext context, QWidget* parent = nullptr);
    ~TfrmKM() override;

    // --- operations offered to the other windows
    void VisStatus(const std::string& text);
    // The program's title (the strip's taskbar entry while its own caption is hidden).
    void SaetProgramtitel(const QString& titel);
    void VisStatuslinje();
    void SkjulStatuslinje();
    void SaetTitellinje(bool titel, bool visSamlet);
    // Kept on top and the title bar together: the native window is made again only once, with both.
    void SaetUdseende(bool oeverst, bool titel, bool visSamlet);
    void VaelgRaekke(bool kvote);
    // A data scheme: its megabytes in place of the totals.
    void VisDataFelter(bool vis, const QString& overskrift);
    void AnvendFarver();
    // One of the value labels ("lblTid", "lblForbrug", ...) shows tekst.
    void SaetEtiket(const QString& navn, const QString& tekst);
    // The value labels in each other's colours (the budget's warning) until AnvendFarver.
    void BytFarver();
    void SaetOpkaldsknapper(bool ledig);
    // The dial button follows the connections window's "Kald op".
    void SaetKaldOpAktiv(bool aktiv);
    void HoldPaaSkaermen();
    std::string DatafilNavn(TDateTime dato) const;
    void LaesTelefonbog();
    const std::vector<std::string>& Telefonbog() const { return telefonbog_; }

    const ProgramValues& values() const { return ctx_.values; }
    QMenu* popFunktioner() const { return popFunktioner_; }
    TTrayIcon* TrayIcon1() const { return trayIcon1_; }
    TPlayerWave* PlayerWave1() const { return playerWave1_; }
    QTimer* timForbundet() const { return timForbundet_; }
    QTimer* timRoeretLoeftes() const { return timRoeretLoeftes_; }
    int GemtBredde() const { return gemtBredde_; }
    // The screen's pixels per inch that the sizes are scaled by.
    int Ppi() const { return ppi_; }

    // A click on the tray icon, and a second start of the program: restore the application, bring it to the
    // front and show the status window.
    void GendanFraAndenStart();
    // The system asks the program to close (signal, session end): the closing steps without questions,
    // then the window closes.
    void LukAfSystemet();
    // Minimise the application ("&Minimer", a double-click on the strip).
    void Minimer();

signals:
    // The window has closed after its close query: the program ends.
    void Lukket();

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int S(int px96) const { return Skaler(px96, ppi_); }
    bool TitelVises() const;
    // Its settings as they are stored now: the receiver-lifted delay, colours, on top, title bar and totals.
    void AnvendIndstillinger();
    void LavKontroller();
    // The labels' fonts, and the captions' widths that follow from them.
    void AnvendSkrifter();
    // After the first frame: the fonts taken from the cache are checked, and fitted again when wrong.
    void KontrollerSkrifter();
    void LavMenu();
    QAction* Punkt(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    QAction* Skille(QMenu* menu, const char* name);
    void Ramme();
    void PopFunktionerPopup();
    void KaldOpPopup();
    void VaelgKaldOp(int n);
    void KoerProgram(int n);
    void AabnMenuVedKnap();
    void Hjaelp();
    void Opkaldsoversigt();
    // The connections window came or went: the dial button's and menu items' commands that need it.
    void TilslutSkiftet();
    TilslutPort* Tilslut() const;
    void AnvendSize(int clientWidth, int clientHeight);
    void Flyt(QPoint topLeft);
    // The first placement: "Top" and "Left", kept on the screen.
    void Placer();
    // The items of the program's commands (app/Kommando) usable as the program says, and the items that
    // need the connections window while it exists.
    void AktiverKommandoer();
    void DumpStatus(const std::string& text) const;

    StatusWindowContext ctx_;
    StatusWindowModel model_{ctx_.store, ctx_.defaults};
    int ppi_ = 96;
    int gemtBredde_ = 0;
    bool titel_ = false;
    bool kvoteRaekke_ = false;
    bool dataFelter_ = false;
    std::vector<std::string> telefonbog_;

    QLabel* lblStatus_ = nullptr;
    QLabel* lbl3_ = nullptr;
    QWidget* panKnapper_ = nullptr;
    QToolButton* btnTilForm_ = nullptr;
    QToolButton* btnTilslut_ = nullptr;
    QToolButton* btnAfbryd_ = nullptr;
    QWidget* shpTopInderst_ = nullptr;
    QWidget* shpVenstreInderst_ = nullptr;
    QWidget* shpBundInderst_ = nullptr;
    QWidget* shpHoejreInderst_ = nullptr;
    QWidget* shpHoejre_ = nullptr;
    QWidget* shpBund_ = nullptr;
    std::vector<QLabel*> vaerdiLabels_;
    std::vector<QLabel*> etiketter_; // the two rows' labels in the order they are designed
    SkriftBredder skriftBredder_{ctx_.skriftCache};
    SmalSkrift vaerdiSkrift_, tekstSkrift_;
    QMenu* popFunktioner_ = nullptr;
    QMenu* forbindelse1_ = nullptr;
    QTimer* timForbundet_ = nullptr;
    QTimer* timRoeretLoeftes_ = nullptr;

    // The tray icon stands in for the window (active, and the desktop has a notification area).
    bool TrayAktiv() const;
    TTrayIcon* trayIcon1_ = nullptr;
    TPlayerWave* playerWave1_ = nullptr;
    bool vist_ = false; // the first show places the window
    bool traekker_ = false;
    QPoint traekFra_;
    std::unique_ptr<MaalerKobling> maaling_; // the meter's view, while the labels and timers are there
    Abonnement tilslutLytter_;
    Abonnement kommandoLytter_;
    std::vector<Abonnement> indstillingsLyttere_;
};

} // namespace gui
} // namespace km
