#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "calllog/Opkald.h"

// The call overview's columns, one row each: what the list, the export, the printed page, the window's
// stored widths and the command line know of a column. A new column is a new last enumerator and its row
// here; the switches over KolonneKilde show where a new kind of value needs code.
namespace km {

// In list order. Their numbers are stored ("Kol N", the command line's --sort), so a new one goes last.
enum class Kolonne { Dato, Ugedag, Klokken, Forbindelse, Tid, Pris, Bruger, Note, Data };
inline constexpr int kOversigtKolonner = static_cast<int>(Kolonne::Data) + 1;

// Where a column's text comes from, which also says how the list sorts by it.
enum class KolonneKilde {
    Dato,   // the short date of Start; by date
    Ugedag, // "ddd" of the date; by its text in upper case, equal ones by date
    Felt,   // a short string of the record; by its text in upper case, equal ones by date
    Pris,   // the Pris string; by its number
    Data,   // the call's megabytes, "–" without a count; by bytes, none first
};

struct OversigtKolonne {
    Kolonne kolonne;
    const char* overskrift; // the Danish caption; shown through Overskrift
    KolonneKilde kilde;
    OpkaldFelt felt;          // of Felt and Pris
    bool hoejre;              // right-aligned in the list and on the page
    int bredde;               // the list's width in the designed pixels (an 8-point font at 96 dpi)
    std::size_t sidebredde;   // characters on the printed page
    bool eksport;             // in the separated export and the copy
    const char* breddeNoegle; // the width as stored in "Oversigt"
    const char* json;         // the command line's key of its text
};

inline constexpr std::array<OversigtKolonne, kOversigtKolonner> kOversigtKolonneTabel = {{
    {Kolonne::Dato, "Dato", KolonneKilde::Dato, OpkaldFelt::Klokken, false, 50, 10, true, "Kol 0", "dato"},
    {Kolonne::Ugedag, "Ugedag", KolonneKilde::Ugedag, OpkaldFelt::Klokken, false, 50, 2, true, "Kol 1",
     "ugedag"},
    {Kolonne::Klokken, "Kl.", KolonneKilde::Felt, OpkaldFelt::Klokken, false, 40, 5, true, "Kol 2", "kl"},
    {Kolonne::Forbindelse, "Forbindelse", KolonneKilde::Felt, OpkaldFelt::Forbindelse, false, 100, 16, true,
     "Kol 3", "forbindelse"},
    {Kolonne::Tid, "Tid", KolonneKilde::Felt, OpkaldFelt::Tid, false, 55, 8, true, "Kol 4", "tid"},
    {Kolonne::Pris, "Pris", KolonneKilde::Pris, OpkaldFelt::Pris, true, 50, 6, true, "Kol 5", "pris"},
    {Kolonne::Bruger, "Bruger", KolonneKilde::Felt, OpkaldFelt::Bruger, false, 100, 12, false, "Kol 6",
     "bruger"},
    {Kolonne::Note, "Note", KolonneKilde::Felt, OpkaldFelt::Note, false, 100, 20, false, "Kol 7", "note"},
    {Kolonne::Data, "Data", KolonneKilde::Data, OpkaldFelt::Klokken, true, 60, 10, true, "Kol 8", "data"},
}};

constexpr const OversigtKolonne& KolonneAf(Kolonne k) {
    return kOversigtKolonneTabel[static_cast<std::size_t>(k)];
}

// Column k of the list (0 to kOversigtKolonner - 1).
constexpr const OversigtKolonne& KolonneAf(int k) {
    return kOversigtKolonneTabel[static_cast<std::size_t>(k)];
}

constexpr bool TabellenFoelgerKolonnerne() {
    for (std::size_t k = 0; k < kOversigtKolonneTabel.size(); ++k) {
        if (static_cast<std::size_t>(kOversigtKolonneTabel[k].kolonne) != k) {
            return false;
        }
    }
    return true;
}
static_assert(TabellenFoelgerKolonnerne(), "the table's rows are in the order of Kolonne");

// The column's caption in the run's language, for the list, its menu and the printed page.
std::string Overskrift(Kolonne k);

inline constexpr int kPrisKolonne = static_cast<int>(Kolonne::Pris);
inline constexpr int kDataKolonne = static_cast<int>(Kolonne::Data);

} // namespace km
