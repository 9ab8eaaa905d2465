// kaldometer-cli schemes | bind | compare: the standard schemes, a connection's choice of scheme and the
// price comparison, on the user's settings.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/KoerProgram.h"
#include "calllog/Datafiler.h"
#include "calllog/Oversigt.h"
#include "cli/CliPorts.h"
#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "common/Faelles.h"
#include "common/Text.h"
#include "metering/Prissammenligning.h"
#include "platform/Paths.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/sqlite/UserHive.h"
#include "settings/SettingsStore.h"
#include "tariffs/TakstOrdning.h"
#include "tariffs/TakstWizard.h"
#include "tariffs/Takstfil.h"

namespace km::cli {

namespace {

// Loads and lists the standard schemes, binds a connection to a scheme, and compares what calls
// cost under several schemes. Each command checks its arguments, then opens a Session, which joins
// the user's hive, a clock, message boxes and the scheme storage. Bind and compare do no tariff
// work of their own: they drive the wizard model and the price comparison model through the calls
// a window would make, with views that ignore what they are told. The Session has to be opened
// before its store or lager is used.
std::string SchemesUsage() {
    return Tr(
        "Kommandolinje",
        "kaldometer-cli schemes load [FILE]\n"
        "    indlæser standardordningerne fra FILE (standard: den installerede takster.km2) i stedet for de "
        "gemte og skriver NAVN\\tTaksttype\\tDato for hver\n"
        "kaldometer-cli schemes list\n"
        "    skriver NAVN\\tTaksttype\\tDato for hver gemt standardordning");
}
// The user's kinds as --user takes them, from the wizard's list, in short: a name whose first word is the
// one before's is written without it ("Taksttype I|II|III|IV|InternetStik|Data").
std::string BrugerArterKort() {
    std::string ud;
    std::string_view forrige;
    for (const BrugerArt& a : kBrugerArter) {
        const std::string_view navn = a.navn;
        const std::size_t mellem = navn.find(' ');
        // A name without a space gets an empty first word. That also resets forrige, so the next
        // name with two words is written in full.
        const std::string_view ord =
            mellem == std::string_view::npos ? std::string_view() : navn.substr(0, mellem);
        ud += ud.empty() ? "" : "|";
        // With "Taksttype I" before it, "Taksttype II" shares the first word and is added as "II";
        // the empty test keeps one-word names whole.
        ud += !ord.empty() && ord == forrige ? navn.substr(mellem + 1) : navn;
        forrige = ord;
    }
    return ud;
}

// The same names, each in quotes: all but the last joined by ", " and the last.
std::pair<std::string, std::string> BrugerArterCiteret() {
    std::string foer;
    // Writing i + 1 < size() rather than i < size() - 1 avoids unsigned wrap-around. The last name
    // is left for back(), which requires a list that is not empty.
    for (std::size_t i = 0; i + 1 < kBrugerArter.size(); ++i) {
        foer += (i == 0 ? "\"" : ", \"") + std::string(kBrugerArter[i].navn) + "\"";
    }
    return {foer, "\"" + std::string(kBrugerArter.back().navn) + "\""};
}

std::string BindUsage() {
    // The kinds are filled in from the wizard's list, so the usage text follows when that list
    // changes.
    return Udfyld(Tr("Kommandolinje",
                     "kaldometer-cli bind FORBINDELSE (--standard NAVN | --user \"%1\" | --free)\n"
                     "    gemmer forbindelsens valg af takstordning, som guiden gør det, når den afsluttes"),
                  {BrugerArterKort()});
}
std::string CompareUsage() {
    return Tr(
        "Kommandolinje",
        "kaldometer-cli compare --date YYYY-MM-DD --start HH:MM[:SS] --duration HH:MM:SS [--megabytes MB] "
        "[--scheme NAVN]... [--now HH:MM:SS]\n"
        "    prisen af ét opkald (med MB data) under hver standardordning: NAVN\\tØRE\\tPRIS\\tDATO, "
        "sorteret "
        "efter navn\n"
        "kaldometer-cli compare --folder DIR --from D --to D [--connection C] [--user U] [--scheme NAVN]... "
        "[--now HH:MM:SS]\n"
        "    prisen af periodens opkald under hver standardordning: NAVN\\tØRE\\tPRIS\\tDATO, sorteret efter "
        "navn");
}

// The store refers to the registry inside hive. Members are destroyed in reverse order, so the
// store goes first; keep hive declared above it.
struct Hive {
    platform::UserHive hive;
    std::optional<SettingsStore> store;
};

// The user's settings; nothing (after the message) when they cannot be opened.
bool OpenHive(Hive& h, const Clock& clock) {
    h.hive = platform::OpenUserHive();
    // The notice is printed whether or not the registry could be opened, and therefore before the
    // error.
    if (!h.hive.notice.empty()) {
        ErrorLine(h.hive.notice);
    }
    if (!h.hive.registry) {
        ErrorLine(h.hive.error);
        return false;
    }
    // The store can only be built now, since it needs the registry that was just opened; that is
    // why it is optional.
    h.store.emplace(*h.hive.registry, clock);
    FoelgSprogvalg(*h.store);
    return true;
}

// The user's settings with the clock and message boxes of the command line.
struct Session {
    explicit Session(std::optional<TDateTime> nu) : clock(nu) {}
    // On false, store and lager are still empty and must not be dereferenced; the message has been
    // printed, so callers just return kFailure.
    bool Aabn() {
        if (!OpenHive(h, clock)) {
            return false;
        }
        lager.emplace(*h.store, dialogs);
        return true;
    }
    // The order of these members matters: lager is built on the store and dialogs, and the store
    // on the clock, so each is declared after what it uses and destroyed before it.
    PricingClock clock;
    Hive h;
    StderrDialogs dialogs;
    std::optional<TakstLager> lager;
};

void PrintSchemes(const SettingsStore& store, const TakstLager& lager) {
    // Prints one tab-separated line per scheme, in the order the storage returns them, reading
    // type and date from each scheme's own section.
    for (const std::string& navn : lager.HentStandardOrdninger()) {
        const std::string s = "Takster\\" + navn;
        std::printf("%s\t%d\t%s\n", navn.c_str(), TakstArtKode(LaesTakstArt(store, s, TakstArt::I)),
                    store.Laes(s, noegler::takst::Dato).c_str());
    }
}

int RunSchemes(const Args& args) {
    // Load takes an optional file name and list takes nothing; any other shape ends in the usage
    // text before the hive is opened.
    const bool load = !args.empty() && args[0] == "load" && args.size() <= 2;
    const bool list = args.size() == 1 && args[0] == "list";
    if (!load && !list) {
        return BadUsage(SchemesUsage());
    }
    Session session(std::nullopt);
    if (!session.Aabn()) {
        return kFailure;
    }
    SettingsStore& store = *session.h.store;
    TakstLager& lager = *session.lager;
    if (load) {
        const std::string fil = args.size() == 2 ? args[1] : platform::ProgramFolder() + "takster.km2";
        std::error_code ec;
        // The error_code overload returns false on a file system error instead of throwing, so
        // that case gives the same message as a missing file.
        if (!std::filesystem::exists(fil, ec)) {
            return Failure(IndlaesningsfejlTekst(fil));
        }
        const TakstfilResultat r = ImporterTakstfil(store, fil, true);
        // Skipped entries are reported before the result is checked, so the count is shown even
        // when the load fails.
        if (r.sprunget > 0) {
            ErrorLine(Udfyld(Tr("Kommandolinje",
                                "%1 sektion(er) eller værdi(er) uden for takstordningerne er sprunget over."),
                             {std::to_string(r.sprunget)}));
        }
        if (!r.ok) {
            return Failure(r.fejl);
        }
    }
    // Load ends as list does, by printing what the store now holds rather than what the file
    // contained.
    PrintSchemes(store, lager);
    return kOk;
}

// The connection as the wizard sees it when nothing runs: its stored scheme and programs.
class LagretForbindelse : public TakstWizardForbindelse {
public:
    LagretForbindelse(SettingsStore& store, TakstLager& lager, std::string navn)
        : store_(store), lager_(lager), navn_(std::move(navn)), noegle_(ForbindelsesNoegle(navn_)) {
        lager_.LaesForbindelsesOrdning(noegle_, ordning_);
        programmer_ = LaesProgramSlots(store_, noegle_);
    }
    std::string Navn() const override { return navn_; }
    std::string Noegle() const override { return noegle_; }
    const TTakstOrdning& Ordning() const override { return ordning_; }
    // Returns the slots by reference, so the wizard edits them in place; LaesProgrammer overwrites
    // such edits with the stored slots.
    std::array<ProgramSlot, 6>& Programmer() override { return programmer_; }
    void LaesProgrammer() override { programmer_ = LaesProgramSlots(store_, noegle_); }
    void IndlaesTakst() override { lager_.LaesForbindelsesOrdning(noegle_, ordning_); }
    // This and the empty overrides after it concern usage figures and a window's rows, which do
    // not exist on the command line.
    void LaesForbrug(bool) override {}
    void VisForbrug(bool) override {}
    void VaelgRaekke(bool) override {}
    void StandardOrdningerIndlaest() override {}

private:
    SettingsStore& store_;
    TakstLager& lager_;
    std::string navn_;
    std::string noegle_;
    TTakstOrdning ordning_;
    std::array<ProgramSlot, 6> programmer_{};
};

// Gives the wizard model the view it requires while discarding all output, so the same model can
// run without a window.
class IngenWizardVisning : public TakstWizardVisning {
public:
    void SaetTitel(const std::string&) override {}
    void SaetOverskrift(const std::string&) override {}
    void VisSide(int) override {}
    void SaetTilbageAktiv(bool) override {}
    void SaetNaeste(const std::string&, bool) override {}
    void SaetGruppe(OrdningsGruppe) override {}
    void SaetStandardListe(const std::vector<std::string>&, int) override {}
    void SaetBrugerValg(int) override {}
    void SaetBeskrivelser(const std::string&, const std::string&) override {}
    void SaetLayout(const SideLayout&) override {}
    void VisOrdning(const TTakstOrdning&) override {}
    void SaetTekstFelt(TekstFelt, const std::string&) override {}
    void VisTakstGitter(const TakstGitter&) override {}
    void SaetFaner(const std::array<std::string, 6>&) override {}
    void SaetFaneTekst(int, const std::string&) override {}
    void VaelgFane(int) override {}
    void VisProgram(const ProgramSlot&) override {}
    void SaetStifeltAktiv(ProgramFelt, bool) override {}
    void SaetSkrivTakstfilSynlig(bool) override {}
    void Luk() override {}
};

int RunBind(const Args& args) {
    const bool shape = (args.size() == 2 && args[1] == "--free") ||
                       (args.size() == 3 && (args[1] == "--standard" || args[1] == "--user"));
    // Trim serves only to refuse a blank name; the connection name is passed on exactly as typed.
    if (!shape || Trim(args[0]).empty()) {
        return BadUsage(BindUsage());
    }
    // args[2] is read only after --user has matched, and the shape test has then ensured three
    // arguments. A negative index means the name is unknown.
    const int brugerArt = args[1] == "--user" ? BrugerArtIndeks(args[2]) : -1;
    if (args[1] == "--user" && brugerArt < 0) {
        const auto [foer, sidste] = BrugerArterCiteret();
        return BadUsage(Udfyld(Tr("Kommandolinje", "--user skal være en af %1 og %2"), {foer, sidste}));
    }
    Session session(std::nullopt);
    if (!session.Aabn()) {
        return kFailure;
    }
    SettingsStore& store = *session.h.store;
    StderrDialogs& dialogs = session.dialogs;
    TakstLager& lager = *session.lager;
    LagretForbindelse forbindelse(store, lager, args[0]);
    IngenWizardVisning visning;
    platform::PosixDurableFiles files;
    TakstWizardModel wizard(TakstWizardPorte{store, lager, dialogs, visning, forbindelse, files, {}, {}});
    // The wizard is opened before a choice is made, then stepped and closed, in the order a user
    // would go through it.
    wizard.Aabn();
    if (args[1] == "--standard") {
        const auto navne = lager.HentStandardOrdninger();
        const auto it = std::find(navne.begin(), navne.end(), args[2]);
        if (it == navne.end()) {
            return Failure(
                Udfyld(Tr("Kommandolinje", "Takstordningen '%1' findes ikke blandt standardordningerne."),
                       {args[2]}));
        }
        // The model takes a position, not a name: the second scheme in the list is passed as 1.
        // The position comes from the storage's own list, so the order must be the same as the
        // wizard's.
        wizard.VaelgStandard(static_cast<int>(it - navne.begin()));
    } else if (args[1] == "--user") {
        wizard.VaelgBruger(brugerArt);
    } else {
        wizard.VaelgGruppe(OrdningsGruppe::Gratis);
    }
    // Steps through the remaining pages with the values already there. The loop ends when the page
    // number passes kWizardSider, so it depends on Naeste moving forward each time.
    while (wizard.Side() <= kWizardSider) {
        wizard.Naeste();
    }
    wizard.Lukket();
    return kOk;
}

// The active calls of a period in the data files, as the call overview would mark them all.
class PeriodensOpkald : public OpkaldsUdvalg {
public:
    std::vector<ValgtOpkald> ValgteOpkald() const override { return opkald; }
    // The total is formatted with Danish conventions, whatever the regional settings of the
    // machine.
    std::string SamletVarighed() const override { return VarighedTekst(samlet, Regional::Danish()); }
    bool ErAaben() const override { return false; }
    void VisHint(const std::string&) override {}
    void AabnModal() override {}
    void SaetPrissammenligningsretur(bool) override {}

    std::vector<ValgtOpkald> opkald;
    std::int32_t samlet = 0;
};

// HH:MM or HH:MM:SS.
std::optional<TDateTime> ParseStart(const std::string& s) {
    // The length selects the form: "08:30" has five characters and is read without seconds, and
    // anything else must include them.
    return s.size() == 5 ? ParseClock(s, false) : ParseClock(s, true);
}

int RunCompare(const Args& args) {
    const auto c = ParseOptions(args, {{"--date"},
                                       {"--start"},
                                       {"--duration"},
                                       {"--megabytes"},
                                       {"--folder"},
                                       {"--from"},
                                       {"--to"},
                                       {"--connection"},
                                       {"--user"},
                                       {"--now"},
                                       {"--scheme", OptionKind::List}});
    if (!c) {
        return BadUsage(CompareUsage());
    }
    const auto has = [&](const char* n) { return c->Has(n); };
    // These options belong to a single call and the next group to a period; --scheme and --now fit
    // both and are left out of the test.
    const bool enkelt = has("--date") || has("--start") || has("--duration") || has("--megabytes");
    const bool oversigt =
        has("--folder") || has("--from") || has("--to") || has("--connection") || has("--user");
    // Equal flags mean options from both groups or from neither, and both are refused. After this
    // the chosen group's required options exist, so the Get calls below can be dereferenced.
    if (enkelt == oversigt || (enkelt && !(has("--date") && has("--start") && has("--duration"))) ||
        (oversigt && !(has("--folder") && has("--from") && has("--to")))) {
        return BadUsage(CompareUsage());
    }
    std::optional<TDateTime> dag, start, varighed, til, nu;
    if (enkelt) {
        dag = ParseDate(*c->Get("--date"));
        start = ParseStart(*c->Get("--start"));
        varighed = ParseClock(*c->Get("--duration"), true);
    } else {
        dag = ParseDate(*c->Get("--from"));
        til = ParseDate(*c->Get("--to"));
        // A period has no single start or duration. The zeros only satisfy the shared check below,
        // as the model receives these values solely for a single call.
        start = varighed = 0.0;
    }
    std::uint64_t megabytes = 0;
    if (has("--megabytes")) {
        // Only whole megabytes are accepted here, whereas the price command also takes decimals.
        const auto mb = ParseWhole<std::uint64_t>(*c->Get("--megabytes"));
        if (!mb) {
            return BadUsage(Tr("Kommandolinje", "--megabytes skal være et helt antal MB"));
        }
        megabytes = *mb;
    }
    if (has("--now") && !(nu = ParseClock(*c->Get("--now"), true))) {
        return BadUsage(Tr("Kommandolinje", "--now skal være et klokkeslæt som HH:MM:SS"));
    }
    if (!dag || !start || !varighed || (oversigt && !til)) {
        return BadUsage(CompareUsage());
    }

    // The time from --now is placed on the day of the call, or on the first day of the period when
    // a folder is compared.
    Session session(nu ? std::optional<TDateTime>(*dag + *nu) : std::nullopt);
    if (!session.Aabn()) {
        return kFailure;
    }
    SettingsStore& store = *session.h.store;
    StderrDialogs& dialogs = session.dialogs;
    TakstLager& lager = *session.lager;
    const Clock& clock = session.clock;
    TomPrissammenligningVisning visning;
    PrissammenligningModel model(PrissammenligningPorte{
        store, lager, dialogs, clock, visning, platform::ProgramFolder() + "takster.km2", {}});
    PeriodensOpkald periode;
    if (oversigt) {
        std::string mappe = *c->Get("--folder");
        // Gives the folder a closing slash before it is used: "logs" becomes "logs/". The empty
        // test must come first, since back() needs at least one character.
        if (mappe.empty() || mappe.back() != '/') {
            mappe += '/';
        }
        if (!std::filesystem::is_directory(mappe)) {
            return Failure(Udfyld(Tr("Kommandolinje", "Mappen findes ikke: %1"), {mappe}));
        }
        // The overview's own selection of the period's active calls.
        Udvaelgelse udvalg;
        udvalg.forbindelse = has("--connection") ? *c->Get("--connection") : "";
        udvalg.bruger = has("--user") ? *c->Get("--user") : "";
        // An exception from the filter or from reading the files becomes an ordinary failure
        // message, and the comparison is not run on part of the period.
        try {
            platform::PosixDurableFiles files;
            const Udvaelgelsesfilter filter(udvalg);
            IndlaesPeriodensPoster(files, mappe, *dag, *til, [&](const std::uint8_t* post) {
                // The filter works on the raw record, so only matching calls are decoded, kept and
                // added to the total duration.
                if (filter(post)) {
                    const TOpkald o = LaesOpkald(post);
                    periode.opkald.push_back(ValgtOpkald{o.Start, o.Klokken, o.Sek, o.Bytes});
                    periode.samlet += o.Sek;
                }
            });
        } catch (const std::exception& e) {
            return Failure(e.what());
        }
        // The model gets the address of periode, not a copy made here, so periode must stay alive
        // and unmoved until Beregn is done.
        model.SaetUdvalg(&periode);
    }
    model.Opret();
    model.SaetEnkelt(enkelt);
    if (enkelt) {
        model.SaetDag(*dag);
        model.SaetStart(*start);
        model.SaetVarighed(*varighed);
        model.SaetMegabytes(megabytes);
    }
    const auto& raekker = model.Raekker();
    const std::vector<std::string> valgte = c->All("--scheme");
    for (const std::string& navn : valgte) {
        // Rows are marked by index, so each requested name is looked up first. An unknown name
        // ends the command before any price is calculated; a repeated one just marks the same row
        // again.
        const auto it = std::find_if(raekker.begin(), raekker.end(),
                                     [&](const SammenligningsRaekke& r) { return r.Navn == navn; });
        if (it == raekker.end()) {
            return Failure(Udfyld(
                Tr("Kommandolinje", "Takstordningen '%1' findes ikke blandt standardordningerne."), {navn}));
        }
        model.SaetMarkeret(static_cast<int>(it - raekker.begin()), true);
    }
    // Without --scheme the whole list is compared.
    if (valgte.empty()) {
        model.MarkerAlle();
    }
    model.Beregn();
    std::vector<SammenligningsRaekke> ud;
    for (const SammenligningsRaekke& r : model.Raekker()) {
        // A marked scheme without a date is left out of the output, where the price command
        // refuses such a scheme with an error.
        if (r.Valgt && !r.Dato.empty()) {
            ud.push_back(r);
        }
    }
    // Names are compared by character code, not by Danish alphabetical order, so "Zone" comes
    // before "aften".
    std::sort(ud.begin(), ud.end(), [](const auto& a, const auto& b) { return a.Navn < b.Navn; });
    for (const SammenligningsRaekke& r : ud) {
        // The number in the second column is taken from the price text in the third, so the two
        // describe the same amount.
        std::printf("%s\t%d\t%s\t%s\n", r.Navn.c_str(), TalAfTekst(r.Pris), r.Pris.c_str(), r.Dato.c_str());
    }
    // The rows are printed even if a message box was raised during the run; the exit code then
    // reports failure, so scripts should check it.
    return dialogs.shown > 0 ? kFailure : kOk;
}

// The usage functions are passed by address rather than called here, so these lines build no
// translated text during static initialisation.
const Registration kSchemes{"schemes", &SchemesUsage, &RunSchemes};
const Registration kBind{"bind", &BindUsage, &RunBind};
const Registration kCompare{"compare", &CompareUsage, &RunCompare};

} // namespace

} // namespace km::cli
