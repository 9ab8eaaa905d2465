// The resident program: one per user, a status strip that shows every dial-up call, closing in order.

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>

#include "app/Adgang.h"
#include "app/Koersel.h"
#include "app/OpstartsKontrol.h"
#include "app/ProgLog.h"
#include "common/Programnavn.h"
#include "common/Regional.h"
#include "common/Tekst.h"
#include "gui/AndreStarter.h"
#include "gui/FoersteBillede.h"
#include "gui/MaalerKobling.h"
#include "gui/ProgramIkon.h"
#include "gui/ProgramTitel.h"
#include "gui/ProgramVinduer.h"
#include "gui/TakstVinduer.h"
#include "gui/TfrmID.h"
#include "gui/TfrmIndstillinger.h"
#include "gui/TfrmKM.h"
#include "gui/TfrmOversigt.h"
#include "gui/TfrmTilslut.h"
#include "gui/WavePlay.h"
#include "metering/ProgramValues.h"
#include "platform/NetworkFactory.h"
#include "platform/Paths.h"
#include "platform/Sprogmiljoe.h"
#include "platform/keychain/SystemSecretStore.h"
#include "platform/posix/InstansLaas.h"
#include "platform/posix/LokalServer.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/SystemClock.h"
#include "platform/qt/AnsweringDialogs.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSound.h"
#include "platform/qt/QtTranslations.h"
#include "platform/qt/QtUiInvoker.h"
#include "platform/qt/RegionalFromLocale.h"
#include "platform/sodium/SodiumPasswordHasher.h"
#include "platform/sqlite/UserHive.h"
#include "platform/xdg/XdgAutostart.h"
#include "settings/Bruger.h"
#include "settings/MemoryRegistry.h"
#include "settings/SecretStore.h"
#include "settings/SettingsStore.h"
#include "settings/Sprogvalg.h"
#include "settings/StartDefaults.h"
#include "tariffs/Takstfil.h"

using namespace km;

namespace {

// The one meter of these settings: the lock it holds and the socket it listens on.
struct EnInstans {
    platform::InstansLaas laas;
    std::unique_ptr<platform::LokalServer> server;
};

// Takes the settings home's lock and listens. Nothing when another meter holds it: it has been told to
// restore itself (or to dial), or the user is told why this start ends; exitCode says how it ends.
std::optional<EnInstans> SingleInstance(const char* message, Dialogs& dialogs, int& exitCode) {
    const std::string config = platform::ConfigFolder();
    std::string fejl;
    std::optional<platform::InstansLaas> laas = platform::InstansLaas::Tag(config, fejl);
    if (!laas) {
        exitCode = 0;
        if (fejl.empty()) {
            const std::string sokkel = platform::InstansLaas::LaesSokkel(config);
            if (!sokkel.empty() && platform::SendTilLokalServer(sokkel, message, 1000)) {
                return std::nullopt;
            }
            fejl = Udfyld(
                Tr("Kaldometer", "Kaldometer kører allerede med indstillingerne i '%1', men svarer ikke."),
                {config});
        }
        exitCode = 1;
        qWarning("kaldometer: %s", fejl.c_str());
        dialogs.Message(fejl, kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
        return std::nullopt;
    }
    const std::string path = platform::InstansLaas::SokkelSti(config);
    // Under the lock no other meter of these settings listens: a socket left there is a killed run's.
    platform::FjernLokalServer(path);
    auto server = std::make_unique<platform::LokalServer>(path);
    if (!server->Lytter() || !laas->SkrivSokkel(path)) {
        qWarning("kaldometer: cannot listen on %s: %s", path.c_str(), server->Fejl().c_str());
    }
    return EnInstans{std::move(*laas), std::move(server)};
}

// SIGTERM and SIGINT reach the event loop through a socket pair.
int signalFds[2] = {-1, -1};

void OnSignal(int signo) {
    const char c = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(signalFds[0], &c, 1);
}

bool InstallSignalHandlers() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalFds) != 0) {
        return false;
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGINT, &sa, nullptr) == 0;
}

} // namespace

int main(int argc, char** argv) {
    // 1. Single instance, before any window of our own.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kaldometer"));
    QApplication::setApplicationVersion(QStringLiteral(KALDOMETER_VERSION));
    // The locale's language until the settings can be read: the questions of the single instance and
    // of the hive come before them.
    const Sprog miljoeSprog = platform::MiljoetsSprog();
    platform::BrugSprog(miljoeSprog);
    const bool dial = QCoreApplication::arguments().contains(QStringLiteral("--dial"));
    // Every message box of the program; an end-to-end test may answer and log them.
    platform::QtDialogs qtDialogs;
    platform::AnsweringDialogs dialogs = platform::AnsweringDialogs::FromEnvironment(qtDialogs);
    int exitCode = 0;
    // --dial: the running instance dials its selected connection as at start-up.
    const std::string besked = std::string(dial ? gui::kDialOrd : gui::kGendanOrd) + "\n";
    std::optional<EnInstans> instans = SingleInstance(besked.c_str(), dialogs, exitCode);
    if (!instans) {
        return exitCode;
    }
    platform::LokalServer* const server = instans->server.get();

    // Installed before anything can ask a question; a signal that comes early waits in the socket pair.
    const bool signalsInstalled = InstallSignalHandlers();

    // 2. The application: its title, and no quitting while the strip is hidden in the tray and a dialog
    // closes.
    gui::SaetProgramtitel(QString::fromUtf8(kProgramnavn));
    QApplication::setWindowIcon(gui::ProgramIkon());
    QApplication::setQuitOnLastWindowClosed(false);
    Regional::SetCurrent(platform::RegionalFromLocale());

    platform::SystemClock clock;
    platform::PosixDurableFiles files;
    platform::QtShell shell;
    platform::UserHive hive = platform::OpenHiveWaiting(platform::ConfigFolder(), dialogs);
    if (hive.quit) {
        return 0;
    }
    std::unique_ptr<Registry> registry = std::move(hive.registry);
    const bool midlertidige = !registry;
    if (midlertidige) {
        // The program still runs after telling why; its settings live for this run only.
        registry = std::make_unique<MemoryRegistry>();
    }
    SettingsStore store(*registry, clock);
    // The user's choice of language overrides the locale's, before the first window.
    if (const Sprog sprog = SprogAfIndstillinger(store, miljoeSprog); sprog != ValgtSprog()) {
        platform::BrugSprog(sprog);
    }
    // Before anything of this run is written: a hive without settings is a new one or a damaged one's
    // empty successor.
    const bool tomme = !midlertidige && store.ReadSections().empty();

    StartContext context;
    context.programmappe = platform::ProgramFolder();
    context.datamappe = platform::DataFolder();
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        context.screenWidth = s->geometry().width();
    }
    const StartDefaults defaults(context);
    (void)files.CreateFolders(context.datamappe);
    const bool gendannet = tomme && TilbydGendannelse(store, files, defaults, dialogs, hive.notice);
    if (tomme) {
        hive.notice.clear(); // told above
    }
    GemPeriodeVedFoersteStart(store, clock);

    platform::NetworkChoice net = platform::CreateDialupNetwork(store);
    platform::QtUiInvoker ui;
    ProgramValues values;
    // Settings that cannot be written now are not written over the user's backups either.
    values.MidlertidigeIndstillinger = midlertidige || hive.skrivebeskyttet;
    values.TommeIndstillinger = tomme && !gendannet;

    // 3. The program: its paths, run log, meter and closing steps; its tracer polls from now on. Then the
    // status window, the meter's view.
    // Without its module no password is accepted, and the user is told why.
    const platform::SodiumPasswordHasher hasher(platform::SodiumPasswordHasher::Interactive(), &dialogs);
    TRasConnTraceOptions traceOptions;
    traceOptions.onThreadStart = [] { platform::RaiseThreadPriority(); };
    traceOptions.tick = [&clock] { return clock.TickCount(); };
    Koersel koersel(
        KoerselPorte{values, store, defaults, *net.network, ui, dialogs, clock, files, hasher, traceOptions});
    gui::TfrmKM frmKM(gui::StatusWindowContext{koersel, values, store, defaults, *net.network, dialogs, shell,
                                               clock,
                                               qEnvironmentVariable("KALDOMETER_STATUS_DUMP").toStdString(),
                                               platform::CacheFolder() + "statuslinje.cache"});
    qtDialogs.SetMainWindow(&frmKM);
    // The system asks the program to close: the same steps, without questions. Also inside the loop of a
    // dialog that is open, which quit() ends.
    const auto lukAfSystemet = [&frmKM] {
        frmKM.LukAfSystemet();
        QCoreApplication::exit(0); // every loop, also before the main loop runs
    };
    std::optional<QSocketNotifier> signalNotifier;
    if (signalsInstalled) {
        signalNotifier.emplace(signalFds[1], QSocketNotifier::Read);
        QObject::connect(&*signalNotifier, &QSocketNotifier::activated, &frmKM, [lukAfSystemet] {
            char c = 0;
            [[maybe_unused]] const ssize_t n = ::read(signalFds[1], &c, 1);
            lukAfSystemet();
        });
    }
    // bench/startup.sh: the first frame of the status window is marked, then the program closes as on a
    // signal.
    std::optional<gui::FoersteBillede> foersteBillede;
    if (const QString fil = qEnvironmentVariable(gui::kFoersteBilledeVariabel); !fil.isEmpty()) {
        foersteBillede.emplace(frmKM, fil.toStdString(), lukAfSystemet);
    }
    // Another start's requests. A dial request that comes before the connections window exists waits for it.
    gui::AndreStarter andreStarter(server->Modtaget, frmKM, dial);
    if (!hive.error.empty()) {
        dialogs.Message(hive.error, kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
    }
    if (!hive.notice.empty()) {
        dialogs.Message(hive.notice, kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    }
    if (!net.note.empty()) {
        frmKM.VisStatus(net.note);
    }

    // 4. A standard schemes file newer than the one last loaded is offered before any window lists schemes.
    KontrollerTakstfil(store, values.TakstFil, dialogs);
    if (koersel.Lukning().Lukket()) {
        return 0; // closed by the system during a question: no run of this program is opened in the log
    }

    // 5. The windows of the program are created here in order: tariff wizard, settings dialog, connections
    // window, call overview. The settings dialog loads the settings and the users, gives the status
    // window its colours and opens this run's run-log record.
    platform::XdgAutostart autostart(platform::AutostartFolder(),
                                     QCoreApplication::applicationFilePath().toStdString());
    platform::QtSound sound;
    gui::TfrmIndstillinger frmIndstil(store, files, defaults, dialogs, autostart, koersel.ProgLog(), hasher,
                                      sound, &frmKM);
    // What its "&OK" applies reaches the other windows through the program.
    const Abonnement indstillinger = koersel.TilknytIndstillinger(frmIndstil.Model());
    if (const auto fejl = frmIndstil.Model().Opret(clock.Now())) {
        frmKM.VisStatus(*fejl);
    }
    // From now on closing, dialing and the check of a call the program did not dial ask the one access
    // check, which searches the settings dialog's users.
    gui::IdentifikationsDialog idPrompt(&frmKM);
    const Abonnement brugere = koersel.TilknytBrugere(frmIndstil.Model().Brugere(), idPrompt);
    frmIndstil.SaetAdgang(koersel.AdgangsKontrol());
    const std::vector<Abonnement> indstilKommandoer = gui::TilbydKommandoer(koersel, frmIndstil);
    // With the connections window calls are metered; its creation recovers a call cut short, makes the
    // stored connection current and may restore the settings backup.
    platform::SystemSecretStore keychain;
    FallbackSecretStore secrets(keychain);
    gui::TfrmTilslut tilslutVindue(gui::TilslutVindueKontekst{
        koersel, frmKM, values, store, defaults, dialogs, shell, clock, *net.network, files, secrets});
    const Abonnement dialLytter = andreStarter.TilslutFindes(tilslutVindue);
    // The tariff wizard and the price comparison, opened from the menus of both windows.
    gui::TakstVinduer takstVinduer(store, files, dialogs, clock, values, koersel, frmKM, tilslutVindue,
                                   platform::DataFolder() + "takster.km2");

    // The call overview: created now and kept, its list filled as calls are recorded.
    gui::TfrmOversigt frmOversigt(
        gui::OversigtVindueKontekst{store, defaults, dialogs, shell, clock, files, values.Programmappe});
    frmOversigt.Tilknyt(koersel);

    // 6. The commands that join the windows (import, repair, month overview), then the other start-up
    // checks, now that every window exists.
    gui::ProgramVinduer vinduer(gui::ProgramVinduerKontekst{koersel, store, defaults, dialogs, shell, clock,
                                                            files, values.Programmappe, frmIndstil,
                                                            tilslutVindue, takstVinduer, frmOversigt});
    vinduer.KoerOpstartsKontroller();

#ifndef QT_NO_SESSIONMANAGER
    // The session ends: with leave to ask, the close query asks as the menu's "&Afslut" does, and a refusal
    // cancels the logout; without, the closing steps run without questions.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frmKM, [&frmKM](QSessionManager& sm) {
        if (sm.allowsInteraction()) {
            const bool lukket = frmKM.close();
            sm.release();
            if (!lukket) {
                sm.cancel();
            }
            return;
        }
        frmKM.LukAfSystemet();
    });
#endif
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &frmKM, [&frmKM, &koersel] {
        if (!koersel.Lukning().Lukket()) {
            frmKM.LukAfSystemet();
        }
    });
    QObject::connect(&frmKM, &gui::TfrmKM::Lukket, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // 7./8. The status window has shown or minimised itself; the message loop runs until it closes.
    if (koersel.Lukning().Lukket()) {
        return 0; // closed by the system while a start-up question was open
    }
    return app.exec();
}
