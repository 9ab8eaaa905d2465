#include "metering/Maaler.h"

#include <algorithm>
#include <limits>

#include "calllog/Opkaldsdata.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "common/Sound.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "metering/ProgramValues.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

constexpr int kTickMs = 1000;

} // namespace

Maaler::Maaler(const MaalerPorte& porte)
    : p_(porte), heltalsfejl_(porte.heltalsfejl != nullptr ? *porte.heltalsfejl : *this),
      kontekst_(porte.clock, holyDays_, porte.dialogs, &heltalsfejl_, this),
      takster_(porte.store, porte.dialogs), backup_(porte.store, porte.data, porte.dialogs) {
    backup_.Genskabt = [this](const TOpkald& o) { KvoteForOpkald(o); };
}

Maaler::~Maaler() = default;

void Maaler::SaetListeAktiv(bool aktiv) {
    listeAktiv_ = aktiv;
    p_.tilslut.SaetListeAktiv(aktiv);
}

void Maaler::SaetKaldOpTekst(const std::string& tekst) {
    kaldOpTekst_ = tekst;
    p_.tilslut.SaetKaldOpTekst(tekst);
}

void Maaler::VisTilslut() {
    p_.tilslut.SaetListeAktiv(listeAktiv_);
    if (kaldOpTekst_) {
        p_.tilslut.SaetKaldOpTekst(*kaldOpTekst_);
    }
}

void Maaler::IndlaesTakst() {
    takster_.LaesForbindelsesOrdning(p_.prog.Forbindelsesnoegle, kontekst_.Ordning());
    kontekst_.SetISDN(StartBool(p_.store, "ISDN"));
    kontekst_.BeregnTakstVariabler();
    if (Art().timekvote || Art().dataPris) {
        LaesKvoteperiode();
    }
    dataVar_ = Art().dataPris ? LaesDataVariabler(Ordning()) : std::nullopt;
    p_.status.VaelgRaekke(Art().timekvote);
    p_.status.VisDataFelter(Art().dataPris, DataOverskrift());
}

void Maaler::StartMaaling(const std::optional<OpkaldsStart>& fra) {
    ForsoegVentende();
    s_.OverBilligSek = 0;
    s_.OverNormalSek = 0;
    s_.OpkaldRegistreret = false;
    s_.StartTick = fra ? fra->tick : p_.clock.TickCount();
    s_.StartTid = fra ? fra->tid : p_.clock.Now();
    s_.BilligTidVedStart = s_.BilligTid;
    s_.NormalTidVedStart = s_.NormalTid;
    kontekst_.SetISDN(StartBool(p_.store, "ISDN"));
    kontekst_.SetStartetNedsat(kontekst_.StartetINedsatTakst(DateOf(s_.StartTid), s_.StartTid));
    SaetListeAktiv(false);
    SaetKaldOpTekst(Tr("Maaler", "Afbryd"));
    const std::int32_t lydTid = StartInteger(p_.store, "LydTid");
    if (!Lydfil().empty() && lydTid > 0) {
        const std::int64_t ms = std::int64_t{lydTid} * 60000;
        p_.timere.Start(TimerId::timLyd,
                        static_cast<int>(std::min<std::int64_t>(ms, std::numeric_limits<int>::max())));
    }
    maaler_ = true;
    backupSlot_ = -1;
    foersteKopi_ = true;
    talteNormal_ = 0;
    talteBillig_ = 0;
    overNormalFoer_ = false;
    overBilligFoer_ = false;
    opkaldOere_ = 0;
    DataStart();
    p_.timere.Start(TimerId::timOnline, kTickMs);
    // The tick at second 0: the call shows at once and its first backup is written now.
    timOnlineTimer();
}

void Maaler::timOnlineTimer() {
    if (!maaler_) {
        return;
    }
    TaelData();
    MaalTil(p_.clock.TickCount());
    GemSikkerhedskopi();
    if (BudgetTrin() || DataTrin()) {
        return; // hung up: the call has ended
    }
    if (s_.RasConn != 0) {
        RasConnStatus status;
        const unsigned fejl = p_.net.GetConnectStatus(s_.RasConn, status);
        if (fejl == kRasErrInvalidHandle) {
            p_.status.VisStatus(Tr("Maaler", "Forbindelsen afbrudt"));
            ForbindelseAfbrudt();
        } else if (fejl != 0) {
            p_.status.VisStatus(
                Udfyld(Tr("Maaler", "Fejl nr. %1: %2"), {std::to_string(fejl), p_.net.ErrorText(fejl)}));
        }
    }
}

void Maaler::MaalTil(std::int64_t tick) {
    const std::int64_t ms = tick - s_.StartTick;
    s_.OpkaldSek = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(ms / kTickMs, 0, std::numeric_limits<std::int32_t>::max()));
    // The whole call is priced by the day it began, as a stored call is, so the day's periods do not change
    // at midnight. Kind II's further discount does: it asks the clock at each pricing.
    const std::int32_t pris =
        kontekst_.BeregnPris(s_.OpkaldSek, Taksttype(), DateOf(s_.StartTid), s_.StartTid,
                             data_.Bytes().value_or(0), dataPeriode_.brugtFoer);
    if (Art().timekvote) {
        KvoteTrin();
    } else {
        opkaldOere_ = pris;
        VisOpkald(pris);
        VisData();
    }
}

void Maaler::SikkerhedskopiNu() {
    if (!maaler_) {
        return;
    }
    TaelData();
    MaalTil(p_.clock.TickCount());
    GemSikkerhedskopi(true);
}

void Maaler::GemSikkerhedskopi(bool altid) {
    if (!StartBool(p_.store, "OpkaldsBU") || Art().gratis) {
        return;
    }
    const std::int32_t interval = std::max(1, StartInteger(p_.store, "BUSekunder"));
    // Every interval that has begun gets its backup, also when a late tick skipped its first second.
    const std::int64_t slot = s_.OpkaldSek / interval;
    if (slot == backupSlot_ && !altid) {
        return;
    }
    // A backup the settings cannot take now is not given up: the next tick writes the newest state.
    if (backup_.GemSidsteOpkald(DanOpkald(false), foersteKopi_)) {
        backupSlot_ = slot;
        foersteKopi_ = false;
    }
}

void Maaler::VisOpkald(std::int32_t pris) {
    if (Art().gratis) {
        pris = 0;
        s_.SamletSek = s_.PeriodeSek;
    } else {
        s_.SamletSek = s_.PeriodeSek + s_.OpkaldSek;
    }
    s_.SamletOere = s_.PeriodeOere + pris;
    tidTekst_ = VarighedTekst(s_.OpkaldSek);
    forbrugTekst_ = BeloebTekst(pris);
    p_.status.SaetEtiket(Etiket::lblTid, tidTekst_);
    p_.status.SaetEtiket(Etiket::lblForbrug, forbrugTekst_);
    p_.status.SaetEtiket(Etiket::lblSamletTid, VarighedTekst(s_.SamletSek));
    p_.status.SaetEtiket(Etiket::lblSamForbrug, BeloebTekst(s_.SamletOere));
    if (s_.RasConn != 0) {
        const std::string tip = tidTekst_ + "/" + forbrugTekst_;
        p_.status.SaetTip(tip);
        p_.status.SaetProgramtitel(tip);
    }
}

void Maaler::ForbindelseOprettet() {
    oprettet_ = true;
    p_.tilslut.SkjulHvisSynlig();
    p_.status.VisStatus(Udfyld(Tr("Maaler", "Tilsluttet til %1"), {p_.prog.Forbindelsesnavn}));
    if (!StartBool(p_.store, "Titel")) {
        p_.timere.Start(TimerId::timForbundet, 2000);
    }
    if (StartBool(p_.store, "StartProgVForb")) {
        StartProgrammer.Send();
    }
    p_.prog.OpkaldMeldt = false;
}

std::string Maaler::Lydfil() const {
    return LydfilSti(StartText(p_.store, "Lydfil"), p_.prog.Programmappe);
}

void Maaler::timLydTimer() {
    p_.sound.Play(Lydfil());
}

void Maaler::ForbindelseAfbrudt(std::optional<std::int64_t> setAfbrudt) {
    // A UI thread that came late to the end of the call (a hive held by another program, a long dialog)
    // still charges up to the moment the line was seen gone, not only to its last tick; and a line the
    // network saw gone before the last tick is charged no further than then.
    if (maaler_ && setAfbrudt &&
        std::max<std::int64_t>(0, *setAfbrudt - s_.StartTick) / kTickMs != s_.OpkaldSek) {
        MaalTil(*setAfbrudt);
    }
    // A call announced or dialed on a network that charges from the connection, which never got there; an
    // end told again (the tracer after a hang-up or a failed dial) keeps saying so.
    if (maaler_ || p_.prog.OpkaldMeldt || s_.RasConn != 0) {
        uforbundet_.reset();
        if (!maaler_ && !oprettet_ && p_.net.ChargedFrom() == ChargeStart::Connected) {
            uforbundet_ = p_.prog.Forbindelsesnavn;
        }
    }
    oprettet_ = false;
    SaetKaldOpTekst(Tr("Maaler", "Tilslut"));
    p_.status.VisStatus(Udfyld(Tr("Maaler", "%1 afbrudt"), {p_.prog.Forbindelsesnavn}));
    budget_.OpkaldSlut();
    if (budgetVisning_ != nullptr) {
        budgetVisning_->BudgetSlut();
    }
    if (s_.RasConn != 0) {
        p_.net.HangUp(s_.RasConn);
        s_.RasConn = 0;
        // The ticks showed the call in the program's title; it is the program's again.
        p_.status.SaetProgramtitel(kProgramnavn);
    }
    p_.timere.Stop(TimerId::timOnline);
    const bool maalte = maaler_;
    maaler_ = false;
    SaetListeAktiv(true);
    p_.status.SaetOpkaldsknapper(true);
    const bool registreres = !s_.OpkaldRegistreret && maalte;
    RegistrerOpkald();
    DataSlut(registreres ? data_.Bytes() : std::nullopt, s_.StartTid);
    p_.prog.OpkaldMeldt = false;
    s_.PeriodeSek = s_.SamletSek;
    s_.PeriodeOere = s_.SamletOere;
    s_.OpkaldSek = 0;
    OpkaldSlutForbindelse.Send();
    if (!StartBool(p_.store, "Titel")) {
        p_.status.SkjulStatuslinje();
    }
    p_.timere.Stop(TimerId::timLyd);
    p_.timere.Stop(TimerId::timRoeretLoeftes);
    switch (StartStatusvindue(p_.store)) {
    case Statusvindue::PopOp:
        p_.status.MinimerProgram();
        break;
    case Statusvindue::Minimer:
        if (p_.status.TrayAktiv() && p_.status.StatusvindueSkjult()) {
            p_.status.VisSomTrayKlik();
        } else {
            p_.status.GendanProgram();
        }
        break;
    case Statusvindue::Bevar:
        break;
    }
    if (s_.PeriodeMeddelelse) {
        s_.PeriodeMeddelelse = false;
        MeldNyPeriode();
    }
    p_.status.VisStatus(uforbundet_ ? IkkeForbundetTekst(*uforbundet_) : p_.prog.Forbindelsesnavn);
    OpkaldSlut.Send();
}

void Maaler::RegistrerOpkald() {
    if (s_.OpkaldRegistreret) {
        return;
    }
    s_.OpkaldRegistreret = true;
    if (Art().gratis) {
        return;
    }
    const TOpkald record = DanOpkald(true);
    if (s_.OpkaldSek <= 0 && TalAfTekst(record.Pris) <= 0) {
        backup_.SaetRegistreret(true);
        return;
    }
    if (Art().timekvote) {
        GemKvote();
    }
    TilfoejRaekke.Send(record);
    // Every record goes to the data file of its own start, after the calls that wait for theirs.
    if (ForsoegVentende() && p_.data.GemOpkald(record, p_.data.DatafilNavn(record.Start))) {
        backup_.SaetRegistreret(true);
        backup_.FjernReserve(record);
        return;
    }
    // Held in the settings, the exact call is safe from the next call's backup and from the end of the
    // program; without that the backup key keeps it for the next start.
    if (Vent(record)) {
        backup_.SaetRegistreret(true);
        backup_.FjernReserve(record);
    }
}

bool Maaler::Vent(const TOpkald& record) {
    const bool gemt = backup_.GemVentende(record);
    if (!gemt) {
        // Neither the data file nor the settings: the record waits in the data folder's backup file for
        // the next start.
        backup_.GemReserve(record);
    }
    if (!ventendeMeldt_) {
        ventendeMeldt_ = true;
        p_.dialogs.Message(
            Udfyld(Tr("Maaler", "Opkaldet kunne ikke skrives i datamappen %1. Det gemmes og skrives i "
                                "datamappen, når den er tilgængelig igen."),
                   {p_.data.Mappe()}),
            kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    }
    return gemt;
}

bool Maaler::ForsoegVentende() {
    for (const SidsteOpkald::Ventende& v : backup_.LaesVentende()) {
        // It may be in its file already, from a try whose sync failed or whose removal below failed; other
        // calls may have come after it there since.
        if (!p_.data.GemOpkaldEnGang(v.record, p_.data.DatafilNavn(v.record.Start))) {
            return false;
        }
        // Still waiting, it is found in its file next time; the calls after it wait too, in order.
        if (!backup_.FjernVentende(v.navn)) {
            return false;
        }
    }
    ventendeMeldt_ = false;
    return true;
}

void Maaler::LaesKontekst(const std::string& navn, TDateTime start, PrisKontekst& ctx) {
    takster_.LaesForbindelsesOrdning(ForbindelsesNoegle(navn), ctx.Ordning());
    ctx.SetISDN(StartBool(p_.store, "ISDN"));
    ctx.BeregnTakstVariabler();
    ctx.SetStartetNedsat(ctx.StartetINedsatTakst(DateOf(start), start));
}

void Maaler::RegistrerAndetOpkald(const std::string& navn, const OpkaldsStart& start, RasHandle conn) {
    std::optional<std::uint64_t> bytes;
    if (const std::optional<DataTaeller> taeller = TagAndenTaeller(conn)) {
        p_.net.MeterLinkBytes(conn, false);
        bytes = taeller->Bytes();
    }
    const std::int64_t ms = p_.clock.TickCount() - start.tick;
    const auto sek = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(ms / kTickMs, 0, std::numeric_limits<std::int32_t>::max()));
    PrisKontekst ctx(p_.clock, holyDays_, p_.dialogs);
    LaesKontekst(navn, start.tid, ctx);
    const TakstArt kind = ctx.Ordning().Taksttype;
    if (Egenskaber(kind).gratis) {
        return;
    }
    const std::uint64_t brugtFoer = Egenskaber(kind).dataPris ? DataBrugtIPeriode(navn, start.tid) : 0;
    const std::int32_t pris =
        ctx.BeregnPris(sek, kind, DateOf(start.tid), start.tid, bytes.value_or(0), brugtFoer);
    MaaltOpkald m;
    m.StartTid = start.tid;
    m.OpkaldSek = sek;
    m.Forbindelsesnavn = navn;
    m.AktuelBruger = p_.prog.AktuelBruger;
    m.Taksttype = kind;
    m.TidTekst = VarighedTekst(sek);
    m.ForbrugTekst = BeloebTekst(pris);
    m.Bytes = bytes;
    m.PrisToPerioder = [&ctx](std::int32_t p1, std::int32_t p2, TDateTime dato) {
        return ctx.PrisToPerioder(p1, p2, dato);
    };
    bool kvoteSkift = false;
    const TOpkald record = km::DanOpkald(m, kvoteSkift);
    if (sek <= 0 && TalAfTekst(record.Pris) <= 0) {
        return;
    }
    KvoteForOpkald(record);
    TilfoejRaekke.Send(record);
    if (!ForsoegVentende() || !p_.data.GemOpkald(record, p_.data.DatafilNavn(record.Start))) {
        Vent(record);
    }
}

TOpkald Maaler::DanOpkald(bool forbrugKvoteSkift) {
    MaaltOpkald m;
    m.StartTid = s_.StartTid;
    m.OpkaldSek = s_.OpkaldSek;
    m.Forbindelsesnavn = p_.prog.Forbindelsesnavn;
    m.AktuelBruger = p_.prog.AktuelBruger;
    m.Taksttype = Taksttype();
    m.TidTekst = tidTekst_;
    m.ForbrugTekst = forbrugTekst_;
    m.Bytes = data_.Bytes();
    // The record is priced beyond the allowance exactly when seconds beyond it were counted; the
    // rounded remaining time alone can miss the first of them, and has no meaning without an allowance.
    m.RestNormalSek = s_.OverNormalSek + s_.OverBilligSek > 0 ? std::min(s_.RestNormalSek, -1) : 0;
    m.OverNormalSek = s_.OverNormalSek;
    m.OverBilligSek = s_.OverBilligSek;
    m.PrisToPerioder = [this](std::int32_t p1, std::int32_t p2, TDateTime dato) {
        return kontekst_.PrisToPerioder(p1, p2, dato);
    };
    if (forbrugKvoteSkift) {
        return km::DanOpkald(m, s_.KvoteSkift);
    }
    bool kopi = s_.KvoteSkift;
    return km::DanOpkald(m, kopi);
}

bool Maaler::BudgetTrin() {
    const BudgetSvar svar = budget_.Tjek(s_.SamletOere);
    if (svar.handling == BudgetHandling::Advar && budgetVisning_ != nullptr) {
        budgetVisning_->BudgetAdvarsel(BudgetAdvarselTekst(svar.graenseOere, s_.SamletOere));
    }
    if (svar.handling != BudgetHandling::Afbryd) {
        return false;
    }
    const std::int64_t samlet = s_.SamletOere;
    Afbryd();
    p_.dialogs.Message(BudgetAfbrudtTekst(svar.graenseOere, samlet), Tr("Budget", "Budget"), DlgButtons::Ok,
                       DlgIcon::Warning);
    return true;
}

void Maaler::Afbryd() {
    if (s_.RasConn == 0) {
        // The line of the current connection, when it was dialed by another program.
        std::vector<RasConnRecord> buffer(11);
        std::size_t antal = 0;
        const unsigned fejl = p_.net.EnumConnections(buffer, antal);
        if (fejl != kRasOk) {
            p_.status.VisStatus(Utf8Left(p_.net.ErrorText(fejl), 255));
        }
        for (std::size_t i = 0; fejl == kRasOk && i < antal && i < buffer.size(); ++i) {
            if (SameText(buffer[i].szEntryName, p_.prog.Forbindelsesnavn)) {
                s_.RasConn = buffer[i].hrasconn;
                break;
            }
        }
    }
    p_.status.VisStatus(s_.StartTick == 0 ? Tr("Maaler", "Afbrudt")
                                          : Tr("Maaler", "Afbryder forbindelsen..."));
    ForbindelseAfbrudt();
}

void Maaler::FlytKvote(std::int32_t p1, std::int32_t p2) {
    s_.NormalTid = s_.NormalTidVedStart + p1;
    s_.BilligTid = s_.BilligTidVedStart + p2;
}

void Maaler::Heltalsfejl(const std::string& felt, const std::string& vaerdi) {
    p_.dialogs.Message(
        Udfyld(Tr("Heltalsfejl", "Integerfejl i feltet %1! Kaldometer forsøger selv at rette fejlen. "
                                 "Hvis denne meddelelse kommer igen, næste gang du åbner Kaldometer, "
                                 "så kontakt programmøren."),
               {felt}),
        kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    p_.store.WriteString(ForbindelsesNoegle(Trim(p_.prog.Forbindelsesnavn)), felt, vaerdi);
}

std::string IkkeForbundetTekst(const std::string& navn) {
    return Udfyld(Tr("Maaler", "Opkaldet til %1 blev aldrig forbundet og koster intet."), {navn});
}

std::string StartForbindelse(const SettingsStore& store, const std::vector<std::string>& telefonbog) {
    std::string navn = StartText(store, "Forbindelse");
    if (navn.empty() && !telefonbog.empty()) {
        navn = telefonbog.front();
    }
    return navn;
}

} // namespace km
