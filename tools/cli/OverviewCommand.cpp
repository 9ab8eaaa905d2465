// kaldometer-cli overview: the call overview's list, statistics and changes, as the window makes them.

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calllog/Eksport.h"
#include "calllog/Opkaldsdata.h"
#include "calllog/Oversigt.h"
#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/Json.h"
#include "common/Dialogs.h"
#include "common/Regional.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "platform/Paths.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/SystemClock.h"
#include "platform/sqlite/UserHive.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km::cli {

namespace {

// The period, filters, sorting and selection that overview and export share.
std::string Udvalg() {
    return Tr(
        "Kommandolinje",
        "[--folder DIR] (--today | --month | --from YYYY-MM-DD --to YYYY-MM-DD | --file F) [--connection C] "
        "[--user U] [--deleted] [--today-is YYYY-MM-DD] [--sort KOLONNE]... [--select N[,N...]]");
}
// Option names are the same in every language, so this text stays outside Tr and is put into the
// usage as %2.
const std::string kFelter = "[--kr K] [--ore O] [--user U] [--note T]";

// The overview's rows follow every action, as text or with --json as JSON.
std::string OverviewKommando() {
    return "kaldometer-cli overview " + Udvalg() + " [--json]";
}

// %1 is the command with its selection, %2 the fields of a call.
std::string OverviewUsage() {
    return Udfyld(
        Tr("Kommandolinje",
           "%1\n"
           "    opkaldsoversigtens rækker i perioden, filtreret og sorteret, og summen af de valgte\n"
           "%1 --toggle-status\n"
           "    skifter de valgte rækkers status mellem slettet og gældende\n"
           "%1 --edit N [--date D] [--time HH:MM] [--connection C] [--duration HH:MM:SS] %2\n"
           "    retter række N, som redigeringsdialogen gør det\n"
           "%1 --new --date D --time HH:MM --connection C --duration HH:MM:SS %2\n"
           "    føjer et opkald til, som redigeringsdialogen gør det"),
        {OverviewKommando(), kFelter});
}

// Puts the reason before the usage text and gives kUsage. RunOverview also hands it to MedListe,
// so that errors found there show this command's usage.
int Usage(const std::string& why) {
    return BadUsage(Udfyld(Tr("Kommandolinje", "%1\nBrug: %2"), {why, OverviewUsage()}));
}

// Every message of the model goes to stderr; any of them makes the command fail.
class CliDialogs : public Dialogs {
public:
    // A question is answered Yes without being shown, so an action that asks for confirmation goes
    // ahead without a prompt. Other messages are printed and counted; the buttons and the default
    // answer play no part.
    DlgAnswer Message(const std::string& text, const std::string&, DlgButtons, DlgIcon icon,
                      DlgAnswer) override {
        if (icon != DlgIcon::Question) {
            ErrorLine(text);
            ++shown;
        }
        return DlgAnswer::Yes;
    }
    // Read by RunOverview after the action: above 0, the command ends with kFailure although the
    // listing was printed.
    int shown = 0;
};

// A clock whose date can be replaced while its time of day keeps running. It refers to the base
// clock without owning it, so the base must outlive it.
class FastUr : public Clock {
public:
    FastUr(const Clock& base, std::optional<TDateTime> idag) : base_(base), idag_(idag) {}
    std::int64_t TickCount() const override { return base_.TickCount(); }
    // With --today-is 2024-03-01 and the base clock at 14:30, this gives 2024-03-01 14:30. Without
    // a date the base's time passes through.
    TDateTime Now() const override { return idag_ ? *idag_ + TimeOf(base_.Now()) : base_.Now(); }

private:
    const Clock& base_;
    std::optional<TDateTime> idag_;
};

// The fields an edit or a new call sets.
constexpr OptionSpec kFeltTilvalg[] = {{"--date"}, {"--time"}, {"--connection"}, {"--duration"},
                                       {"--kr"},   {"--ore"},  {"--user"},       {"--note"}};

// Applies the given fields; the message of the first bad one.
Udfald Anvend(const Options& felter, OpkaldFelter& f) {
    // The fields are tried in the table's order, not the order on the command line: with both
    // --date and --note bad, the date is the one reported. Fields before the bad one have by then
    // been written to f.
    for (const OptionSpec& spec : kFeltTilvalg) {
        const std::string navn = spec.name;
        const std::optional<std::string> givet = felter.Get(navn);
        if (!givet) {
            // A field that was not given leaves f as it was, which lets an edit change just the
            // fields named.
            continue;
        }
        const std::string& vaerdi = *givet;
        if (navn == "--date") {
            const auto d = ParseDate(vaerdi);
            if (!d) {
                return Udfald::Fejlet(Udfyld(Tr("Kommandolinje", "Ugyldig dato: %1"), {vaerdi}));
            }
            f.Dato = *d;
        } else if (navn == "--time") {
            const auto t = ParseClock(vaerdi, false);
            if (!t) {
                return Udfald::Fejlet(Udfyld(Tr("Kommandolinje", "Ugyldigt klokkeslæt: %1"), {vaerdi}));
            }
            f.Kl = *t;
        } else if (navn == "--duration") {
            // A duration is a time of day: 24 hours or more cannot be given.
            const auto t = ParseClock(vaerdi, true);
            if (!t) {
                return Udfald::Fejlet(
                    Udfyld(Tr("Kommandolinje", "Ugyldig varighed: %1 (højst 23:59:59)"), {vaerdi}));
            }
            f.Varighed = *t;
        } else if (navn == "--kr" || navn == "--ore") {
            const auto n = ParseWhole<int>(vaerdi);
            const int maks = navn == "--kr" ? kMaksKr : kMaksOere;
            // ParseWhole refuses text such as "12x" or "1,50", and the range test refuses negative
            // amounts and those above the limit. 0 and the limit itself are accepted.
            if (!n || *n < 0 || *n > maks) {
                return Udfald::Fejlet(Udfyld(Tr("Kommandolinje", "Ugyldigt beløb: %1 (0 til %2)"),
                                             {vaerdi, std::to_string(maks)}));
            }
            (navn == "--kr" ? f.Kr : f.Oere) = *n;
        } else if (navn == "--connection") {
            f.Forbindelse = vaerdi;
        } else if (navn == "--user") {
            f.Bruger = vaerdi;
        } else if (navn == "--note") {
            // Measured with Utf8Length and not size(), since æ, ø and å take two bytes each in
            // UTF-8. The message has its 23 as fixed text, so a change of kNoteFeltLaengde needs a
            // change there and in its translations.
            if (Utf8Length(vaerdi) > kNoteFeltLaengde) {
                return Udfald::Fejlet(Tr("Kommandolinje", "En note har højst 23 tegn."));
            }
            f.Note = vaerdi;
        }
    }
    return {};
}

// The fields were checked when the command line was read.
class CliRedDialog : public RedOpkaldDialog {
public:
    explicit CliRedDialog(const Options& felter) : felter_(felter) {}
    // Stands in for the user: starts from the fields the model offers, replaces those given on the
    // command line and returns the result. The work is done on a copy, so a failure in Anvend
    // returns nothing instead of half-changed fields.
    std::optional<OpkaldFelter> Vis(const std::string&, const OpkaldFelter& felter) override {
        OpkaldFelter f = felter;
        if (!Anvend(felter_, f)) {
            return std::nullopt;
        }
        return f;
    }

private:
    const Options& felter_;
};

// The options as Fortolk reads them. The dates are still text here; MedListe parses them. An
// optional without a value means that the option was not given.
struct Kommando {
    std::optional<std::string> folder, fil, fra, til, idagEr;
    bool idag = false, maaned = false, slettede = false, json = false;
    std::string forbindelse, bruger;
    // Zero-based column numbers in the order given. MedListe applies them one after another.
    std::vector<int> sorteringer;
    std::vector<int> valgte; // 1-based
    enum class Handling { Ingen, Skift, Rediger, Ny } handling = Handling::Ingen;
    // 1-based, and set only together with Handling::Rediger.
    int redigerRaekke = 0;
    Options felter;
};

// The period, filters, sorting and selection that overview and export share.
constexpr OptionSpec kUdvalgTilvalg[] = {{"--folder"},
                                         {"--file"},
                                         {"--from"},
                                         {"--to"},
                                         {"--today-is"},
                                         {"--connection"},
                                         {"--user"},
                                         {"--select"},
                                         {"--sort", OptionKind::List},
                                         {"--today", OptionKind::Flag},
                                         {"--month", OptionKind::Flag},
                                         {"--deleted", OptionKind::Flag}};
// --new and --edit open the part with a call's fields, so the place of an option matters: in
// "--user A --edit 3 --user B", A filters the list and B becomes the user of row 3.
constexpr OptionSpec kOverviewTilvalg[] = {{"--json", OptionKind::Flag},
                                           {"--toggle-status", OptionKind::Flag},
                                           {"--new", OptionKind::Flag, kFeltTilvalg},
                                           {"--edit", OptionKind::Value, kFeltTilvalg}};
constexpr OptionSpec kEksportTilvalg[] = {
    // Given more than once, the last counts.
    {"--style", OptionKind::List},
    {"--output", OptionKind::List}};

// Joins the option tables in the order given, with their lengths deduced from the arrays. The
// copies still point to the names and parts of the constant tables, which last as long as the
// program.
template <std::size_t... N> std::vector<OptionSpec> Tilvalg(const OptionSpec (&... dele)[N]) {
    std::vector<OptionSpec> alle;
    (alle.insert(alle.end(), std::begin(dele), std::end(dele)), ...);
    return alle;
}

// Translates the options into k and returns the message of the first rule broken. k may be partly
// filled on failure, so it is to be used only after success. What depends on the loaded list, such
// as the highest row number, is checked later.
Udfald Fortolk(const Options& o, Kommando& k) {
    for (const std::string& v : o.All("--sort")) {
        const auto n = ParseWhole<int>(v);
        // Columns count from 0, so kOversigtKolonner itself is already one too many.
        if (!n || *n < 0 || *n >= kOversigtKolonner) {
            return Udfald::Fejlet(Udfyld(Tr("Kommandolinje", "--sort kræver en kolonne fra 0 til %1"),
                                         {std::to_string(kOversigtKolonner - 1)}));
        }
        k.sorteringer.push_back(*n);
    }
    k.idag = o.Has("--today");
    k.maaned = o.Has("--month");
    k.slettede = o.Has("--deleted");
    k.json = o.Has("--json");
    if (const auto v = o.Get("--folder")) {
        k.folder = WithFolderSlash(*v);
    }
    k.fil = o.Get("--file");
    k.fra = o.Get("--from");
    k.til = o.Get("--to");
    k.idagEr = o.Get("--today-is");
    // From here on, an option left out and one given with an empty value are the same.
    k.forbindelse = o.Get("--connection").value_or("");
    k.bruger = o.Get("--user").value_or("");
    if (const auto v = o.Get("--select")) {
        std::size_t from = 0;
        // Takes one number per round up to the next comma. For "1,3" the first round reads "1" and
        // sets from to 2; the second finds no comma, reads "3" and stops. An empty piece, as in
        // "1,,3" or "1,", is no number and fails.
        for (;;) {
            const std::size_t komma = v->find(',', from);
            const auto n = ParseWhole<int>(
                v->substr(from, komma == std::string::npos ? std::string::npos : komma - from));
            if (!n || *n < 1) {
                return Udfald::Fejlet(Tr("Kommandolinje", "--select kræver rækkenumre fra 1"));
            }
            k.valgte.push_back(*n);
            if (komma == std::string::npos) {
                break;
            }
            from = komma + 1;
        }
    }
    // The actions are counted before one is chosen, since the chain below would silently take the
    // first of two.
    const int handlinger =
        (o.Has("--toggle-status") ? 1 : 0) + (o.Has("--new") ? 1 : 0) + (o.Has("--edit") ? 1 : 0);
    if (handlinger > 1) {
        return Udfald::Fejlet(Tr("Kommandolinje", "Kun én handling ad gangen"));
    }
    if (o.Has("--toggle-status")) {
        k.handling = Kommando::Handling::Skift;
    } else if (o.Has("--new")) {
        k.handling = Kommando::Handling::Ny;
    } else if (const auto v = o.Get("--edit")) {
        const auto n = ParseWhole<int>(*v);
        // Only the lower limit can be checked here. RunOverview compares the number with the list
        // once that is loaded.
        if (!n || *n < 1) {
            return Udfald::Fejlet(Tr("Kommandolinje", "--edit kræver et rækkenummer"));
        }
        k.redigerRaekke = *n;
        k.handling = Kommando::Handling::Rediger;
    }
    // Without --new or --edit this part is empty, and the trial at the end then has nothing to
    // refuse.
    k.felter = o.Part();
    // --from and --to count as one choice. "--today --from D" gives 2 and fails; "--from D" alone
    // gives 1 and is caught by the comparison of the two halves below.
    const int valg = (k.idag ? 1 : 0) + (k.maaned ? 1 : 0) + (k.fra || k.til ? 1 : 0) + (k.fil ? 1 : 0);
    if (valg != 1 || (k.fra.has_value() != k.til.has_value())) {
        return Udfald::Fejlet(Tr("Kommandolinje", "Vælg én af --today, --month, --from og --to, --file"));
    }
    if (k.handling == Kommando::Handling::Ny) {
        for (const char* n : {"--date", "--time", "--connection", "--duration"}) {
            // Looks in the fields after --new only: a --connection placed before it is a filter
            // and does not meet the requirement. The remaining fields may be left out and then
            // keep what the model offers the dialog.
            if (!k.felter.Has(n)) {
                return Udfald::Fejlet(Udfyld(Tr("Kommandolinje", "--new kræver %1"), {n}));
            }
        }
    }
    // A trial on fields that are thrown away. A bad value is thus reported as bad usage before any
    // data is opened, and CliRedDialog can later apply the same options without a message of its
    // own.
    OpkaldFelter proeve;
    return Anvend(k.felter, proeve);
}

// The row's seconds and øre are no columns of the list. They follow the first version's columns, and the
// columns added since come after them, so that a script that counts fields keeps working.
constexpr Kolonne kFoerTallene = Kolonne::Note;

std::string IsoDato(const OversigtRaekke& r) {
    const CivilDate d = DecodeDate(static_cast<TDateTime>(r.Dag));
    // Ten characters and the terminator for a four-digit year fit with room to spare; snprintf
    // cuts off anything longer.
    char dato[16];
    std::snprintf(dato, sizeof dato, "%04d-%02d-%02d", d.year, d.month, d.day);
    return dato;
}

// A column of a row on a line: the date as YYYY-MM-DD, the data as its bytes (empty without a count), the
// others as the list shows them.
std::string LinjeFelt(const OversigtRaekke& r, const OversigtKolonne& k) {
    // The remaining kinds are named instead of covered by a default, so that a compiler that
    // checks switches over enums can point here when a kind is added.
    switch (k.kilde) {
    case KolonneKilde::Dato:
        return IsoDato(r);
    case KolonneKilde::Data:
        // The field stays in the line, though empty, so the columns after it do not move.
        return r.Bytes ? std::to_string(*r.Bytes) : std::string();
    case KolonneKilde::Ugedag:
    case KolonneKilde::Felt:
    case KolonneKilde::Pris:
        break;
    }
    return r.Tekst(k.kolonne);
}

// A column of a row in JSON: the date as YYYY-MM-DD, the data as its bytes ("bytes", null without a
// count) beside the text the list shows.
std::string JsonFelt(const OversigtRaekke& r, const OversigtKolonne& k) {
    const std::string noegle = JsonTekst(k.json) + ":";
    switch (k.kilde) {
    case KolonneKilde::Dato:
        return noegle + JsonTekst(IsoDato(r));
    case KolonneKilde::Data:
        // This one column gives two members, the count under the fixed key "bytes" and the shown
        // text under the column's own key.
        return "\"bytes\":" + (r.Bytes ? std::to_string(*r.Bytes) : std::string("null")) + "," + noegle +
               JsonTekst(r.Tekst(k.kolonne));
    case KolonneKilde::Ugedag:
    case KolonneKilde::Felt:
    case KolonneKilde::Pris:
        break;
    }
    return noegle + JsonTekst(r.Tekst(k.kolonne));
}

// The seconds and øre, after a separator, as integers.
std::string LinjeTal(const OversigtRaekke& r) {
    // Begins with its own separator, because Kolonnerne appends it straight after a column.
    // LinjeTal and JsonTal must therefore match the separator that Kolonnerne is called with.
    return "\t" + std::to_string(r.Sek) + "\t" + std::to_string(r.Oere);
}
std::string JsonTal(const OversigtRaekke& r) {
    return ",\"sek\":" + std::to_string(r.Sek) + ",\"oere\":" + std::to_string(r.Oere);
}

// A row's columns in the table's order, each as felt gives it, with skille between them and tal's
// seconds and øre after the column they follow.
using Feltskriver = std::string (*)(const OversigtRaekke&, const OversigtKolonne&);
std::string Kolonnerne(const OversigtRaekke& r, const char* skille, Feltskriver felt,
                       std::string (*tal)(const OversigtRaekke&)) {
    std::string out;
    for (const OversigtKolonne& k : kOversigtKolonneTabel) {
        // The first column is recognised by being the date, not by its position, so the table must
        // start with Kolonne::Dato for a row to begin without a separator.
        out += (k.kolonne == Kolonne::Dato ? "" : skille) + felt(r, k);
        // A row with the note "x", 65 seconds and 125 øre gives "x", 65 and 125 in a text line,
        // followed by the columns after the note.
        if (k.kolonne == kFoerTallene) {
            out += tal(r);
        }
    }
    return out;
}

// The same as one JSON document: seconds and øre as integers, the texts as the list shows them.
void UdskrivJson(const Oversigt& m) {
    // Row by row: a list of any length costs the memory of one row here.
    std::fputs("{\"rows\":[", stdout);
    std::string out;
    for (int i = 0; i < m.Antal(); ++i) {
        const OversigtRaekke r = m.Raekke(i);
        out = (i == 0 ? "{" : ",{") + Kolonnerne(r, ",", JsonFelt, JsonTal) + "}";
        std::fputs(out.c_str(), stdout);
    }
    const OversigtTal& t = m.Tal();
    // Starts the string afresh: the rows are already written, and this bracket closes their array.
    out = "],\"status\":[";
    for (std::size_t i = 0; i < t.Statuslinje.size(); ++i) {
        out += (i == 0 ? "" : ",") + JsonTekst(t.Statuslinje[i]);
    }
    // The shown texts, followed by two plain integers, the bytes and the number of calls with
    // data, which the text form does not print.
    out += "],\"statistik\":{\"dag_opkald\":" + JsonTekst(t.DagOpkald) +
           ",\"dag_tid\":" + JsonTekst(t.DagTid) + ",\"dag_kroner\":" + JsonTekst(t.DagKroner) +
           ",\"opkald_tid\":" + JsonTekst(t.OpkaldTid) + ",\"opkald_kroner\":" + JsonTekst(t.OpkaldKroner) +
           ",\"minut_kroner\":" + JsonTekst(t.MinutKroner) + ",\"dag_data\":" + JsonTekst(t.DagData) +
           ",\"opkald_data\":" + JsonTekst(t.OpkaldData) + ",\"data\":" + JsonTekst(t.DataIAlt) +
           ",\"bytes\":" + std::to_string(t.DataBytes) +
           ",\"opkald_med_data\":" + std::to_string(t.DataOpkald) + "}}\n";
    std::fputs(out.c_str(), stdout);
}

// The text form is one line per row, then a line starting with "status" and one starting with
// "statistik", which a reader can tell from rows by the first field.
void Udskriv(const Oversigt& m, bool json = false) {
    if (json) {
        UdskrivJson(m);
        return;
    }
    std::string linje;
    for (int i = 0; i < m.Antal(); ++i) {
        const OversigtRaekke r = m.Raekke(i);
        linje = Kolonnerne(r, "\t", LinjeFelt, LinjeTal) + "\n";
        std::fputs(linje.c_str(), stdout);
    }
    const OversigtTal& t = m.Tal();
    std::printf("status");
    for (const std::string& s : t.Statuslinje) {
        std::printf("\t%s", s.c_str());
    }
    std::printf("\nstatistik\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", t.DagOpkald.c_str(), t.DagTid.c_str(),
                t.DagKroner.c_str(), t.OpkaldTid.c_str(), t.OpkaldKroner.c_str(), t.MinutKroner.c_str(),
                t.DagData.c_str(), t.OpkaldData.c_str(), t.DataIAlt.c_str());
}

// What follows the loading, sorting and selection: the overview's action and listing, or an export.
using Efter = std::function<int(Oversigt& model, CliDialogs& dialogs, const Kommando& k, bool indlaest)>;

// The path that overview and export share: interpret the options, parse the dates, open a store,
// load the period, sort, select, compute the statistics and hand the model to efter. brug reports
// bad usage with the calling command's own text, and efter's result becomes the exit status. When
// the loading fails, efter is still called, with indlaest false and with sorting, selection and
// statistics skipped.
int MedListe(const Options& o, const std::function<int(const std::string&)>& brug, const Efter& efter) {
    Kommando k;
    if (const Udfald tolket = Fortolk(o, k); !tolket) {
        return brug(tolket.Besked());
    }
    std::optional<TDateTime> idagEr, fra, til;
    // The date is assigned inside the condition, and only when the option was given; otherwise
    // idagEr stays empty and FastUr follows the system clock.
    if (k.idagEr && !(idagEr = ParseDate(*k.idagEr))) {
        return brug(Udfyld(Tr("Kommandolinje", "Ugyldig dato: %1"), {*k.idagEr}));
    }
    // Reading *k.til is allowed because Fortolk has refused a --from without a --to.
    if (k.fra && (!(fra = ParseDate(*k.fra)) || !(til = ParseDate(*k.til)))) {
        return brug(Udfyld(Tr("Kommandolinje", "Ugyldig periode: %1 til %2"), {*k.fra, *k.til}));
    }

    const platform::SystemClock systemUr;
    // The store and the model both get this clock instead of systemUr, so they agree on the date
    // that --today-is sets.
    const FastUr ur(systemUr, idagEr);
    // The folder of the settings unless one is given.
    std::unique_ptr<Registry> registry;
    if (k.folder) {
        // With a folder given, the settings are an empty registry in memory, and the user's own
        // are not opened.
        registry = std::make_unique<MemoryRegistry>();
    } else {
        platform::UserHive hive = platform::OpenUserHive();
        if (!hive.registry) {
            return Failure(hive.error);
        }
        // Ownership moves out of hive, which ends with this block, while the store below uses the
        // registry until the function returns.
        registry = std::move(hive.registry);
    }
    SettingsStore store(*registry, ur);
    if (!k.folder) {
        FoelgSprogvalg(store);
    }
    if (k.folder) {
        // Gives the folder the same place in the store as one from the settings, so the code after
        // it needs no second path. The write goes to the registry in memory, since k.folder is
        // what chose it.
        store.WriteString("Start", "Opkaldsmappe", *k.folder);
    }
    const StartDefaults defaults(StartContext{platform::ProgramFolder(), platform::DataFolder(), 0, 0});
    platform::PosixDurableFiles files;
    const Opkaldsdata data(store, files, defaults.Text("Opkaldsmappe"));
    CliDialogs dialogs;
    IngenOversigtVisning visning;
    const Regional regional = Regional::Danish();
    // Declared after everything it is given, so it is destroyed before its data, dialogs, clock
    // and view.
    Oversigt model(OversigtPorte{data, dialogs, ur, visning}, regional);

    Udvaelgelse u;
    // Fortolk let exactly one choice through, so Udvalgt stands for either --from and --to or
    // --file. With --file both dates become 0.
    u.periode = k.idag ? Periodevalg::IDag : (k.maaned ? Periodevalg::DenneMaaned : Periodevalg::Udvalgt);
    u.fra = fra.value_or(0);
    u.til = til.value_or(0);
    u.forbindelse = k.forbindelse;
    u.bruger = k.bruger;
    // The option is turned round: without --deleted the valid calls are asked for, with it the
    // deleted ones.
    u.aktive = !k.slettede;
    if (!model.IndlaesOpkald(u, k.fil.has_value(), k.fil.value_or(""))) {
        return efter(model, dialogs, k, false);
    }
    for (const int kolonne : k.sorteringer) {
        // One call per --sort in the order given: "--sort 2 --sort 0" sorts by column 2 and then
        // by column 0.
        model.Sorter(kolonne);
    }
    std::vector<int> valgte;
    for (const int n : k.valgte) {
        // Checked after loading and sorting, so the numbers mean places in the list as it is
        // printed. In a list of 2, --select 2 becomes index 1 and --select 3 is bad usage.
        if (n > model.Antal()) {
            return brug(Udfyld(Tr("Kommandolinje", "Række %1 findes ikke; listen har %2"),
                               {std::to_string(n), std::to_string(model.Antal())}));
        }
        valgte.push_back(n - 1);
    }
    model.VaelgRaekker(valgte);
    // Must follow the selection, whose size it reads: the argument is true for no row or one row
    // and false from two on.
    model.OpdaterStatistik(model.AntalValgte() < 2);

    return efter(model, dialogs, k, true);
}

int RunOverview(const Args& args) {
    const std::vector<OptionSpec> tilvalg = Tilvalg(kUdvalgTilvalg, kOverviewTilvalg);
    const Resultat<Options> o = ReadOptions(args, tilvalg);
    if (!o.Ok()) {
        return Usage(o.Besked());
    }
    return MedListe(*o, Usage,
                    [](Oversigt& model, CliDialogs& dialogs, const Kommando& k, bool indlaest) -> int {
                        // No action is carried out on a list that was only partly loaded.
                        if (!indlaest) {
                            Udskriv(model, k.json); // the rows read before a failure
                            return static_cast<int>(kFailure);
                        }
                        CliRedDialog dialog(k.felter);
                        switch (k.handling) {
                        case Kommando::Handling::Ingen:
                            break;
                        case Kommando::Handling::Skift:
                            model.SkiftStatus(false);
                            break;
                        case Kommando::Handling::Rediger:
                            // Row numbers follow the sorting, as with --select. The test must come
                            // before the call, which takes the index from 0.
                            if (k.redigerRaekke > model.Antal()) {
                                return Usage(Udfyld(Tr("Kommandolinje", "Række %1 findes ikke"),
                                                    {std::to_string(k.redigerRaekke)}));
                            }
                            model.RedigerOpkald(k.redigerRaekke - 1, dialog);
                            break;
                        case Kommando::Handling::Ny:
                            model.NytOpkald(dialog);
                            break;
                        }
                        // Printed after the action, so the rows and figures are those the action
                        // left, also when it gave a message.
                        Udskriv(model, k.json);
                        // The count runs from the creation of the dialogs in MedListe, so a
                        // message during a successful loading also makes the command fail.
                        return dialogs.shown > 0 ? kFailure : kOk;
                    });
}

std::string EksportUsage() {
    return Udfyld(Tr("Kommandolinje",
                     "kaldometer-cli export --style comma|semicolon|tab|log|print|copy "
                     "[--output FILE] %1\n"
                     "    de valgte rækker (ingen valgt: alle) i eksportens form, til FILE eller "
                     "standard-ud"),
                  {Udvalg()});
}

int EksportBrug(const std::string& why) {
    return BadUsage(Udfyld(Tr("Kommandolinje", "%1\nBrug: %2"), {why, EksportUsage()}));
}

int RunEksport(const Args& args) {
    const std::vector<OptionSpec> tilvalg = Tilvalg(kUdvalgTilvalg, kEksportTilvalg);
    const Resultat<Options> o = ReadOptions(args, tilvalg);
    if (!o.Ok()) {
        return EksportBrug(o.Besked());
    }
    const std::vector<std::string> stile = o->All("--style");
    const std::vector<std::string> udfiler = o->All("--output");
    const std::optional<std::string> stil = stile.empty() ? std::nullopt : std::optional(stile.back());
    const std::optional<std::string> ud = udfiler.empty() ? std::nullopt : std::optional(udfiler.back());
    static const std::set<std::string> kStile = {"comma", "semicolon", "tab", "log", "print", "copy"};
    // Tested before MedListe, so a missing or unknown style ends the command before any settings
    // or data files are opened.
    if (!stil || kStile.count(*stil) == 0) {
        return UsageFailure(EksportUsage());
    }
    // The captures by reference hold because MedListe calls the function before it returns.
    return MedListe(
        *o, EksportBrug, [&](Oversigt& model, CliDialogs&, const Kommando&, bool indlaest) -> int {
            if (!indlaest) {
                return static_cast<int>(kFailure);
            }
            // Only SepareretTekst reads this. For log, copy and print the comma is a value without
            // effect.
            const EksportStil s = *stil == "tab"         ? EksportStil::Tabulator
                                  : *stil == "semicolon" ? EksportStil::Semikolon
                                                         : EksportStil::Komma;
            // The rows' texts; every style but the page is one row after another.
            const auto tekstAf = [&](const Raekkeudvalg& raekker) -> std::string {
                if (*stil == "log") {
                    return LogTekst(raekker);
                }
                if (*stil == "copy") {
                    return KopiTekst(raekker);
                }
                return SepareretTekst(raekker, s);
            };
            // The log takes every row of the list whatever --select says; the other styles take
            // the selected rows, or all when none is selected.
            const Raekkeudvalg raekker = *stil == "log" ? AlleRaekker(model) : ValgteEllerAlle(model);
            if (!ud && *stil != "print") {
                // Standard output takes the rows part by part: a long list never is one text in memory. The
                // file's bytes, or the clipboard text as the program shows it.
                constexpr std::size_t kDel = 4096;
                // 10000 rows go out in parts starting at 0, 4096 and 8192, the last with 1808
                // rows. This relies on the parts' texts joined together being the text of the
                // whole, so a style with a heading or a total cannot go this way.
                for (std::size_t fra = 0; fra < raekker.size(); fra += kDel) {
                    const std::string del = tekstAf(raekker.Del(fra, kDel));
                    // The copy style stays in UTF-8; the others are converted to the Windows-1252
                    // code page.
                    const std::string bytes = *stil == "copy" ? del : Utf8ToCp1252(del);
                    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
                }
                return static_cast<int>(kOk);
            }
            std::string tekst;
            if (*stil == "print") {
                // The page is made from all the rows together with the statistics, which is why
                // print is kept out of the writing in parts.
                for (const std::string& linje : Udskriftslinjer(raekker, model.Tal())) {
                    tekst += linje + "\n";
                }
            } else {
                tekst = tekstAf(raekker);
            }
            // Without --output only print gets this far; the other styles have returned above.
            if (!ud) {
                std::fwrite(tekst.data(), 1, tekst.size(), stdout); // the page as the program shows it
                return static_cast<int>(kOk);
            }
            platform::PosixDurableFiles files;
            // The text is handed over without conversion here. On failure the message from the
            // writing is put into the command's own as %1, and the status is kFailure.
            if (const Udfald skrevet = SkrivEksport(files, *ud, tekst); !skrevet) {
                return Failure(
                    Udfyld(Tr("Kommandolinje", "Kaldometer kan ikke skrive til filen. Måske anvendes "
                                               "den af et andet program. (%1)"),
                           {skrevet.Besked()}));
            }
            return static_cast<int>(kOk);
        });
}

// Two commands are registered from the same file, since both run through MedListe and differ in
// their option tables and in what they do with the model.
const Registration overview{"overview", &OverviewUsage, &RunOverview};
const Registration eksport{"export", &EksportUsage, &RunEksport};

} // namespace

} // namespace km::cli
