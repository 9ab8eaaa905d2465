/*
 * Gives each list column its caption by passing Tr the same Danish word that the column's row in
 * kOversigtKolonneTabel holds as overskrift, so the two must be changed together.
 */
#include "calllog/OversigtKolonner.h"

#include "common/Tekst.h"

namespace km {

std::string Overskrift(Kolonne k) {
    switch (k) {
    case Kolonne::Dato:
        return Tr("Oversigt", "Dato");
    case Kolonne::Ugedag:
        return Tr("Oversigt", "Ugedag");
    case Kolonne::Klokken:
        return Tr("Oversigt", "Kl.");
    case Kolonne::Forbindelse:
        return Tr("Oversigt", "Forbindelse");
    case Kolonne::Tid:
        return Tr("Oversigt", "Tid");
    case Kolonne::Pris:
        return Tr("Oversigt", "Pris");
    case Kolonne::Bruger:
        return Tr("Oversigt", "Bruger");
    case Kolonne::Note:
        return Tr("Oversigt", "Note");
    case Kolonne::Data:
        return Tr("Oversigt", "Data");
    }
    // Reached only by a value without a case above, such as a newly added enumerator; its caption
    // is then empty.
    return {};
}

} // namespace km
