/*
 * Builds the stored call record from the dialog's fields, deriving its texts and the numbers
 * beside them, and supplies the dialog's two translated titles.
 */
#include "calllog/RedOpkald.h"

#include <algorithm>
#include <cstdio>

#include "common/Faelles.h"
#include "common/Tekst.h"

namespace km {

TOpkald DialogTilOpkald(const OpkaldFelter& f, const Regional& r) {
    TOpkald o;
    o.Status = 1;
    o.Start = DateOf(f.Dato);
    o.Klokken = FormatDateTime("hh:nn", TimeOf(f.Kl), r);
    o.Forbindelse = KlipTekst(f.Forbindelse, kForbindelseKapacitet);
    o.Tid = KlipTekst(TimeToStr(TimeOf(f.Varighed), r), kTidKapacitet);
    char pris[32];
    // Two digits of øre are forced because Oere below is read back from this text: 12 kr and 5 øre
    // gives 12,05, which TalAfTekst reads as 1205.
    std::snprintf(pris, sizeof pris, "%d,%.2d", std::clamp(f.Kr, 0, kMaksKr),
                  std::clamp(f.Oere, 0, kMaksOere));
    o.Pris = KlipTekst(pris, kPrisKapacitet);
    o.Bruger = KlipTekst(f.Bruger, kBrugerKapacitet);
    o.Note = KlipTekst(f.Note, kNoteKapacitet);
    o.Sek = static_cast<std::uint16_t>(SekunderAfTid(f.Varighed));
    o.Oere = static_cast<std::uint16_t>(TalAfTekst(o.Pris));
    o.Reserveret1 = 0;
    o.Reserveret2 = 0;
    return o;
}

std::string NytOpkaldTitel() {
    return Tr("RedOpkald", "Nyt opkald");
}

std::string RedigerOpkaldTitel() {
    return Tr("RedOpkald", "Rediger opkald");
}

} // namespace km
