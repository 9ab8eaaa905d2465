#pragma once

// The call overview: the stored calls in a list with a selection panel, statistics and a status bar.
// Created at start and kept; the list stays while the window is hidden. The rules live in the core
// model (Oversigt); this window forwards events and shows what the model tells it.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>

#include "app/Kommando.h"
#include "calllog/Eksport.h"
#include "calllog/Opkaldsdata.h"
#include "calllog/Oversigt.h"
#include "common/Udsender.h"
#include "gui/Dialogenheder.h"
#include "platform/qt/QtDialogs.h"

class QAction;
class QPagedPaintDevice;
class QActionGroup;
class QDateEdit;
class QLabel;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace km {

class Clock;
class Dialogs;
class DurableFiles;
class Koersel;
class SettingsStore;
class Shell;
class StartDefaults;

namespace gui {

class AutoKombi;
class OversigtListe;
class StatusFelt;

struct OversigtVindueKontekst {
    SettingsStore& store;
    const StartDefaults& defaults;
    Dialogs& dialogs;
    Shell& shell;
    const Clock& clock;
    DurableFiles& files;
    std::string programmappe; // the help pages
};

class TfrmOversigt : public QMainWindow, public OpkaldsUdvalg, private OversigtVisning {
    Q_OBJECT
public:
    explicit TfrmOversigt(OversigtVindueKontekst ctx, QWidget* parent = nullptr);
    ~TfrmOversigt() override;

    Oversigt& Model() { return *model_; }
    // The widgets and menus, made once: the first show makes them (and whatever needs them, such as
    // printing). The rows, their loading and the model are made at start; once the controls exist the
    // model renders all it holds through this window.
    void LavKontroller();
    void setVisible(bool visible) override;

    // Set before the window is shown: the right to change the call overview enables "&Filer", "&Rediger",
    // the delete button and the context menu.
    void SaetRettigheder(bool aendre);
    // Shown modally (application-modal, without blocking the caller); Lukket follows its close.
    void Vis();
    // The program's "&Opkaldsoversigt" opens this window after its rights check; the program's meter
    // appends every recorded call, empties the list at a new month and recounts the period totals after
    // changes; the connections window's entries fill the filter. Its own commands are the program's.
    void Tilknyt(Koersel& koersel);
    // The lists of the two boxes, refreshed each time the window is shown.
    std::function<std::vector<std::string>()> Forbindelser;
    std::function<std::vector<std::string>()> Brugere;
    // "I&ndlæs udvalgte opkald", as its item runs it (nothing while it is disabled).
    void IndlaesUdvalgte();
    // Prints the page of the selected rows (or all) on a printer (or another paged device): the status
    // bar's first section reads "Udskriver..." meanwhile and is put back. False when the printer could not
    // be started.
    bool Udskriv(QPagedPaintDevice& printer);

    // The price comparison's hint above the list.
    void VisPrisHint(bool vis);

    // --- OpkaldsUdvalg (the price comparison)
    std::vector<ValgtOpkald> ValgteOpkald() const override;
    std::string SamletVarighed() const override;
    bool ErAaben() const override;
    void VisHint(const std::string& hint) override;
    // Through the status window's opener, which checks the right first; returns when the window closes.
    void AabnModal() override;
    void SaetPrissammenligningsretur(bool sat) override;

signals:
    void Lukket();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void TilpasKolonner();
    void TilpasKolonnerSenere();
    // --- OversigtVisning
    void VisTitel(const std::string& titel) override;
    void VisTal(const OversigtTal& tal) override;
    void VisVenter(bool venter) override;
    void VisStatusfelt0(const std::string& tekst) override;
    void MarkerSortering(int kolonne) override;
    void VisIndstillinger(const OversigtIndstillinger& i) override;
    void FoerRaekker(RaekkeAendring a, int index) override;
    void EfterRaekker(RaekkeAendring a, int index) override;

    // The view port until the controls exist: the title and the hourglass need none.
    class FoerKontroller : public IngenOversigtVisning {
    public:
        explicit FoerKontroller(TfrmOversigt& w) : w_(w) {}
        void VisTitel(const std::string& titel) override;
        void VisVenter(bool venter) override;

    private:
        TfrmOversigt& w_;
    };

    void LavFlade();
    QWidget* LavUdvaelgelse();
    QWidget* LavStatistik();
    void LavMenu();
    void LavSorteringsmenu(QMenu* menu, const char* prefix, QActionGroup*& gruppe);
    QAction* Punkt(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    QAction* A(const char* name) const;
    void KontekstMenu(const QPoint& pos);
    void AnvendKommandoer();
    void GemIndstillinger();

    Udvaelgelse Valg() const;
    void Indlaes();
    void AabnFil();
    void Slet();
    void NytOpkald();
    void Rediger();
    void MarkerAlt();
    void Klik();
    void VisUdvaelgelse(bool vis);
    void VisStatistikpanel(bool vis);
    void OpdaterPanelVisning();
    void GenvaelgFraModel();
    void ValgAendret();
    void KoerKommando(Kommando k);
    void EksporterSepareret(EksportStil stil);
    void EksporterLog();
    void Kopier();
    void UdskrivMedDialog();

    OversigtVindueKontekst ctx_;
    Dialogenheder du_;
    bool tilpasser_ = false;      // the window itself sizes the columns
    bool tilpasVenter_ = false;   // a fitting of the columns is queued
    bool brugerKolonner_ = false; // the user has sized a column
    Koersel* koersel_ = nullptr;
    Abonnement raekkeLytter_;
    Abonnement maanedLytter_;
    Abonnement forbrugLytter_;
    Abonnement oversigtKommando_;
    Abonnement kommandoLytter_;
    Opkaldsdata data_;
    // Boxes of this window, over it while it is shown.
    platform::OwnedDialogs dialogs_;
    std::unique_ptr<Oversigt> model_;
    OversigtListe* liste_ = nullptr;
    bool synkroniserer_ = false;
    bool kontekstMenu_ = true;
    // The property of a menu item that no right turns on.
    static constexpr const char* kAltidFra = "altidFra";
    int venter_ = 0;
    bool lavet_ = false; // the controls are made, or being made
    FoerKontroller foerKontroller_{*this};

    QTableView* lwOversigt_ = nullptr;
    QWidget* panOpkaldsUdv_ = nullptr;
    QWidget* panStatistik_ = nullptr;
    QLabel* lblPrisHint_ = nullptr;
    QRadioButton* optIDag_ = nullptr;
    QRadioButton* optMaaned_ = nullptr;
    QRadioButton* optPeriode_ = nullptr;
    QRadioButton* optAktive_ = nullptr;
    QRadioButton* optSlettede_ = nullptr;
    QDateEdit* dtpFra_ = nullptr;
    QDateEdit* dtpTil_ = nullptr;
    AutoKombi* cmbForbindelse_ = nullptr;
    AutoKombi* cmbBruger_ = nullptr;
    QToolButton* btnSlet_ = nullptr;
    QToolButton* btnOpkaldsUdv_ = nullptr;
    QToolButton* btnStatistik_ = nullptr;
    std::vector<StatusFelt*> statusfelter_;
    std::map<std::string, QLabel*> statistik_;
    QMenu* menuFiler_ = nullptr;
    QMenu* menuRediger_ = nullptr;
    QMenu* popOversigt_ = nullptr;
    QActionGroup* mnuSortering_ = nullptr;
    QActionGroup* popSortering_ = nullptr;
};

} // namespace gui
} // namespace km
