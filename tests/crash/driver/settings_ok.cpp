// The settings dialog's "OK" without its window: the dialog's own model over the user's real hive, a few
// values changed as a user would change them, then OK. Or the tariff wizard's "Skriv takster til takstfil".
// The crash harness records what they write.
//
// settings_ok NAME=VALUE...: each NAME a number of the dialog's pages.
// settings_ok --schemes FILE SCHEME TAKST1: the stored scheme "Takster\SCHEME" with its first rate changed
// to TAKST1, and the other standard schemes, written into FILE.

#include <cstdio>
#include <string>
#include <vector>

#include "app/IndstillingerModel.h"
#include "app/ProgLog.h"
#include "common/Sound.h"
#include "platform/Paths.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/SystemClock.h"
#include "platform/sqlite/UserHive.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"
#include "support/FakeAutostart.h"
#include "support/FakePasswordHasher.h"
#include "support/Fakes.h"
#include "tariffs/TakstOrdning.h"
#include "tariffs/Takstfil.h"

namespace {

using namespace km;

class IngenVisning : public IndstillingerVisning {
public:
    void VisTal(const std::string&, std::int32_t) override {}
    void VisTekst(const std::string&, const std::string&) override {}
    void VisDato(const std::string&, TDateTime) override {}
    void SaetAktiv(IndstilKontrol, bool) override {}
    void VisSider(bool, bool, IndstilSideId) override {}
    void VisBrugere(const std::vector<std::string>&, int) override {}
    void VisRettigheder(const std::array<bool, kAntalRettigheder>&) override {}
    void VisProgLog(const std::vector<ProgLogRaekke>&) override {}
    void SaetTimeglas(bool) override {}
    void Luk() override {}
};

class IngenLyd : public Sound {
public:
    bool Play(const std::string&) override { return true; }
    bool PlayLooped(const std::string&) override { return true; }
    void Stop() override {}
};

} // namespace

int main(int argc, char** argv) {
    platform::UserHive hive = platform::OpenUserHive();
    if (!hive.registry) {
        std::fprintf(stderr, "%s\n", hive.error.c_str());
        return 1;
    }
    platform::SystemClock clock;
    SettingsStore store(*hive.registry, clock);
    if (argc == 5 && std::string(argv[1]) == "--schemes") {
        test::RecordingDialogs dialogs;
        platform::PosixDurableFiles files;
        TakstLager lager(store, dialogs);
        TTakstOrdning ordning;
        const std::string navn = argv[3];
        lager.LaesTakstOrdning("Takster\\" + navn, ordning);
        ordning.Takst1 = argv[4];
        const Udfald skrevet = SkrivTakstfil(store, lager, files, ordning, navn, argv[2]);
        if (!skrevet) {
            std::fprintf(stderr, "%s\n", skrevet.Besked().c_str());
        }
        return skrevet ? 0 : 1;
    }
    const StartDefaults defaults(StartContext{platform::ProgramFolder(), platform::DataFolder(), 1024, 200});
    test::RecordingDialogs dialogs;
    test::FakeAutostart autostart;
    platform::PosixDurableFiles files;
    TProgLog progLog(platform::DataFolder() + "kmss", files, clock);
    test::FakePasswordHasher hasher;
    IngenLyd sound;
    IngenVisning visning;
    IndstillingerModel model(IndstillingerPorte{store, files, defaults, dialogs, autostart, progLog, hasher,
                                                sound,
                                                [](const std::string&, const std::string&, const std::string&,
                                                   bool) { return std::optional<std::string>(); }},
                             visning);
    (void)model.Opret(clock.Now());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            return 2;
        }
        model.SaetTal(arg.substr(0, eq), std::stoi(arg.substr(eq + 1)));
    }
    model.OK();
    for (const auto& shown : dialogs.shown) {
        std::fprintf(stderr, "%s: %s\n", shown.title.c_str(), shown.text.c_str());
    }
    return dialogs.shown.empty() ? 0 : 1;
}
