#include "calllog/OversigtRaekker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>

#include "calllog/Opkald.h"
#include "common/DateTime.h"
#include "common/Faelles.h"
#include "common/Text.h"
#include "tariffs/DataTakst.h"

namespace km {

namespace {

// Each Windows-1252 character in upper case by the rules of the files' texts, as its code page's bytes.
const std::array<std::string, 256>& StoreBogstaver() {
    static const std::array<std::string, 256> tabel = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            t[static_cast<std::size_t>(b)] = Utf8ToCp1252(FoldCase(Cp1252ToUtf8(std::string_view(&c, 1))));
        }
        return t;
    }();
    return tabel;
}

std::string StoreBogstaverAf(std::string_view cp1252) {
    const std::array<std::string, 256>& tabel = StoreBogstaver();
    std::string out;
    out.reserve(cp1252.size());
    for (const char c : cp1252) {
        out += tabel[static_cast<unsigned char>(c)];
    }
    return out;
}

constexpr std::int32_t kUdenDato = INT32_MIN;
// The most one record takes of the texts: its day and its fields at their capacities.
constexpr std::size_t kPladsPrPost = sizeof(std::int32_t) + kOpkaldBytes;

// The day of Start as DecodeDate counts it (rounded to the millisecond, cut toward zero), or kUdenDato.
std::int32_t StartDag(TDateTime start) {
    if (!ErDato(start)) {
        return kUdenDato;
    }
    // Away from midnight the rounding cannot move the day.
    const double hel = std::trunc(start);
    const double brok = std::abs(start - hel);
    if (brok > 1e-7 && brok < 1.0 - 1e-7) {
        return static_cast<std::int32_t>(hel);
    }
    return static_cast<std::int32_t>(DateOf(start));
}

// Keys of 32 bits that order as the signed numbers do, or the other way round.
std::uint32_t SorteringsNoegle(std::int32_t v, bool faldende) {
    const std::uint32_t u = static_cast<std::uint32_t>(v) ^ 0x80000000u;
    return faldende ? ~u : u;
}

// Orders the positions in orden by noegle[position], stably: a radix sort of the key beside the position,
// two passes of 16 bits, so that a sort of any size is a few sweeps over memory.
void SorterStabilt(std::vector<std::uint32_t>& orden, const std::vector<std::uint32_t>& noegle) {
    const std::size_t n = orden.size();
    std::vector<std::uint64_t> par(n);
    for (std::size_t i = 0; i < n; ++i) {
        par[i] = (std::uint64_t{noegle[orden[i]]} << 32) | orden[i];
    }
    std::vector<std::uint64_t> ud(n);
    std::vector<std::size_t> antal(1 << 16);
    for (const int skift : {32, 48}) {
        std::fill(antal.begin(), antal.end(), 0);
        for (const std::uint64_t p : par) {
            ++antal[(p >> skift) & 0xFFFF];
        }
        if (std::find(antal.begin(), antal.end(), n) != antal.end()) {
            continue; // one value of this digit: nothing moves
        }
        std::size_t sum = 0;
        for (std::size_t& a : antal) {
            sum += std::exchange(a, sum);
        }
        for (const std::uint64_t p : par) {
            ud[antal[(p >> skift) & 0xFFFF]++] = p;
        }
        par.swap(ud);
    }
    for (std::size_t i = 0; i < n; ++i) {
        orden[i] = static_cast<std::uint32_t>(par[i]);
    }
}

} // namespace

const std::string& OversigtRaekke::Felt(OpkaldFelt f) const {
    switch (f) {
    case OpkaldFelt::Klokken:
        return Klokken;
    case OpkaldFelt::Forbindelse:
        return Forbindelse;
    case OpkaldFelt::Tid:
        return Tid;
    case OpkaldFelt::Pris:
        return Pris;
    case OpkaldFelt::Bruger:
        return Bruger;
    case OpkaldFelt::Note:
        return Note;
    }
    return Note;
}

std::string OversigtRaekke::Tekst(Kolonne k) const {
    const OversigtKolonne& kol = KolonneAf(k);
    switch (kol.kilde) {
    case KolonneKilde::Dato:
        return Dato;
    case KolonneKilde::Ugedag:
        return Ugedag;
    case KolonneKilde::Felt:
    case KolonneKilde::Pris:
        return Felt(kol.felt);
    case KolonneKilde::Data:
        return MBTekst(Bytes);
    }
    return {};
}

void OversigtRaekker::Ryd() {
    // The room stays for the next load of a list of about this size.
    raekker_.clear();
    tekstStart_.clear();
    brugt_ = 0;
    datoNoegler_.clear();
    for (std::vector<std::uint32_t>& r : rang_) {
        r.clear();
    }
}

void OversigtRaekker::Tilpas() {
    constexpr std::size_t kLille = 1024;
    if (raekker_.capacity() > 2 * raekker_.size() + kLille) {
        raekker_.shrink_to_fit();
        tekstStart_.shrink_to_fit();
    }
    if (tekster_.size() > 2 * brugt_ + kLille * kPladsPrPost) {
        tekster_.resize(brugt_);
        tekster_.shrink_to_fit();
    }
}

std::uint32_t OversigtRaekker::BrugerIndeks(const std::uint8_t* post) {
    // A list has few users: the fields seen last are compared whole (length byte, name and the rest of the
    // field, as a writer that pads with zeros leaves them) before any hashing.
    const std::uint8_t* felt = post + kOpkaldFeltPlads[static_cast<int>(OpkaldFelt::Bruger)].offset;
    for (std::size_t i = 0; i < antalSeneste_; ++i) {
        if (std::memcmp(senesteBrugere_[i].felt.data(), felt, kBrugerFelt) == 0) {
            return senesteBrugere_[i].indeks;
        }
    }
    const std::string_view bruger = RaaTekst(post, OpkaldFelt::Bruger);
    auto raa = raaBrugere_.find(std::string(bruger));
    if (raa == raaBrugere_.end()) {
        std::string noegle = FoldCase(Cp1252ToUtf8(bruger));
        const auto [it, ny] =
            brugerIndeks_.try_emplace(noegle, static_cast<std::uint32_t>(brugerNoegler_.size()));
        if (ny) {
            brugerNoegler_.push_back(std::move(noegle));
        }
        raa = raaBrugere_.emplace(std::string(bruger), it->second).first;
    }
    antalSeneste_ = std::min(antalSeneste_ + 1, senesteBrugere_.size());
    std::rotate(senesteBrugere_.begin(),
                senesteBrugere_.begin() + static_cast<std::ptrdiff_t>(antalSeneste_) - 1,
                senesteBrugere_.begin() + static_cast<std::ptrdiff_t>(antalSeneste_));
    std::memcpy(senesteBrugere_.front().felt.data(), felt, kBrugerFelt);
    senesteBrugere_.front().indeks = raa->second;
    return raa->second;
}

void OversigtRaekker::Indsaet(const std::uint8_t* post, int position) {
    // Made in its place: a row put together beside it and copied would wait on its own stores.
    const bool tilSidst = position < 0 || position >= Antal();
    Noegler& n = tilSidst ? raekker_.emplace_back() : *raekker_.emplace(raekker_.begin() + position);
    n.post = static_cast<std::uint32_t>(AntalPoster());
    n.dag = StartDag(RaaStart(post));
    // Only ASCII digits and "-" count, which the code page and UTF-8 write alike.
    n.pris = TalAfTekst(RaaTekst(post, OpkaldFelt::Pris));
    n.bruger = BrugerIndeks(post);
    n.sek = RaaSek(post);
    n.oere = RaaOere(post);
    n.valgt = false;
    n.bytes = RaaHarBytes(post) ? RaaBytes(post).value_or(kIngenBytes) : kIngenBytes;
    Gem(post, n.dag);
}

void OversigtRaekker::Fjern(int index) {
    raekker_.erase(raekker_.begin() + index);
}

void OversigtRaekker::FjernMarkerede(const std::vector<bool>& fjern) {
    std::size_t i = 0;
    std::erase_if(raekker_, [&](const Noegler&) { return fjern[i++]; });
}

void OversigtRaekker::VaelgAlle(bool valgt) {
    for (Noegler& n : raekker_) {
        n.valgt = valgt;
    }
}

int OversigtRaekker::AntalValgte() const {
    return static_cast<int>(
        std::count_if(raekker_.begin(), raekker_.end(), [](const Noegler& n) { return n.valgt; }));
}

namespace {

// Copies field I whole at its fixed size (the next one is written over its unused end) and cuts its length
// byte to the capacity; returns where the next one goes.
template <std::size_t I> char* KopierFelt(char* ud, const std::uint8_t* post) {
    constexpr OpkaldFeltPlads f = kOpkaldFeltPlads[I];
    std::memcpy(ud, post + f.offset, f.kapacitet + 1);
    const std::size_t laengde = std::min<std::size_t>(post[f.offset], f.kapacitet);
    *ud = static_cast<char>(laengde);
    return ud + 1 + laengde;
}

template <std::size_t... I>
char* KopierFelter(char* ud, const std::uint8_t* post, std::index_sequence<I...>) {
    ((ud = KopierFelt<I>(ud, post)), ...);
    return ud;
}

} // namespace

void OversigtRaekker::Gem(const std::uint8_t* post, std::int32_t dag) {
    // Written in place: room for a whole record is kept beyond what is used.
    if (brugt_ + kPladsPrPost > tekster_.size()) {
        tekster_.resize(std::max(2 * tekster_.size(), brugt_ + kPladsPrPost));
    }
    tekstStart_.push_back(static_cast<std::uint32_t>(brugt_));
    char* ud = tekster_.data() + brugt_;
    std::memcpy(ud, &dag, sizeof dag);
    const char* slut =
        KopierFelter(ud + sizeof dag, post, std::make_index_sequence<std::size(kOpkaldFeltPlads)>());
    brugt_ = static_cast<std::size_t>(slut - tekster_.data());
}

std::int32_t OversigtRaekker::PostDag(std::uint32_t post) const {
    std::int32_t dag = 0;
    std::memcpy(&dag, tekster_.data() + tekstStart_[post], sizeof dag);
    return dag;
}

std::string_view OversigtRaekker::Felt(std::uint32_t post, OpkaldFelt felt) const {
    const char* p = tekster_.data() + tekstStart_[post] + sizeof(std::int32_t);
    for (int f = 0; f < static_cast<int>(felt); ++f) {
        p += 1 + static_cast<unsigned char>(*p);
    }
    return {p + 1, static_cast<unsigned char>(*p)};
}

std::string OversigtRaekker::Tekst(std::uint32_t post, OpkaldFelt felt) const {
    return Cp1252ToUtf8(Felt(post, felt));
}

const OversigtRaekker::DagTekster& OversigtRaekker::Dagen(std::int32_t dag) const {
    static const DagTekster ingen;
    if (dag == kUdenDato) {
        return ingen;
    }
    auto it = dage_.find(dag);
    if (it == dage_.end()) {
        DagTekster t;
        const auto dato = static_cast<TDateTime>(dag);
        t.Dato = DateToStr(dato, r_);
        t.Ugedag = FormatDateTime("ddd", dato, r_);
        // The row's date is what its caption says.
        t.Dag = static_cast<std::int32_t>(std::floor(StrToDate(t.Dato, r_).value_or(dato)));
        it = dage_.emplace(dag, std::move(t)).first;
    }
    return it->second;
}

std::int32_t OversigtRaekker::Dag(int i) const {
    return Dagen(raekker_[static_cast<std::size_t>(i)].dag).Dag;
}

std::optional<std::uint64_t> OversigtRaekker::Bytes(int i) const {
    const std::uint64_t b = raekker_[static_cast<std::size_t>(i)].bytes;
    return b == kIngenBytes ? std::nullopt : std::optional<std::uint64_t>(b);
}

std::string OversigtRaekker::Tekst(int i, Kolonne k) const {
    const Noegler& n = raekker_[static_cast<std::size_t>(i)];
    const OversigtKolonne& kol = KolonneAf(k);
    switch (kol.kilde) {
    case KolonneKilde::Dato:
        return Dagen(n.dag).Dato;
    case KolonneKilde::Ugedag:
        return Dagen(n.dag).Ugedag;
    case KolonneKilde::Felt:
    case KolonneKilde::Pris:
        return Tekst(n.post, kol.felt);
    case KolonneKilde::Data:
        return MBTekst(Bytes(i));
    }
    return {};
}

OversigtRaekke OversigtRaekker::Raekke(int i) const {
    const Noegler& n = raekker_[static_cast<std::size_t>(i)];
    const DagTekster& dag = Dagen(n.dag);
    OversigtRaekke r;
    r.Dato = dag.Dato;
    r.Ugedag = dag.Ugedag;
    r.Dag = dag.Dag;
    r.Klokken = Tekst(n.post, OpkaldFelt::Klokken);
    r.Forbindelse = Tekst(n.post, OpkaldFelt::Forbindelse);
    r.Tid = Tekst(n.post, OpkaldFelt::Tid);
    r.Pris = Tekst(n.post, OpkaldFelt::Pris);
    r.Bruger = Tekst(n.post, OpkaldFelt::Bruger);
    r.Note = Tekst(n.post, OpkaldFelt::Note);
    r.Sek = n.sek;
    r.Oere = n.oere;
    r.Bytes = Bytes(i);
    r.PrisTal = n.pris;
    r.BrugerNoegle = brugerNoegler_[n.bruger];
    r.Valgt = n.valgt;
    return r;
}

// --- sorting ------------------------------------------------------------------------------------

const std::vector<std::uint32_t>& OversigtRaekker::DatoNoegler() const {
    const std::size_t poster = AntalPoster();
    if (datoNoegler_.size() != poster) {
        datoNoegler_.resize(poster);
        for (std::uint32_t p = 0; p < poster; ++p) {
            datoNoegler_[p] = SorteringsNoegle(Dagen(PostDag(p)).Dag, false);
        }
    }
    return datoNoegler_;
}

const std::vector<std::uint32_t>& OversigtRaekker::TekstRang(int kolonne) const {
    std::vector<std::uint32_t>& rang = rang_[static_cast<std::size_t>(kolonne)];
    const std::size_t poster = AntalPoster();
    if (rang.size() == poster) {
        return rang;
    }
    // Each record's text in upper case, each distinct text once; their order gives the ranks.
    std::unordered_map<std::string, std::uint32_t> tekster;
    std::vector<std::uint32_t> tekstAf(poster);
    std::string noegle;
    for (std::uint32_t p = 0; p < poster; ++p) {
        // The weekday is made from the date; the others are the stored texts.
        const OversigtKolonne& kol = KolonneAf(kolonne);
        noegle = kol.kilde == KolonneKilde::Ugedag ? Utf8ToCp1252(FoldCase(Dagen(PostDag(p)).Ugedag))
                                                   : StoreBogstaverAf(Felt(p, kol.felt));
        tekstAf[p] = tekster.try_emplace(noegle, static_cast<std::uint32_t>(tekster.size())).first->second;
    }
    std::vector<const std::string*> forskellige(tekster.size());
    for (const auto& [tekst, i] : tekster) {
        forskellige[i] = &tekst;
    }
    std::vector<std::uint32_t> orden(forskellige.size());
    std::iota(orden.begin(), orden.end(), 0u);
    std::sort(orden.begin(), orden.end(),
              [&](std::uint32_t a, std::uint32_t b) { return *forskellige[a] < *forskellige[b]; });
    std::vector<std::uint32_t> rangAf(orden.size());
    for (std::size_t r = 0; r < orden.size(); ++r) {
        rangAf[orden[r]] = static_cast<std::uint32_t>(r);
    }
    rang.resize(poster);
    for (std::size_t p = 0; p < poster; ++p) {
        rang[p] = rangAf[tekstAf[p]];
    }
    return rang;
}

void OversigtRaekker::Ombyt(const std::vector<std::uint32_t>& orden) {
    std::vector<Noegler> sorteret;
    sorteret.reserve(raekker_.size());
    for (const std::uint32_t i : orden) {
        sorteret.push_back(raekker_[i]);
    }
    raekker_ = std::move(sorteret);
}

void OversigtRaekker::Sorter(int kolonne, bool faldende) {
    std::vector<std::uint32_t> orden(raekker_.size());
    std::iota(orden.begin(), orden.end(), 0u);
    std::vector<std::uint32_t> noegle(raekker_.size());
    // The key of each row by its position before the sort.
    const auto efter = [&](const auto& noegleAf) {
        for (std::size_t i = 0; i < raekker_.size(); ++i) {
            noegle[i] = noegleAf(raekker_[i]);
        }
        SorterStabilt(orden, noegle);
    };
    const auto efterDato = [&] {
        const std::vector<std::uint32_t>& dato = DatoNoegler();
        efter([&](const Noegler& n) { return faldende ? ~dato[n.post] : dato[n.post]; });
    };
    switch (KolonneAf(kolonne).kilde) {
    case KolonneKilde::Data: {
        // The rank of each row's bytes among the distinct values; no count (the largest value) ranks last
        // in the order of the values and is made first.
        std::vector<std::uint64_t> vaerdier;
        vaerdier.reserve(raekker_.size());
        for (const Noegler& n : raekker_) {
            vaerdier.push_back(n.bytes + 1); // no count wraps to 0
        }
        std::sort(vaerdier.begin(), vaerdier.end());
        vaerdier.erase(std::unique(vaerdier.begin(), vaerdier.end()), vaerdier.end());
        efterDato();
        efter([&](const Noegler& n) {
            const auto r = static_cast<std::uint32_t>(
                std::lower_bound(vaerdier.begin(), vaerdier.end(), n.bytes + 1) - vaerdier.begin());
            return faldende ? ~r : r;
        });
        break;
    }
    case KolonneKilde::Pris:
        efter([&](const Noegler& n) { return SorteringsNoegle(n.pris, faldende); });
        break;
    case KolonneKilde::Dato:
        efterDato();
        break;
    case KolonneKilde::Ugedag:
    case KolonneKilde::Felt: {
        // By date first, then stably by text: equal texts stay in the order of their dates.
        efterDato();
        const std::vector<std::uint32_t>& rang = TekstRang(kolonne);
        efter([&](const Noegler& n) { return faldende ? ~rang[n.post] : rang[n.post]; });
        break;
    }
    }
    Ombyt(orden);
}

// --- counting -----------------------------------------------------------------------------------

Optaelling OversigtRaekker::Tael(bool alle) const {
    Optaelling t;
    std::vector<bool> brugere(brugerNoegler_.size(), false);
    std::int32_t foersteDag = INT32_MAX;
    std::int32_t sidsteDag = INT32_MIN;
    bool udenDato = false;
    for (const Noegler& n : raekker_) {
        t.valgte += n.valgt ? 1 : 0;
        if (!alle && !n.valgt) {
            continue;
        }
        ++t.antal;
        t.sek += n.sek;
        t.oere += n.oere;
        if (n.bytes != kIngenBytes) {
            ++t.dataAntal;
            t.dataBytes = std::min(t.dataBytes + n.bytes, kMaksDataBytes << 16);
        }
        if (!brugere[n.bruger]) {
            brugere[n.bruger] = true;
            ++t.brugere;
        }
        if (n.dag == kUdenDato) {
            udenDato = true;
        } else {
            foersteDag = std::min(foersteDag, n.dag);
            sidsteDag = std::max(sidsteDag, n.dag);
        }
    }
    if (t.valgte < 2) {
        return t; // the days are the period's, not counted
    }
    // The distinct days of Start, then the distinct dates their captions read.
    std::vector<bool> dag(foersteDag <= sidsteDag ? static_cast<std::size_t>(sidsteDag - foersteDag) + 1 : 0);
    for (const Noegler& n : raekker_) {
        if ((alle || n.valgt) && n.dag != kUdenDato) {
            dag[static_cast<std::size_t>(n.dag - foersteDag)] = true;
        }
    }
    std::vector<std::int32_t> datoer;
    if (udenDato) {
        datoer.push_back(Dagen(kUdenDato).Dag);
    }
    for (std::size_t d = 0; d < dag.size(); ++d) {
        if (dag[d]) {
            datoer.push_back(Dagen(foersteDag + static_cast<std::int32_t>(d)).Dag);
        }
    }
    std::sort(datoer.begin(), datoer.end());
    t.dage = std::unique(datoer.begin(), datoer.end()) - datoer.begin();
    return t;
}

} // namespace km
