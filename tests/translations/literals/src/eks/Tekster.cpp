// The literal check's fixture: lupdate and the check read it, nothing compiles it. Kun tr() ænser dette.
#include "eks/Ærgerlig.h"

void Tekster() {
    Tr("Eks", "Færdig %1");
    tr("Gem ændringer");
    QCoreApplication::translate("Eks", "Slet"
                                       " alt");
    qWarning("kaldometer: the file is not a file of the program");
    Besked("Filen kan ikke åbnes.");                 // found
    Besked("Der er " + std::to_string(2) + " fejl"); // found: one, not two
    reg.Read("Tilslut", "Højde");                    // a stored name
    Sti("/var/run/", "ppp*", "{\"opkald_med_data\":1}");
    /* "Ikke fundet: en kommentar" */
    Besked(u8"Ingen forbindelse"); // found
}
