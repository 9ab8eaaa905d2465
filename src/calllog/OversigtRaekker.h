#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calllog/Opkald.h"
#include "calllog/OversigtKolonner.h"
#include "common/Regional.h"

// The call overview's rows: the stored records as they were read, and beside each the few numbers that
// sorting and counting need, derived once when the row is made. A row's texts are decoded only when it is
// shown or handed out, so a list of a hundred years costs little more than its records' bytes.
namespace km {

// One row decoded: the texts of its columns and the numbers beside them.
struct OversigtRaekke {
    std::string Dato;   // the short date of Start
    std::string Ugedag; // "ddd"
    std::string Klokken;
    std::string Forbindelse;
    std::string Tid;
    std::string Pris;
    std::string Bruger;
    std::string Note;
    std::uint16_t Sek = 0;
    std::uint16_t Oere = 0;
    std::optional<std::uint64_t> Bytes; // the Data column

    std::int32_t Dag = 0;     // the caption read back, as whole days
    std::int32_t PrisTal = 0; // TalAfTekst of Pris
    std::string BrugerNoegle; // Bruger in upper case
    bool Valgt = false;

    // The text the list shows in the column.
    std::string Tekst(Kolonne k) const;
    std::string Tekst(int kolonne) const { return Tekst(KolonneAf(kolonne).kolonne); }
    // The short string of the record as decoded.
    const std::string& Felt(OpkaldFelt f) const;
};

// What the statistics count of the rows.
struct Optaelling {
    std::int64_t antal = 0;
    std::int64_t sek = 0;
    std::int64_t oere = 0;
    int valgte = 0;              // selected rows, counted or not
    std::int64_t dage = 0;       // distinct dates of the counted rows
    std::int64_t brugere = 0;    // distinct users of the counted rows, letter case ignored
    std::int64_t dataAntal = 0;  // counted rows that carry their bytes
    std::uint64_t dataBytes = 0; // ... and their bytes
};

class OversigtRaekker {
public:
    explicit OversigtRaekker(const Regional& r) : r_(r) {}

    int Antal() const { return static_cast<int>(raekker_.size()); }
    // No rows and no stored records.
    void Ryd();
    // Gives back room far beyond what the rows use (after a load, or when the list was emptied).
    void Tilpas();
    // A stored record (kOpkaldBytes) becomes a row before position, or at the end when position is out
    // of range.
    void Indsaet(const std::uint8_t* post, int position = -1);
    void Fjern(int index);
    // Removes every row whose flag is set (fjern has one flag per row).
    void FjernMarkerede(const std::vector<bool>& fjern);

    bool Valgt(int i) const { return raekker_[static_cast<std::size_t>(i)].valgt; }
    void SaetValgt(int i, bool valgt) { raekker_[static_cast<std::size_t>(i)].valgt = valgt; }
    void VaelgAlle(bool valgt);
    int AntalValgte() const;

    OversigtRaekke Raekke(int i) const;
    // The text of row i in the column, only that one decoded.
    std::string Tekst(int i, Kolonne k) const;
    std::string Tekst(int i, int kolonne) const { return Tekst(i, KolonneAf(kolonne).kolonne); }
    // The date the row's caption reads, as whole days.
    std::int32_t Dag(int i) const;
    std::uint16_t Sek(int i) const { return raekker_[static_cast<std::size_t>(i)].sek; }
    std::uint16_t Oere(int i) const { return raekker_[static_cast<std::size_t>(i)].oere; }
    std::optional<std::uint64_t> Bytes(int i) const;

    // Orders the rows by the column: "Dato" by date, "Pris" by its number, the others by their texts in
    // upper case, compared by the code page's character codes, equal texts by date; "Data" by bytes, calls
    // without a count first. Equal rows keep their
    // order; faldende reverses the comparison.
    void Sorter(int kolonne, bool faldende);

    // The rows counted (all, or only the selected ones).
    Optaelling Tael(bool alle) const;

private:
    // The numbers of one row; its texts stay in the stored record.
    struct Noegler {
        std::uint32_t post = 0; // index of the stored record
        std::int32_t dag = 0;   // the day of Start as DecodeDate counts it, kUdenDato (INT32_MIN) for no date
        std::int32_t pris = 0;
        std::uint32_t bruger = 0; // index into brugerNoegler_
        std::uint16_t sek = 0;
        std::uint16_t oere = 0;
        bool valgt = false;
        std::uint64_t bytes = kIngenBytes;
    };
    static constexpr std::uint64_t kIngenBytes = UINT64_MAX; // a call without a count
    struct DagTekster {
        std::string Dato;
        std::string Ugedag;
        std::int32_t Dag = 0;
    };

    std::size_t AntalPoster() const { return tekstStart_.size(); }
    // Keeps the record's day and short strings as stored.
    void Gem(const std::uint8_t* post, std::int32_t dag);
    std::int32_t PostDag(std::uint32_t post) const;
    std::string_view Felt(std::uint32_t post, OpkaldFelt felt) const;
    std::string Tekst(std::uint32_t post, OpkaldFelt felt) const;
    const DagTekster& Dagen(std::int32_t dag) const;
    std::uint32_t BrugerIndeks(const std::uint8_t* post);
    // Per stored record: the caption's date, or the rank of the column's text in upper case.
    const std::vector<std::uint32_t>& DatoNoegler() const;
    const std::vector<std::uint32_t>& TekstRang(int kolonne) const;
    void Ombyt(const std::vector<std::uint32_t>& orden);

    const Regional& r_;
    // Per stored record, in the order they came: its day, then its six short strings as stored (a length
    // byte and the bytes); where each record begins. A third of the record's bytes, nothing decoded.
    std::vector<char> tekster_; // its first brugt_ bytes are in use
    std::size_t brugt_ = 0;
    std::vector<std::uint32_t> tekstStart_;
    std::vector<Noegler> raekker_; // the rows, in list order
    // The users' names in upper case, each once; their index by the name in upper case and as stored,
    // and the few Bruger fields, as stored, found last.
    std::vector<std::string> brugerNoegler_;
    std::unordered_map<std::string, std::uint32_t> brugerIndeks_;
    std::unordered_map<std::string, std::uint32_t> raaBrugere_;
    static constexpr std::size_t kBrugerFelt = kBrugerKapacitet + 1;
    struct SenesteBruger {
        std::array<std::uint8_t, kBrugerFelt> felt{};
        std::uint32_t indeks = 0;
    };
    std::array<SenesteBruger, 4> senesteBrugere_{};
    std::size_t antalSeneste_ = 0;
    // Texts of a day, made once (the regional settings do not change during a run).
    mutable std::unordered_map<std::int32_t, DagTekster> dage_;
    // Sort keys per stored record, made at the first sort that needs them after the records changed.
    mutable std::vector<std::uint32_t> datoNoegler_;
    mutable std::array<std::vector<std::uint32_t>, kOversigtKolonner> rang_;
};

} // namespace km
