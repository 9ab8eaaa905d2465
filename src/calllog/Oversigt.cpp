/*
 * Keeps the rows of the call overview and drives its window, its statistics and the changes made
 * to stored calls. Loading clears the rows, reads the chosen period through a filter on the raw
 * records, and then recounts the figures. Title, settings, figures and sort column are kept here,
 * so that another view can be attached and shown the same state. Changes to rows are announced to
 * the view in pairs, Foer and Efter, which a counter silences during bulk work. Edits and
 * deletions are written to the data files first, and the rows follow only when the write
 * succeeded.
 */
#include "calllog/Oversigt.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "calllog/Datafiler.h"
#include "calllog/Flytning.h"
#include "calllog/Opkaldsdata.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/Noegler.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"
#include "tariffs/DataTakst.h"

namespace km {

namespace {

// A duration text of 24 hours or more ("25:00:00"): its hours before the first separator.
bool EtDoegnEllerMere(std::string_view tid) {
    // At most six digits are read, so the number cannot overflow. "25:00:00" gives 25 and is true,
    // "23:59:59" gives 23 and is false; a text without leading digits, or with nothing after them,
    // is false.
    const std::string t = Trim(tid);
    std::size_t n = 0;
    int timer = 0;
    while (n < t.size() && n < 6 && t[n] >= '0' && t[n] <= '9') {
        timer = timer * 10 + (t[n] - '0');
        ++n;
    }
    return n > 0 && n < t.size() && timer >= 24;
}

} // namespace

std::optional<std::string> Fuldfoer(const std::vector<std::string>& liste, std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // The first match in list order wins and is returned in the list's own spelling: "an" against
    // "Bo", "Anna", "Anders" gives "Anna".
    for (const std::string& emne : liste) {
        if (emne.size() >= text.size() && UpperAscii(emne.substr(0, text.size())) == UpperAscii(text)) {
            return emne;
        }
    }
    return std::nullopt;
}

Oversigt::Oversigt(const OversigtPorte& p, const Regional& r)
    : p_(p), visning_(&p.visning), r_(r), raekker_(r) {}

// Sends the whole kept state to the current view. The closing pair with Alle makes the view take
// all rows anew, though none has changed.
void Oversigt::Gengiv() {
    visning_->VisTitel(titel_);
    visning_->VisIndstillinger(indstillinger_);
    visning_->VisTal(tal_);
    visning_->MarkerSortering(sorteret_);
    Foer(RaekkeAendring::Alle, 0);
    Efter(RaekkeAendring::Alle, 0);
}

// The view is held as a pointer and not owned; it must live until another one replaces it.
void Oversigt::SkiftVisning(OversigtVisning& visning) {
    visning_ = &visning;
    Gengiv();
}

// --- the window's settings ----------------------------------------------------------------------

void Oversigt::LaesIndstillinger(const SettingsStore& s, const StartDefaults& d, const Skalering& skala) {
    namespace o = noegler::oversigt;
    OversigtIndstillinger& i = indstillinger_;
    // The position is read as stored, without scaling; only the default sizes and column widths
    // below depend on the font.
    i.venstre = s.Laes(o::Venstre);
    i.top = s.Laes(o::Top);
    // The designed sizes are made for the font: scaled only when nothing is stored.
    i.bredde = s.ReadInteger(o::kSektion, o::Bredde.Navn(), skala.x(o::Bredde.Standard()));
    i.hoejde = s.ReadInteger(o::kSektion, o::Hoejde.Navn(), skala.y(o::Hoejde.Standard()));
    for (int k = 0; k < kOversigtKolonner; ++k) {
        const OversigtKolonne& kol = KolonneAf(k);
        i.kolonner[static_cast<std::size_t>(k)] =
            s.ReadInteger(o::kSektion, kol.breddeNoegle, skala.x(kol.bredde));
    }
    i.statistik = d.ReadBool(s, "Statistik");
    i.opkaldsUdv = d.ReadBool(s, "OpkaldsUdv");
    i.fra = d.ReadDate(s, "StartDato");
    i.til = d.ReadDate(s, "SlutDato");
}

void Oversigt::GemIndstillinger(SettingsStore& s, const OversigtIndstillinger& nu) {
    namespace o = noegler::oversigt;
    s.Gem(o::Top, nu.top);
    s.Gem(o::Venstre, nu.venstre);
    s.Gem(o::Bredde, nu.bredde);
    s.Gem(o::Hoejde, nu.hoejde);
    for (int k = 0; k < kOversigtKolonner; ++k) {
        s.WriteInteger(o::kSektion, KolonneAf(k).breddeNoegle, nu.kolonner[static_cast<std::size_t>(k)]);
    }
    s.WriteBool("Start", "Statistik", nu.statistik);
    s.WriteBool("Start", "OpkaldsUdv", nu.opkaldsUdv);
    // The two dates are not written to the store here, so the ones read by LaesIndstillinger are
    // kept, whatever nu holds.
    const TDateTime fra = indstillinger_.fra;
    const TDateTime til = indstillinger_.til;
    indstillinger_ = nu;
    indstillinger_.fra = fra;
    indstillinger_.til = til;
}

// --- rows ---------------------------------------------------------------------------------------

std::vector<int> Oversigt::Valgte() const {
    // The indices come out in ascending order; Rediger relies on this when it takes the first as
    // the topmost selected row.
    std::vector<int> out;
    for (int i = 0; i < Antal(); ++i) {
        if (raekker_.Valgt(i)) {
            out.push_back(i);
        }
    }
    return out;
}

// Replaces the selection instead of adding to it. Indices outside the list are skipped, so a
// selection remembered from a longer list does no harm.
void Oversigt::VaelgRaekker(const std::vector<int>& valgte) {
    raekker_.VaelgAlle(false);
    for (const int i : valgte) {
        if (i >= 0 && i < Antal()) {
            raekker_.SaetValgt(i, true);
        }
    }
}

void Oversigt::VaelgAlle() {
    raekker_.VaelgAlle(true);
}

// Rebuilds the call in the form a stored record reads back: texts cut to their field's capacity
// and Start a bare date. The status comes from the caller, as the list shows calls of one status
// at a time.
TOpkald Oversigt::RaekkeTilOpkald(const OversigtRaekke& r, bool aktiv) const {
    TOpkald o;
    o.Status = aktiv ? 1 : 0;
    o.Start = static_cast<TDateTime>(r.Dag);
    o.Klokken = KlipTekst(r.Klokken, kKlokkenKapacitet);
    o.Forbindelse = KlipTekst(r.Forbindelse, kForbindelseKapacitet);
    o.Tid = KlipTekst(r.Tid, kTidKapacitet);
    o.Pris = KlipTekst(r.Pris, kPrisKapacitet);
    o.Bruger = KlipTekst(r.Bruger, kBrugerKapacitet);
    o.Note = KlipTekst(r.Note, kNoteKapacitet);
    o.Sek = r.Sek;
    o.Oere = r.Oere;
    o.Bytes = r.Bytes;
    return o;
}

// Foer and Efter must see the same counter value, or the view gets half a pair. Bulk operations
// therefore call Foer before raising stoppet_ and Efter after lowering it.
void Oversigt::Foer(RaekkeAendring a, int index) {
    if (stoppet_ == 0) {
        visning_->FoerRaekker(a, index);
    }
}

void Oversigt::Efter(RaekkeAendring a, int index) {
    if (stoppet_ == 0) {
        visning_->EfterRaekker(a, index);
    }
}

void Oversigt::TilfoejRaekke(const TOpkald& o, int position) {
    // A position outside the list means the end: with 5 rows, both -1 and 9 become 5. The view is
    // told the corrected index.
    const int at = (position < 0 || position > Antal()) ? Antal() : position;
    // The row is made from the encoded record, so a text too long for its field is cut in the list
    // just as in the file.
    const OpkaldBytes post = KodOpkald(o);
    Foer(RaekkeAendring::Indsaet, at);
    raekker_.Indsaet(post.data(), at);
    Efter(RaekkeAendring::Indsaet, at);
}

void Oversigt::FjernRaekke(int index) {
    Foer(RaekkeAendring::Fjern, index);
    raekker_.Fjern(index);
    Efter(RaekkeAendring::Fjern, index);
}

void Oversigt::FjernAlle() {
    Foer(RaekkeAendring::Alle, 0);
    raekker_.Ryd();
    raekker_.Tilpas();
    Efter(RaekkeAendring::Alle, 0);
}

// --- loading ------------------------------------------------------------------------------------

Udvaelgelsesfilter::Tekst::Tekst(OpkaldFelt felt, const std::string& utf8)
    : felt_(felt), utf8_(utf8), ansi_(Utf8ToCp1252(utf8)), raa_(Cp1252ToUtf8(ansi_) == utf8) {}

bool Udvaelgelsesfilter::Tekst::operator()(const std::uint8_t* post) const {
    // An empty text sets no condition, so every record passes.
    if (utf8_.empty()) {
        return true;
    }
    // Decoding is one-to-one, so equal stored bytes are equal texts.
    return raa_ ? RaaTekst(post, felt_) == ansi_ : LaesTekst(post, felt_) == utf8_;
}

// The texts are converted once here, before loading, and not again for each record.
Udvaelgelsesfilter::Udvaelgelsesfilter(const Udvaelgelse& u)
    : aktive_(u.aktive), forbindelse_(OpkaldFelt::Forbindelse, u.forbindelse),
      bruger_(OpkaldFelt::Bruger, u.bruger) {}

bool Udvaelgelsesfilter::operator()(const std::uint8_t* post) const {
    const std::uint8_t status = RaaStatus(post);
    // The status byte is tested first, so the texts of records with the other status are never
    // compared. Any non-zero status is active: with aktive_ set, a status of 2 passes as well as
    // 1.
    return (aktive_ ? status != 0 : status == 0) && forbindelse_(post) && bruger_(post);
}

std::string Oversigt::SletMenuTekst() const {
    // The wording follows the list: active calls can be deleted, deleted ones restored.
    // SkiftStatus does both by flipping the status.
    return visAktive_ ? Tr("Oversigt", "Sl&et") : Tr("Oversigt", "G&endan");
}

std::string Oversigt::SletPopTekst() const {
    return visAktive_ ? Tr("Oversigt", "&Slet") : Tr("Oversigt", "&Gendan");
}

void Oversigt::SaetTitel(std::string titel) {
    titel_ = std::move(titel);
    visning_->VisTitel(titel_);
}

void Oversigt::Fejl(const std::string& tekst) {
    p_.dialogs.Message(tekst, kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
}

bool Oversigt::Indlaes(const Udvaelgelse& u, bool fraFil, const std::string& fil) {
    // The list's updates are suspended: a row is the record's bytes and its keys, nothing decoded.
    const PostModtager modtag = [this, filter = Udvaelgelsesfilter(u)](const std::uint8_t* post) {
        if (filter(post)) {
            raekker_.Indsaet(post);
        }
    };
    // An unset Mellem is handed on as an empty MellemPoster, so that the emptiness is not hidden
    // inside a callable.
    const MellemPoster mellem = Mellem ? MellemPoster(Mellem) : MellemPoster();
    if (fraFil) {
        // The name is read before anything is changed: one that is no month ends in the
        // EConvertError handler of IndlaesMed, with title and period length as they were.
        const TDateTime maaned = MaanedAfFilnavn(fil);
        periodedage_ = static_cast<std::uint16_t>(DageIMaaned(maaned));
        LaesMaanedsPoster(p_.data.files(), fil, 1, periodedage_, modtag, mellem);
        SaetTitel(Udfyld(Tr("Oversigt", "%1 - Opkaldsoversigt for %2"),
                         {kProgramnavn, FormatDateTime("mmmm yyyy", maaned, r_)}));
        return true;
    }
    const TDateTime idag = p_.clock.Today();
    switch (u.periode) {
    case Periodevalg::IDag:
        periodedage_ = 1;
        p_.data.IndlaesPeriodensPoster(idag, idag, modtag, mellem);
        SaetTitel(Udfyld(Tr("Oversigt", "%1 - Opkaldsoversigt  d. %2"), {kProgramnavn, DateToStr(idag, r_)}));
        return true;
    case Periodevalg::DenneMaaned: {
        const CivilDate c = DecodeDate(idag);
        // The month counts only up to today: on the 17th the period is 17 days, so the daily
        // averages are not thinned by days still to come.
        periodedage_ = static_cast<std::uint16_t>(c.day);
        p_.data.IndlaesPeriodensPoster(EncodeDate(c.year, c.month, 1), idag, modtag, mellem);
        SaetTitel(Udfyld(Tr("Oversigt", "%1 - Opkaldsoversigt for %2"),
                         {kProgramnavn, FormatDateTime("mmmm yyyy", idag, r_)}));
        return true;
    }
    case Periodevalg::Udvalgt:
        break;
    }
    // Times of day are dropped, so that the comparison and the day count below work on whole
    // dates.
    const TDateTime fra = DateOf(u.fra);
    const TDateTime til = DateOf(u.til);
    if (til < fra) {
        p_.dialogs.Message(Tr("Oversigt", "Den valgte slutdato ligger før startdatoen."), kProgramnavn,
                           DlgButtons::Ok, DlgIcon::Warning);
        return false;
    }
    // Both end dates belong to the period: from the 3rd to the 5th is 5 - 3 + 1 = 3 days, and
    // equal dates give 1.
    periodedage_ = static_cast<std::uint16_t>(til - fra + 1);
    p_.data.IndlaesPeriodensPoster(fra, til, modtag, mellem);
    SaetTitel(Udfyld(Tr("Oversigt", "%1 - Opkaldsoversigt fra %2 til %3"),
                     {kProgramnavn, DateToStr(fra, r_), DateToStr(til, r_)}));
    return true;
}

bool Oversigt::IndlaesOpkald(const Udvaelgelse& u, bool fraFil, const std::string& fil) {
    visning_->VisVenter(true);
    visning_->VisStatusfelt0(Tr("Oversigt", "Indlæser..."));
    return IndlaesMed(u, fraFil, fil);
}

// Works on a copy: the status, connection and user of u still apply, while the caller's own choice
// of period is left alone.
void Oversigt::IndlaesIDag(const Udvaelgelse& u) {
    Udvaelgelse idag = u;
    idag.periode = Periodevalg::IDag;
    visning_->VisVenter(true);
    IndlaesMed(idag, false, {});
}

// The common path of both loadings. It returns true only if the period was accepted and read
// without error; rows read before a failure stay in the list.
bool Oversigt::IndlaesMed(const Udvaelgelse& u, bool fraFil, const std::string& fil) {
    // Set before the reading, because the menu texts, SkiftStatus and RedigerOpkald take the
    // status of the rows from it.
    visAktive_ = u.aktive;
    Foer(RaekkeAendring::Alle, 0);
    ++stoppet_;
    // Never room made from the files' sizes: a sparse or damaged file would ask for gigabytes.
    raekker_.Ryd();
    // The error text is held back until the counter is lowered and the view has its rows, so a
    // failure leaves by the same way as a success.
    std::optional<std::string> fejl;
    bool ok = false;
    try {
        // A move that a cut left halfway is finished before its call could be counted twice.
        FuldfoerFlytning(p_.data);
        ok = Indlaes(u, fraFil, fil);
    } catch (const DatafilFejl& e) {
        fejl = Udfyld(Tr("Oversigt", "%1\nDe opkald, der blev læst før fejlen, vises."), {e.what()});
    } catch (const EConvertError& e) {
        fejl = e.what(); // a file whose name is no month
    }
    raekker_.Tilpas();
    --stoppet_;
    Efter(RaekkeAendring::Alle, 0);
    OpdaterStatistik(true);
    visning_->VisVenter(false);
    if (fejl) {
        Fejl(*fejl);
    }
    return ok && !fejl;
}

// --- statistics ---------------------------------------------------------------------------------

void Oversigt::OpdaterStatistik(bool alle) {
    visning_->VisVenter(true);
    // With alle the figures cover the whole list, otherwise the selected rows.
    const Optaelling talt = raekker_.Tael(alle);
    const std::int64_t c = talt.antal;
    const std::int64_t s = talt.sek;
    const std::int64_t o = talt.oere;
    // With two or more rows selected the count supplies the days. Otherwise the loaded period
    // does, and its days without calls weigh in the averages too.
    const std::int64_t d = talt.valgte >= 2 ? talt.dage : periodedage_;

    OversigtTal t;
    t.Statuslinje[0] = alle ? Tr("Oversigt", "Alle opkald") : Tr("Oversigt", "Udvalgte opkald");
    t.Statuslinje[1] = Udfyld(Tr("Oversigt", "Antal dage: %1"), {std::to_string(d)});
    t.Statuslinje[2] = Udfyld(Tr("Oversigt", "Antal opkald: %1"), {std::to_string(c)});
    t.Statuslinje[3] = VarighedTekst(s, r_);
    t.Statuslinje[4] = Udfyld(Tr("Oversigt", "Kr. %1"), {BeloebTekst(o)});
    t.Statuslinje[5] = Udfyld(Tr("Oversigt", "Antal brugere: %1"), {std::to_string(talt.brugere)});
    // Without calls there is nothing to divide by, and the averages per call and per minute show a
    // dash.
    if (c < 1) {
        t.OpkaldTid = t.OpkaldKroner = t.MinutKroner = "-";
    } else {
        t.OpkaldTid = VarighedTekst(s / c, r_);
        t.OpkaldKroner = BeloebTekst(o / c);
        // Multiplied before dividing, to keep the precision: 500 øre over 200 seconds is 30000 /
        // 200 = 150 øre a minute, where dividing first would give 2 * 60 = 120.
        t.MinutKroner = s < 1 ? "-" : BeloebTekst(o * 60 / s);
    }
    // Guards the divisions by days. They are whole-number divisions that drop the remainder: 7
    // calls in 3 days show as 2 a day.
    if (d < 1) {
        t.DagTid = VarighedTekst(0, r_);
        t.DagKroner = BeloebTekst(0);
        t.DagOpkald = "0";
    } else {
        t.DagTid = VarighedTekst(s / d, r_);
        t.DagKroner = BeloebTekst(o / d);
        t.DagOpkald = std::to_string(c / d);
    }
    t.DataBytes = talt.dataBytes;
    t.DataOpkald = talt.dataAntal;
    // No call with a count is shown differently from calls that carried 0 bytes. The average per
    // call divides only by the calls that have a count, so older calls do not pull it down.
    if (talt.dataAntal == 0) {
        t.DataIAlt = t.DagData = t.OpkaldData = MBTekst(std::nullopt);
    } else {
        t.DataIAlt = MBTekst(talt.dataBytes);
        t.OpkaldData = MBTekst(talt.dataBytes / static_cast<std::uint64_t>(talt.dataAntal));
        t.DagData = MBTekst(d < 1 ? 0 : talt.dataBytes / static_cast<std::uint64_t>(d));
    }
    // Kept as well as shown, so that Gengiv can give a new view the same figures without counting
    // again.
    tal_ = std::move(t);
    visning_->VisTal(tal_);
    visning_->VisVenter(false);
}

void Oversigt::VedVisning() {
    // With two or more rows selected, the figures now shown are left as they are.
    if (AntalValgte() <= 1) {
        OpdaterStatistik(true);
    }
}

// --- sorting ------------------------------------------------------------------------------------

void Oversigt::Sorter(int kolonne) {
    // An unknown column returns before the direction is flipped, so it has no effect on the next
    // sort.
    if (kolonne < 0 || kolonne >= kOversigtKolonner) {
        return;
    }
    sorteret_ = kolonne;
    visning_->MarkerSortering(kolonne);
    // The direction flips at each accepted call, also when the column is a new one; it does not
    // start over per column.
    sorteringsretning_ = !sorteringsretning_;
    Foer(RaekkeAendring::Alle, 0);
    raekker_.Sorter(kolonne, sorteringsretning_);
    Efter(RaekkeAendring::Alle, 0);
}

// --- changes of stored calls --------------------------------------------------------------------

Udfald Oversigt::ErstatSikkert(const TOpkald& old, const TOpkald& neu) const {
    // The file is found from the old date, so neu must lie in the same month. Moves between months
    // write the new record separately and use this only to change a status.
    const std::string path = p_.data.DatafilNavn(old.Start);
    // A missing file is no error, but a missing folder means the data are not where the rows came from.
    const std::filesystem::path mappe = std::filesystem::path(path).parent_path();
    // With an error code is_directory does not throw; a folder that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!mappe.empty() && !std::filesystem::is_directory(mappe, ec)) {
        return Udfald::Fejlet(
            Udfyld(Tr("Oversigt", "Mappen %1 findes ikke; %2 er ikke ændret."), {mappe.string(), path}));
    }
    try {
        p_.data.ErstatOpkald(old, neu, path);
    } catch (const DatafilFejl& e) {
        return Udfald::Fejlet(e.what());
    }
    return {};
}

void Oversigt::Genberegn() {
    GenberegnForbrug.Send();
}

// Returns false when nothing is selected or the user declines. True means that the work was begun,
// even if an error stopped it on the way.
bool Oversigt::SkiftStatus(bool spoerg) {
    if (AntalValgte() == 0) {
        return false;
    }
    const std::string spoergsmaal = visAktive_
                                        ? Tr("Oversigt", "Ønsker du at slette de(t) markerede opkald?")
                                        : Tr("Oversigt", "Ønsker du at gendanne de(t) markerede opkald?");
    if (spoerg && p_.dialogs.Message(spoergsmaal, Tr("Oversigt", "Skift opkaldsstatus"), DlgButtons::YesNo,
                                     DlgIcon::Question, DlgAnswer::Yes) != DlgAnswer::Yes) {
        return false;
    }
    Foer(RaekkeAendring::Alle, 0);
    ++stoppet_;
    // Rows are only marked in the loop and removed after it, so the indices stay valid while the
    // list is walked.
    std::vector<bool> behandlet(static_cast<std::size_t>(Antal()), false);
    std::optional<std::string> fejl;
    // The first failure ends the loop: the rows before it are rewritten and leave the list, the
    // failed one and those after it stay.
    for (int i = 0; i < Antal() && !fejl; ++i) {
        if (!raekker_.Valgt(i)) {
            continue;
        }
        const TOpkald genskabt = RaekkeTilOpkald(raekker_.Raekke(i), visAktive_);
        TOpkald neu = genskabt;
        // Flips between 1 and 0, which holds because RaekkeTilOpkald sets no other status.
        neu.Status ^= 1;
        if (const Udfald erstattet = ErstatSikkert(genskabt, neu); !erstattet) {
            fejl = erstattet.Besked();
        } else {
            // Removed once its record is rewritten: a failed row stays with the rows not yet handled.
            behandlet[static_cast<std::size_t>(i)] = true;
        }
    }
    raekker_.FjernMarkerede(behandlet);
    --stoppet_;
    Efter(RaekkeAendring::Alle, 0);
    if (fejl) {
        Fejl(*fejl);
    }
    OpdaterStatistik(true);
    Genberegn();
    return true;
}

// Empties only the list on the screen; the data files are not touched.
void Oversigt::Toem() {
    if (p_.dialogs.Message(
            Tr("Oversigt", "Ønsker du at tømme opkaldsoversigten? (Opkaldene kan indlæses igen.)"),
            Tr("Oversigt", "Tøm Opkaldsoversigt"), DlgButtons::YesNo, DlgIcon::Question,
            DlgAnswer::Yes) != DlgAnswer::Yes) {
        return;
    }
    FjernAlle();
    OpdaterStatistik(true);
    // Read once for both date and time, so the title cannot combine the two sides of midnight.
    const TDateTime nu = p_.clock.Now();
    SaetTitel(Udfyld(Tr("Oversigt", "%1 - Opkaldsoversigt efter %2 %3"),
                     {kProgramnavn, DateToStr(nu, r_), TimeToStr(nu, r_)}));
}

std::vector<ValgtOpkald> Oversigt::ValgteOpkald() const {
    std::vector<ValgtOpkald> out;
    for (int i = 0; i < Antal(); ++i) {
        if (raekker_.Valgt(i)) {
            out.push_back(ValgtOpkald{static_cast<TDateTime>(raekker_.Dag(i)),
                                      raekker_.Tekst(i, Kolonne::Klokken), raekker_.Sek(i),
                                      raekker_.Bytes(i)});
        }
    }
    return out;
}

std::string Oversigt::SamletVarighed() const {
    std::int64_t sek = 0;
    int antal = 0;
    int en = -1;
    for (int i = 0; i < Antal(); ++i) {
        if (raekker_.Valgt(i)) {
            sek += raekker_.Sek(i);
            en = i;
            ++antal;
        }
    }
    if (antal == 0) {
        return "0";
    }
    // With exactly one call, en is its index, and its own duration text is returned as it stands.
    // Several calls are added up in seconds and formatted.
    return antal == 1 ? raekker_.Tekst(en, Kolonne::Tid) : VarighedTekst(sek, r_);
}

// Unlike Toem, this asks no question and leaves the title unchanged.
void Oversigt::TomListe() {
    FjernAlle();
    OpdaterStatistik(true);
}

OpkaldFelter Oversigt::FelterAfRaekke(const OversigtRaekke& r) const {
    OpkaldFelter f;
    f.Dato = static_cast<TDateTime>(r.Dag);
    // A time that cannot be read becomes 0, which is midnight.
    f.Kl = StrToTime(r.Klokken).value_or(0);
    f.Forbindelse = r.Forbindelse;
    // A duration of 24 hours or more is no time of day; the field cannot show it.
    f.Varighed = StrToTime(r.Tid).value_or(0);
    // The price is split for the two fields: 1250 øre becomes 12 and 50.
    f.Kr = r.Oere / 100;
    f.Oere = r.Oere % 100;
    f.Bruger = r.Bruger;
    f.Note = r.Note;
    return f;
}

void Oversigt::NytOpkald(RedOpkaldDialog& dialog) {
    // The dialog starts from empty fields; when it returns nothing, no file and no row is changed.
    const std::optional<OpkaldFelter> f = dialog.Vis(NytOpkaldTitel(), OpkaldFelter{});
    if (!f) {
        return;
    }
    const TOpkald o = DialogTilOpkald(*f, r_);
    // The call's own date picks the file, not the period now shown in the list.
    const std::string path = p_.data.DatafilNavn(o.Start);
    // A call typed in by hand is shown only once it is stored.
    if (!p_.data.GemOpkald(o, path)) {
        Fejl(Udfyld(Tr("Oversigt", "Opkaldet kunne ikke gemmes i %1."), {path}));
        return;
    }
    TilfoejRaekke(o);
    OpdaterStatistik(true);
    Genberegn();
}

void Oversigt::Rediger(RedOpkaldDialog& dialog) {
    const std::vector<int> valgte = Valgte();
    if (valgte.empty()) {
        p_.dialogs.Message(Tr("Oversigt", "Markér det opkald, du ønsker at redigere"),
                           Tr("Oversigt", "Intet opkald markeret"), DlgButtons::Ok, DlgIcon::Information);
        return;
    }
    RedigerOpkald(valgte.front(), dialog);
}

// Second half of a move: neu must already be stored in nyFil and the move noted by BegyndFlytning.
// The old record is marked deleted; if that fails, the new one is marked deleted instead, so that
// the call counts once.
Udfald Oversigt::FlytFraGammelMaaned(const TOpkald& old, const TOpkald& neu, const std::string& nyFil) {
    TOpkald slettet = old;
    slettet.Status = 0;
    const Udfald flyttet = ErstatSikkert(old, slettet);
    if (flyttet) {
        AfslutFlytning(p_.data);
        return {};
    }
    // The call is in its new month already: it must not count in both.
    TOpkald tilbage = neu;
    tilbage.Status = 0;
    // The move is undone, so its note must go as well: left behind, it would make the next loading
    // delete the old record, and the call would be gone from both months.
    if (ErstatSikkert(neu, tilbage)) {
        AfslutFlytning(p_.data);
        return Udfald::Fejlet(Udfyld(Tr("Oversigt", "%1 Opkaldet er ikke flyttet."), {flyttet.Besked()}));
    }
    // The note stays: the next loading marks the old record deleted.
    return Udfald::Fejlet(
        Udfyld(Tr("Oversigt", "%1 Opkaldet findes nu også i %2."), {flyttet.Besked(), nyFil}));
}

// Edits one row through the dialog. A change within the month rewrites the record in place. A
// change of month goes in fixed steps: note the move, store the new record, mark the old one
// deleted.
void Oversigt::RedigerOpkald(int index, RedOpkaldDialog& dialog) {
    if (index < 0 || index >= Antal()) {
        return;
    }
    if (const std::string tid = Raekke(index).Tid; EtDoegnEllerMere(tid)) {
        // Its field would show 00:00:00, and the stored call could not be found again by it.
        p_.dialogs.Message(
            Udfyld(Tr("Oversigt", "Opkaldet varer %1, 24 timer eller mere. Feltet Varighed kan kun "
                                  "vise en varighed under 24 timer, så opkaldet kan ikke redigeres."),
                   {tid}),
            RedigerOpkaldTitel(), DlgButtons::Ok, DlgIcon::Information);
        return;
    }
    const OpkaldFelter foer = FelterAfRaekke(Raekke(index));
    // The old record passes through the same conversion as the edited one, so a field the user
    // leaves alone comes out alike in both.
    TOpkald old = DialogTilOpkald(foer, r_);
    // Among identical calls, one of the status this list shows.
    old.Status = visAktive_ ? 1 : 0;
    // The dialog does not edit the call's bytes: both records keep them.
    old.Bytes = raekker_.Bytes(index);
    const std::optional<OpkaldFelter> efter = dialog.Vis(RedigerOpkaldTitel(), foer);
    if (!efter) {
        return;
    }
    TOpkald neu = DialogTilOpkald(*efter, r_);
    neu.Bytes = old.Bytes;
    const CivilDate a = DecodeDate(foer.Dato);
    const CivilDate b = DecodeDate(efter->Dato);
    // Each month has its own file, so year and month must both match: from January of one year to
    // January of the next is a move.
    if (a.year == b.year && a.month == b.month) {
        if (const Udfald erstattet = ErstatSikkert(old, neu); !erstattet) {
            Fejl(erstattet.Besked());
        } else {
            // The new row goes in before the old one is removed, which keeps its place: for index
            // 3 it is inserted at 3, the old row slides to 4, and 4 is removed.
            TilfoejRaekke(neu, index);
            FjernRaekke(index + 1);
        }
    } else if (const Udfald noteret = BegyndFlytning(p_.data, old, neu); !noteret) {
        Fejl(Udfyld(Tr("Oversigt", "%1 Opkaldet er ikke flyttet."), {noteret.Besked()}));
    } else if (const std::string path = p_.data.DatafilNavn(neu.Start); !p_.data.GemOpkald(neu, path)) {
        // The old record is marked deleted only once the call is safe in its new month.
        AfslutFlytning(p_.data);
        Fejl(Udfyld(Tr("Oversigt", "Opkaldet kunne ikke gemmes i %1; det er ikke flyttet."), {path}));
    } else if (const Udfald flyttet = FlytFraGammelMaaned(old, neu, path); !flyttet) {
        Fejl(flyttet.Besked());
    } else {
        // A moved call leaves the list and can appear again when a period holding its new date is
        // loaded.
        FjernRaekke(index);
    }
    // Also reached after a failed change, since a move that stopped halfway may already have
    // written to a file.
    OpdaterStatistik(true);
    Genberegn();
}

} // namespace km
