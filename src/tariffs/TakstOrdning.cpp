/*
 * Moves tariff schemes between TTakstOrdning and the settings store, and records which scheme a
 * connection uses. Reading and saving walk the same list of keys and fields, so the two cannot
 * drift apart; the kind and the date are handled beside it. A connection's group number decides
 * where its scheme lives: a standard scheme has a section of its own below the root, while a user
 * scheme sits in the connection's section. The free choice stores only its kind.
 */
#include "tariffs/TakstOrdning.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "common/Dialogs.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/Noegler.h"
#include "settings/SettingsStore.h"

namespace km {

// LaesForbindelsesOrdning compares the stored number with the enum values, so the key's default
// has to stay equal to Standard.
static_assert(noegler::forbindelse::Gruppe.standard == static_cast<std::int32_t>(OrdningsGruppe::Standard));

namespace {

// The separators every scheme is read and written with, whatever the locale says.
Regional MedFasteSkilletegn(const Regional& user) {
    // Works on a copy, so the rest of the user's settings, such as the order of day and month,
    // still applies.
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
    // StrToTime yields an optional, so midnight, a valid time of 0, is kept and not mistaken for a
    // failure.
    return t ? *t : key.standard;
}

// Every stored value of a scheme but its kind and date, with its field, in the order they are saved: the
// one list that reading and saving go through. The data prices are saved for a data scheme alone.
template <class Ordning, class Hver> void HverVaerdi(Ordning& o, Hver hver) {
    namespace k = noegler::takst;
    // The flag only affects saving. LaesTakstOrdning ignores it and fills the data prices for the
    // other kinds too, so these fields never keep values from a scheme loaded earlier.
    constexpr bool kKunData = true;
    constexpr bool kAlle = false;
    hver(k::MBTakst, o.MBTakst, kKunData);
    hver(k::MBKvote, o.MBKvote, kKunData);
    hver(k::MBOverTakst, o.MBOverTakst, kKunData);
    hver(k::Opkaldstakst, o.Opkaldstakst, kAlle);
    hver(k::Takst1, o.Takst1, kAlle);
    hver(k::Takst2, o.Takst2, kAlle);
    hver(k::Takst3, o.Takst3, kAlle);
    hver(k::Takst4, o.Takst4, kAlle);
    hver(k::RabatTakst, o.RabatTakst, kAlle);
    hver(k::MinTilRabat, o.MinTilRabat, kAlle);
    hver(k::Periode1, o.Periode1, kAlle);
    hver(k::Periode2, o.Periode2, kAlle);
    hver(k::Periode3, o.Periode3, kAlle);
    hver(k::Periode4, o.Periode4, kAlle);
    hver(k::Hellig, o.Hellig, kAlle);
    hver(k::OpkaldVForb, o.OpkaldVForb, kAlle);
    hver(k::RoeretLoeftes, o.RoeretLoeftes, kAlle);
    hver(k::OpkaldNormal, o.OpkaldNormal, kAlle);
    hver(k::OpkaldNedsat, o.OpkaldNedsat, kAlle);
    hver(k::OpkaldsTid, o.OpkaldsTid, kAlle);
    hver(k::OpkaldsTidNedsat, o.OpkaldsTidNedsat, kAlle);
    hver(k::Loerdag, o.Loerdag, kAlle);
    hver(k::Soendag, o.Soendag, kAlle);
    hver(k::NormalTimer, o.NormalTimer, kAlle);
    hver(k::BilligTimer, o.BilligTimer, kAlle);
    hver(k::Maaneder, o.Maaneder, kAlle);
    hver(k::StartILavTakst, o.StartILavTakst, kAlle);
    hver(k::RabatEfter, o.RabatEfter, kAlle);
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
    o.Taksttype = LaesTakstArt(store_, s, TTakstOrdning{}.Taksttype);
    HverVaerdi(o, [&](const auto& noegle, auto& felt, bool) {
        // The type of the key picks the branch at compile time: clock keys go through the fixed
        // text form, the others through the store's typed access. The decay removes the const and
        // the reference that decltype reports for the parameter.
        if constexpr (std::is_same_v<std::decay_t<decltype(noegle)>, KlokkeNoegle>) {
            felt = LaesTid(store_, s, noegle);
        } else {
            felt = store_.Laes(s, noegle);
        }
    });
    // The date is not in HverVaerdi because GemTakstOrdning must not write it.
    o.Dato = store_.ReadString(s, noegler::takst::Dato.navn, IDag());
    return o.Dato;
}

void TakstLager::GemTakstOrdning(const std::string& s, const TTakstOrdning& o) {
    GemTakstArt(store_, s, o.Taksttype);
    // Only a data scheme has data prices: the sections of the other kinds stay as they always were.
    const bool dataPris = Egenskaber(o.Taksttype).dataPris;
    HverVaerdi(o, [&](const auto& noegle, const auto& felt, bool kunData) {
        // Skipping a key leaves the section as it is; data prices stored there earlier are not
        // removed.
        if (kunData && !dataPris) {
            return;
        }
        if constexpr (std::is_same_v<std::decay_t<decltype(noegle)>, KlokkeNoegle>) {
            store_.WriteString(s, noegle.navn, TidTekst(felt));
        } else {
            store_.Gem(s, noegle, felt);
        }
    });
}

std::string TakstLager::LaesForbindelsesOrdning(const std::string& noegle, TTakstOrdning& o) const {
    // A stored number outside the three groups ends in the default branch, which leaves the scheme
    // untouched and returns no date.
    switch (store_.Laes(noegle, noegler::forbindelse::Gruppe)) {
    case static_cast<std::int32_t>(OrdningsGruppe::Standard): {
        const std::string name = store_.Laes(noegle, noegler::forbindelse::OrdningNavn);
        // Checked before reading, because a missing section would otherwise read as a scheme made
        // up of defaults.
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
        // Only the kind is replaced; prices and times keep what the caller passed in.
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
        // A user scheme is private to the connection. The name stored beside it is the caption of
        // its kind, which the wizard later compares to find out whether these values belong to the
        // kind chosen.
        GemTakstOrdning(noegle, o);
        store_.Gem(noegle, noegler::forbindelse::OrdningNavn, name);
        break;
    case OrdningsGruppe::Gratis:
        GemTakstArt(store_, noegle, TakstArt::Gratis);
        break;
    case OrdningsGruppe::Standard:
        // The section is shared, so changed prices reach every connection that refers to this
        // name.
        GemTakstOrdning(kTaksterRod + name, o);
        store_.Gem(noegle, noegler::forbindelse::OrdningNavn, name);
        break;
    }
    // Written for all three groups, since this number selects the branch when the connection is
    // loaded.
    store_.Gem(noegle, noegler::forbindelse::Gruppe, static_cast<std::int32_t>(gruppe));
}

std::vector<std::string> TakstLager::HentStandardOrdninger() const {
    std::vector<std::string> names = store_.ReadSubSections("Takster");
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string fa = FoldCase(a);
        const std::string fb = FoldCase(b);
        // Names that differ only in case compare equal once folded. The plain comparison then
        // settles their order, which std::sort would otherwise leave open.
        return fa != fb ? fa < fb : a < b;
    });
    return names;
}

} // namespace km
