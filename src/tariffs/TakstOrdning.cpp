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

TDateTime LaesTid(const SettingsStore& store, const std::string& section, const char* name, TDateTime def) {
    const std::string text = store.ReadString(section, name, "");
    if (text.empty()) {
        return def;
    }
    // A malformed time reads as its default, as a missing one does.
    const auto t = StrToTime(text);
    return t ? *t : def;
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
    const TTakstOrdning d;
    o.Taksttype = LaesTakstArt(store_, s, d.Taksttype);
    o.Opkaldstakst = store_.ReadString(s, "Opkaldstakst", d.Opkaldstakst);
    o.Takst1 = store_.ReadString(s, "Takst1", d.Takst1);
    o.Takst2 = store_.ReadString(s, "Takst2", d.Takst2);
    o.Takst3 = store_.ReadString(s, "Takst3", d.Takst3);
    o.Takst4 = store_.ReadString(s, "Takst4", d.Takst4);
    o.RabatTakst = store_.ReadString(s, "RabatTakst", d.RabatTakst);
    o.MinTilRabat = store_.ReadString(s, "MinTilRabat", d.MinTilRabat);
    o.Periode1 = LaesTid(store_, s, "Periode1", d.Periode1);
    o.Periode2 = LaesTid(store_, s, "Periode2", d.Periode2);
    o.Periode3 = LaesTid(store_, s, "Periode3", d.Periode3);
    o.Periode4 = LaesTid(store_, s, "Periode4", d.Periode4);
    o.Hellig = store_.ReadBool(s, "Hellig", d.Hellig);
    o.OpkaldVForb = store_.ReadBool(s, "OpkaldVForb", d.OpkaldVForb);
    o.RoeretLoeftes = store_.ReadBool(s, "RoeretLoeftes", d.RoeretLoeftes);
    o.OpkaldNormal = store_.ReadBool(s, "OpkaldNormal", d.OpkaldNormal);
    o.OpkaldNedsat = store_.ReadBool(s, "OpkaldNedsat", d.OpkaldNedsat);
    o.OpkaldsTid = store_.ReadString(s, "OpkaldsTid", d.OpkaldsTid);
    o.OpkaldsTidNedsat = store_.ReadString(s, "OpkaldsTidNedsat", d.OpkaldsTidNedsat);
    o.Loerdag = store_.ReadBool(s, "Loerdag", d.Loerdag);
    o.Soendag = store_.ReadBool(s, "Soendag", d.Soendag);
    o.NormalTimer = store_.ReadString(s, "NormalTimer", d.NormalTimer);
    o.BilligTimer = store_.ReadString(s, "BilligTimer", d.BilligTimer);
    o.Maaneder = store_.ReadInteger(s, "Maaneder", d.Maaneder);
    o.StartILavTakst = store_.ReadBool(s, "StartILavTakst", d.StartILavTakst);
    o.RabatEfter = LaesTid(store_, s, "RabatEfter", d.RabatEfter);
    o.MBTakst = store_.ReadString(s, "MBTakst", d.MBTakst);
    o.MBKvote = store_.ReadString(s, "MBKvote", d.MBKvote);
    o.MBOverTakst = store_.ReadString(s, "MBOverTakst", d.MBOverTakst);
    o.Dato = store_.ReadString(s, "Dato", IDag());
    return o.Dato;
}

void TakstLager::GemTakstOrdning(const std::string& s, const TTakstOrdning& o) {
    GemTakstArt(store_, s, o.Taksttype);
    // Only a data scheme has data prices: the sections of the other kinds stay as they always were.
    if (Egenskaber(o.Taksttype).dataPris) {
        store_.WriteString(s, "MBTakst", o.MBTakst);
        store_.WriteString(s, "MBKvote", o.MBKvote);
        store_.WriteString(s, "MBOverTakst", o.MBOverTakst);
    }
    store_.WriteString(s, "Opkaldstakst", o.Opkaldstakst);
    store_.WriteString(s, "Takst1", o.Takst1);
    store_.WriteString(s, "Takst2", o.Takst2);
    store_.WriteString(s, "Takst3", o.Takst3);
    store_.WriteString(s, "Takst4", o.Takst4);
    store_.WriteString(s, "RabatTakst", o.RabatTakst);
    store_.WriteString(s, "MinTilRabat", o.MinTilRabat);
    store_.WriteString(s, "Periode1", TidTekst(o.Periode1));
    store_.WriteString(s, "Periode2", TidTekst(o.Periode2));
    store_.WriteString(s, "Periode3", TidTekst(o.Periode3));
    store_.WriteString(s, "Periode4", TidTekst(o.Periode4));
    store_.WriteBool(s, "Hellig", o.Hellig);
    store_.WriteBool(s, "OpkaldVForb", o.OpkaldVForb);
    store_.WriteBool(s, "RoeretLoeftes", o.RoeretLoeftes);
    store_.WriteBool(s, "OpkaldNormal", o.OpkaldNormal);
    store_.WriteBool(s, "OpkaldNedsat", o.OpkaldNedsat);
    store_.WriteString(s, "OpkaldsTid", o.OpkaldsTid);
    store_.WriteString(s, "OpkaldsTidNedsat", o.OpkaldsTidNedsat);
    store_.WriteBool(s, "Loerdag", o.Loerdag);
    store_.WriteBool(s, "Soendag", o.Soendag);
    store_.WriteString(s, "NormalTimer", o.NormalTimer);
    store_.WriteString(s, "BilligTimer", o.BilligTimer);
    store_.WriteInteger(s, "Maaneder", o.Maaneder);
    store_.WriteBool(s, "StartILavTakst", o.StartILavTakst);
    store_.WriteString(s, "RabatEfter", TidTekst(o.RabatEfter));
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
