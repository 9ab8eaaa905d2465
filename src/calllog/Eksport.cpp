/*
 * Turns a choice of overview rows into text for files, the clipboard and paper, and writes export
 * text to disk. A Raekkeudvalg is made first, from the selected rows or the full list, and then
 * goes to one of the text builders, which decode one row at a time in index order. The column
 * table decides which fields a separated export carries and how wide a printed field is. Text
 * stays UTF-8 until SkrivEksport converts it.
 */
#include "calllog/Eksport.h"

#include <numeric>
#include <utility>

#include "common/Tekst.h"
#include "common/Text.h"
#include "tariffs/DataTakst.h"

namespace km {

namespace {

constexpr const char* kCrLf = "\r\n";

// The data of a row in a separated export or a copy: megabytes as a number with one decimal ("12,3"),
// empty for a call without a count.
std::string DataFelt(const OversigtRaekke& r) {
    if (!r.Bytes) {
        return {};
    }
    const std::string mb = MBTekst(r.Bytes);
    // Cuts three bytes off the end, which takes a text like "12,3 MB" down to "12,3".
    return mb.substr(0, mb.size() - 3);
}

// A column's value in a separated export or a copy.
std::string EksportFelt(const OversigtRaekke& r, const OversigtKolonne& k) {
    return k.kilde == KolonneKilde::Data ? DataFelt(r) : r.Tekst(k.kolonne);
}

std::string UdenEfterfoelgendeMellemrum(std::string s) {
    // For a string of nothing but spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // the whole string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

} // namespace

Raekkeudvalg AlleRaekker(const Oversigt& o) {
    std::vector<int> index(static_cast<std::size_t>(o.Antal()));
    std::iota(index.begin(), index.end(), 0);
    // The result refers to o, so the overview must outlive it.
    return Raekkeudvalg(o, std::move(index));
}

Raekkeudvalg ValgteEllerAlle(const Oversigt& o) {
    std::vector<int> valgte = o.Valgte();
    return valgte.empty() ? AlleRaekker(o) : Raekkeudvalg(o, std::move(valgte));
}

std::string SepareretTekst(const Raekkeudvalg& raekker, EksportStil stil) {
    const char* sep =
        stil == EksportStil::Tabulator ? "\t" : (stil == EksportStil::Semikolon ? ";" : "\",\"");
    // With Komma the separator carries the inner quotes and this adds the outer two: fields a and
    // b become "a","b".
    const char* quote = stil == EksportStil::Komma ? "\"" : "";
    std::string out;
    for (std::size_t i = 0; i < raekker.size(); ++i) {
        const OversigtRaekke r = raekker[i];
        out += quote;
        // Empty before the first exported column; std::exchange then yields sep for the later
        // ones, so skipped columns leave no stray separator.
        const char* foer = "";
        for (const OversigtKolonne& k : kOversigtKolonneTabel) {
            if (k.eksport) {
                out += std::exchange(foer, sep);
                out += EksportFelt(r, k);
            }
        }
        out += quote;
        out += kCrLf;
    }
    return out;
}

std::string LogTekst(const Raekkeudvalg& raekker) {
    std::string out;
    for (std::size_t i = 0; i < raekker.size(); ++i) {
        const OversigtRaekke r = raekker[i];
        for (const std::string& linje : {r.Dato, r.Ugedag, r.Klokken, r.Forbindelse, r.Tid}) {
            out += linje;
            out += kCrLf;
        }
    }
    return out;
}

std::string KopiTekst(const Raekkeudvalg& raekker) {
    // A copy is the tab-separated export: unquoted, one row a line.
    return SepareretTekst(raekker, EksportStil::Tabulator);
}

std::string Filfejl() {
    return Tr("Eksport", "Kaldometer kan ikke skrive til filen. Måske anvendes den af et andet program.");
}

std::string TilpasFelt(const std::string& text, std::size_t width, bool hoejre) {
    const std::size_t n = Utf8Length(text);
    std::string out;
    if (n > width) {
        // Width counts characters, not bytes: at width 10 a text of 12 keeps 8 plus "..", and the
        // two closing spaces make 12. Below width 2 the guard stops the unsigned subtraction from
        // wrapping.
        out = Utf8Left(text, width >= 2 ? width - 2 : 0) + "..";
    } else if (n < width) {
        const std::string fyld(width - n, ' ');
        out = hoejre ? fyld + text : text + fyld;
    } else {
        out = text;
    }
    return out + "  ";
}

std::vector<std::string> Udskriftslinjer(const Raekkeudvalg& raekker, const OversigtTal& tal) {
    std::vector<std::string> linjer;
    std::string hoved = "   ";
    for (const OversigtKolonne& k : kOversigtKolonneTabel) {
        hoved += TilpasFelt(Trim(Overskrift(k.kolonne)), k.sidebredde, false);
    }
    linjer.push_back(hoved);
    linjer.emplace_back(" ");
    for (std::size_t i = 0; i < raekker.size(); ++i) {
        const OversigtRaekke r = raekker[i];
        std::string linje = "   ";
        for (const OversigtKolonne& k : kOversigtKolonneTabel) {
            linje += TilpasFelt(r.Tekst(k.kolonne), k.sidebredde, k.hoejre);
        }
        linjer.push_back(UdenEfterfoelgendeMellemrum(linje));
    }
    linjer.emplace_back("");
    linjer.push_back("   " + tal.Statuslinje[2]);
    linjer.push_back("   " + Udfyld(Tr("Eksport", "Samlet tid: %1"), {tal.Statuslinje[3]}));
    linjer.push_back("   " + Udfyld(Tr("Eksport", "Samlet beløb: %1"), {tal.Statuslinje[4]}));
    return linjer;
}

Udfald SkrivEksport(DurableFiles& files, const std::string& path, const std::string& utf8) {
    // Converted first, since the size written is that of the Windows-1252 bytes; ansi must live
    // through the call because the span only points into it.
    const std::string ansi = Utf8ToCp1252(utf8);
    const auto* data = reinterpret_cast<const std::uint8_t*>(ansi.data());
    if (const std::error_code ec =
            files.ReplaceAtomically(path, std::span<const std::uint8_t>(data, ansi.size()))) {
        return Udfald::Fejlet(Udfyld(Tr("Eksport", "%1: %2"), {path, ec.message()}));
    }
    return {};
}

} // namespace km
