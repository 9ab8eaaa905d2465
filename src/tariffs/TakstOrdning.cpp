#include "tariffs/TakstOrdning.h"

#include <algorithm>
#include <utility>

#include "common/Dialogs.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/Noegler.h"
#include "settings/SettingsStore.h"

namespace km {

static_assert(noegler::forbindelse::Gruppe.standard == static_cast<std::int32_t>(OrdningsGruppe::Standard));

namespace {

// The separators every scheme is read and written with, whatever the locale says.
Regional MedFasteSkilletegn(const Regional& user) {
    Regional r = user;
    r.dateSeparator = ".";
    r.timeSeparator = ":";
    return r;
}

std::string TidTekst(TDateTime t) {
    static const Regional kKolon = MedFasteSkilletegn(Regional::Danish());
    return FormatDateTime("hh:nn:ss", t, kKolon);
}

TDateTime LaesTid(const SettingsStore& store, const std::string& section, const KlokkeNoegle& key) {
    const std::string text = store.ReadString(section, key.navn, "");
    if (text.empty()) {
        return key.standard;
    }
    // A malformed time reads as its default, as a missing one does.
    const auto t = StrToTime(text);
    return t ? *t : key.standard;
}

} // namespace

TakstLager::TakstLager(SettingsStore& store, Dialogs& dialogs) : store_(store), dialogs_(dialogs) {}

TakstLager::TakstLager(SettingsStore& store, Dialogs& dialogs, Regional regional)
    : store_(store), dialogs_(dialogs), regional_(std::move(regional)) {}

std::string TakstLager::IDag() const {
    return DateToStr(store_.clock().Today(),
                     MedFasteSkilletegn(regional_ ? *regional_ : Regional::Current()));
}

std::string TakstLager::LaesTakstOrdning(const std::string& s, TTakstOrdning& o) const {
    namespace k = noegler::takst;
    o.Taksttype = LaesTakstArt(store_, s, TTakstOrdning{}.Taksttype);
    o.Opkaldstakst = store_.Laes(s, k::Opkaldstakst);
    o.Takst1 = store_.Laes(s, k::Takst1);
    o.Takst2 = store_.Laes(s, k::Takst2);
    o.Takst3 = store_.Laes(s, k::Takst3);
    o.Takst4 = store_.Laes(s, k::Takst4);
    o.RabatTakst = store_.Laes(s, k::RabatTakst);
    o.MinTilRabat = store_.Laes(s, k::MinTilRabat);
    o.Periode1 = LaesTid(store_, s, k::Periode1);
    o.Periode2 = LaesTid(store_, s, k::Periode2);
    o.Periode3 = LaesTid(store_, s, k::Periode3);
    o.Periode4 = LaesTid(store_, s, k::Periode4);
    o.Hellig = store_.Laes(s, k::Hellig);
    o.OpkaldVForb = store_.Laes(s, k::OpkaldVForb);
    o.RoeretLoeftes = store_.Laes(s, k::RoeretLoeftes);
    o.OpkaldNormal = store_.Laes(s, k::OpkaldNormal);
    o.OpkaldNedsat = store_.Laes(s, k::OpkaldNedsat);
    o.OpkaldsTid = store_.Laes(s, k::OpkaldsTid);
    o.OpkaldsTidNedsat = store_.Laes(s, k::OpkaldsTidNedsat);
    o.Loerdag = store_.Laes(s, k::Loerdag);
    o.Soendag = store_.Laes(s, k::Soendag);
    o.NormalTimer = store_.Laes(s, k::NormalTimer);
    o.BilligTimer = store_.Laes(s, k::BilligTimer);
    o.Maaneder = store_.Laes(s, k::Maaneder);
    o.StartILavTakst = store_.Laes(s, k::StartILavTakst);
    o.RabatEfter = LaesTid(store_, s, k::RabatEfter);
    o.MBTakst = store_.Laes(s, k::MBTakst);
    o.MBKvote = store_.Laes(s, k::MBKvote);
    o.MBOverTakst = store_.Laes(s, k::MBOverTakst);
    o.Dato = store_.ReadString(s, k::Dato.navn, IDag());
    return o.Dato;
}

void TakstLager::GemTakstOrdning(const std::string& s, const TTakstOrdning& o) {
    namespace k = noegler::takst;
    GemTakstArt(store_, s, o.Taksttype);
    // Only a data scheme has data prices: the sections of the other kinds stay as they always were.
    if (Egenskaber(o.Taksttype).dataPris) {
        store_.Gem(s, k::MBTakst, o.MBTakst);
        store_.Gem(s, k::MBKvote, o.MBKvote);
        store_.Gem(s, k::MBOverTakst, o.MBOverTakst);
    }
    store_.Gem(s, k::Opkaldstakst, o.Opkaldstakst);
    store_.Gem(s, k::Takst1, o.Takst1);
    store_.Gem(s, k::Takst2, o.Takst2);
    store_.Gem(s, k::Takst3, o.Takst3);
    store_.Gem(s, k::Takst4, o.Takst4);
    store_.Gem(s, k::RabatTakst, o.RabatTakst);
    store_.Gem(s, k::MinTilRabat, o.MinTilRabat);
    store_.WriteString(s, k::Periode1.navn, TidTekst(o.Periode1));
    store_.WriteString(s, k::Periode2.navn, TidTekst(o.Periode2));
    store_.WriteString(s, k::Periode3.navn, TidTekst(o.Periode3));
    store_.WriteString(s, k::Periode4.navn, TidTekst(o.Periode4));
    store_.Gem(s, k::Hellig, o.Hellig);
    store_.Gem(s, k::OpkaldVForb, o.OpkaldVForb);
    store_.Gem(s, k::RoeretLoeftes, o.RoeretLoeftes);
    store_.Gem(s, k::OpkaldNormal, o.OpkaldNormal);
    store_.Gem(s, k::OpkaldNedsat, o.OpkaldNedsat);
    store_.Gem(s, k::OpkaldsTid, o.OpkaldsTid);
    store_.Gem(s, k::OpkaldsTidNedsat, o.OpkaldsTidNedsat);
    store_.Gem(s, k::Loerdag, o.Loerdag);
    store_.Gem(s, k::Soendag, o.Soendag);
    store_.Gem(s, k::NormalTimer, o.NormalTimer);
    store_.Gem(s, k::BilligTimer, o.BilligTimer);
    store_.Gem(s, k::Maaneder, o.Maaneder);
    store_.Gem(s, k::StartILavTakst, o.StartILavTakst);
    store_.WriteString(s, k::RabatEfter.navn, TidTekst(o.RabatEfter));
}

std::string TakstLager::LaesForbindelsesOrdning(const std::string& noegle, TTakstOrdning& o) const {
    switch (store_.Laes(noegle, noegler::forbindelse::Gruppe)) {
    case static_cast<std::int32_t>(OrdningsGruppe::Standard): {
        const std::string name = store_.Laes(noegle, noegler::forbindelse::OrdningNavn);
        if (!store_.SectionExists(kTaksterRod + name)) {
            dialogs_.Message(
                Udfyld(Tr("TakstOrdning",
                          "Kaldometer kan ikke finde takstordningen %1. Vælg en anden takstordning."),
                       {name}),
                Tr("TakstOrdning", "Takstordning ikke fundet"), DlgButtons::Ok, DlgIcon::Warning);
            return {};
        }
        return LaesTakstOrdning(kTaksterRod + name, o);
    }
    case static_cast<std::int32_t>(OrdningsGruppe::Bruger):
        return LaesTakstOrdning(noegle, o);
    case static_cast<std::int32_t>(OrdningsGruppe::Gratis):
        o.Taksttype = LaesTakstArt(store_, noegle, TakstArt::Gratis);
        return {};
    default:
        return {};
    }
}

void TakstLager::GemOrdningsValg(const std::string& noegle, OrdningsGruppe gruppe, const std::string& name,
                                 const TTakstOrdning& o) {
    switch (gruppe) {
    case OrdningsGruppe::Bruger:
        GemTakstOrdning(noegle, o);
        store_.Gem(noegle, noegler::forbindelse::OrdningNavn, name);
        break;
    case OrdningsGruppe::Gratis:
        GemTakstArt(store_, noegle, TakstArt::Gratis);
        break;
    case OrdningsGruppe::Standard:
        GemTakstOrdning(kTaksterRod + name, o);
        store_.Gem(noegle, noegler::forbindelse::OrdningNavn, name);
        break;
    }
    store_.Gem(noegle, noegler::forbindelse::Gruppe, static_cast<std::int32_t>(gruppe));
}

std::vector<std::string> TakstLager::HentStandardOrdninger() const {
    std::vector<std::string> names = store_.ReadSubSections("Takster");
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string fa = FoldCase(a);
        const std::string fb = FoldCase(b);
        return fa != fb ? fa < fb : a < b;
    });
    return names;
}

} // namespace km
