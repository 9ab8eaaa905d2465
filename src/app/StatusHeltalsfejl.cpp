/*
 * Tells the user about the unreadable number first, then sends the replacement value to the
 * listeners of VisIFelt and last writes it to the settings. The first two steps happen even when
 * no connection is selected; the write needs a selected one.
 */
#include "app/StatusHeltalsfejl.h"

#include "app/Forbindelsesliste.h"
#include "app/TilslutPort.h"
#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "common/Tekst.h"
#include "common/Text.h"

namespace km {

void StatusHeltalsfejl::Heltalsfejl(const std::string& felt, const std::string& vaerdi) {
    dialogs_.Message(
        Udfyld(Tr("Heltalsfejl", "Integerfejl i feltet %1! Kaldometer forsøger selv at rette fejlen. "
                                 "Hvis denne meddelelse kommer igen, næste gang du åbner Kaldometer, "
                                 "så kontakt programmøren."),
               {felt}),
        kProgramnavn, DlgButtons::Ok, DlgIcon::None);
    VisIFelt.Send(felt, vaerdi);
    if (Tilslut == nullptr) {
        return;
    }
    // The texts are held in one local list, so the bounds check and the lookup below see the same
    // items.
    const auto liste = Tilslut->ListeTekster();
    const int valgt = Tilslut->ValgtIndeks();
    // "Opret ny forbindelse" has no section of its own.
    if (!Forbindelsesliste::ErForbindelse(valgt) || valgt >= static_cast<int>(liste.size())) {
        return;
    }
    store_.WriteString(ForbindelsesNoegle(Trim(liste[static_cast<std::size_t>(valgt)])), felt, vaerdi);
}

} // namespace km
