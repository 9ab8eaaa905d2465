/*
 * Decides whether the person at the program may use a given right, and asks for a code when the
 * settings demand it. HarAdgang reads the settings anew on each call, lets through what they leave
 * open, and otherwise refuses or hands over to Spoerg. The two share values_.AktuelBruger: Spoerg
 * sets it, and HarAdgang later looks up that user's rights by it. AabnIndstillinger builds on
 * HarAdgang to choose the settings page.
 */
#include "app/Adgang.h"

#include <algorithm>
#include <array>

#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

// Whole sentences, one per right, so that a translation need not fit its words around a fragment.
std::string AfvisningsTekst(int ret) {
    // A right without a sentence gives an empty text, which AfvisAdgang takes as "show nothing";
    // retStart has its own message there.
    switch (ret) {
    case retOpkald:
        return Tr("Adgang", "Den indtastede kode giver ikke adgang til at foretage opkald.");
    case retBrugere:
        return Tr("Adgang", "Den indtastede kode giver ikke adgang til brugeradministrationsdelen.");
    case retIndstillinger:
        return Tr("Adgang", "Den indtastede kode giver ikke adgang til at ændre i Indstillinger.");
    case retOversigt:
        return Tr("Adgang", "Den indtastede kode giver ikke adgang til at ændre i Opkaldsoversigten.");
    case retTakstWizard:
        return Tr("Adgang", "Den indtastede kode giver ikke adgang til TakstWizarden.");
    case retAfslut:
        return Tr("Adgang", "Den indtastede kode giver ikke adgang til at lukke Kaldometer.");
    default:
        return {};
    }
}

std::string RettighedsTitel() {
    return Tr("Adgang", "Meddelelse om rettigheder");
}

} // namespace

// The results of SikkerhedKode are case labels, so it must stay a constant expression and give the
// two levels different codes. Any other number counts as Aldrig.
Sikkerhed SikkerhedAfKode(int kode) {
    switch (kode) {
    case SikkerhedKode(Sikkerhed::VedProgramstart):
        return Sikkerhed::VedProgramstart;
    case SikkerhedKode(Sikkerhed::VedOpkald):
        return Sikkerhed::VedOpkald;
    default:
        return Sikkerhed::Aldrig;
    }
}

AdgangsIndstillinger LaesAdgangsIndstillinger(const SettingsStore& store) {
    AdgangsIndstillinger a;
    a.sikkerhed = SikkerhedAfKode(StartInteger(store, "Sikkerhed"));
    a.idAfslut = StartBool(store, "IDAfslut");
    // A damaged value must not make the dialog close before anyone can type.
    a.sekTilID = std::clamp(StartInteger(store, "SekTilID"), 5, 120);
    return a;
}

Adgang::Adgang(const SettingsStore& store, const TBrugere& brugere, ProgramValues& values,
               const PasswordHasher& hasher, IdentificationPrompt& prompt, Dialogs& dialogs)
    : store_(store), brugere_(brugere), values_(values), hasher_(hasher), prompt_(prompt), dialogs_(dialogs) {
}

void Adgang::AfvisAdgang(int ret) {
    if (ret == retStart) {
        dialogs_.Message(Tr("Adgang",
                            "Du har ikke tilladelse til at foretage opkald, da du ikke har identificeret "
                            "dig med en gyldig adgangskode."),
                         RettighedsTitel(), DlgButtons::Ok, DlgIcon::Warning);
        return;
    }
    const std::string tekst = AfvisningsTekst(ret);
    if (tekst.empty()) {
        return;
    }
    dialogs_.Message(tekst, RettighedsTitel(), DlgButtons::Ok, DlgIcon::Information);
}

bool Adgang::HarAdgang(int ret) {
    const AdgangsIndstillinger a = LaesAdgangsIndstillinger(store_);
    if (a.sikkerhed == Sikkerhed::Aldrig) {
        return true;
    }
    if (ret == retAfslut && !a.idAfslut) {
        return true;
    }
    // An identified user may make calls without a look at the single rights; the others are
    // checked in the user list on each call, so a name no longer found there grants nothing.
    if (a.sikkerhed == Sikkerhed::VedProgramstart && values_.AktuelBruger != kIkkeIdentificeret) {
        if (ret == retOpkald) {
            return true;
        }
        if (ret >= retBrugere && ret <= retAfslut) {
            const int i = FindBrugerMedNavn(brugere_, values_.AktuelBruger);
            if (i >= 0 && HarRettighed(brugere_[static_cast<std::size_t>(i)], ret)) {
                return true;
            }
        }
    }
    if (a.sikkerhed == Sikkerhed::VedOpkald && ret == retStart) {
        return true;
    }
    // With VedProgramstart a right in this range that was not granted above is refused without a
    // new prompt. With VedOpkald each right that gets this far goes on to Spoerg, so a code is
    // asked for every time.
    if (a.sikkerhed == Sikkerhed::VedProgramstart && ret >= retOpkald && ret <= retTakstWizard) {
        AfvisAdgang(ret);
        return false;
    }
    return Spoerg(ret, a);
}

bool Adgang::Spoerg(int ret, const AdgangsIndstillinger& a) {
    // Cleared before the prompt, so that a cancelled or wrong code leaves nobody identified, even
    // if someone was before.
    values_.AktuelBruger = kIkkeIdentificeret;
    const std::optional<std::string> kode = prompt_.AskCode(a.sekTilID);
    // Cancelling is silent except for retStart, where the user is told why calls are not possible.
    if (!kode) {
        if (ret == retStart) {
            AfvisAdgang(retStart);
        }
        return false;
    }
    const int i = FindBrugerMedKode(brugere_, *kode, ret, hasher_);
    if (i < 0) {
        AfvisAdgang(ret);
        return false;
    }
    values_.AktuelBruger = Utf8Left(brugere_[static_cast<std::size_t>(i)].Navn, kMaksBrugerNavn);
    return true;
}

IndstilAabning AabnIndstillinger(Adgang& adgang, const SettingsStore& store, bool brugerSide,
                                 std::size_t antalBrugereIListen, bool brugerValgt) {
    IndstilAabning aab;
    aab.visBrugereOgLog = brugerSide;
    if (!brugerSide) {
        aab.tilladt = adgang.HarAdgang(retIndstillinger);
        aab.side = IndstilSide::Generelt;
        return aab;
    }
    // Without users, "Ved opkald mv." must still let someone create the first one.
    const bool udenKontrol =
        AntalGemteBrugere(store) == 0 && LaesAdgangsIndstillinger(store).sikkerhed == Sikkerhed::VedOpkald;
    // The order matters: HarAdgang may open the prompt, and udenKontrol must skip it while no user
    // is saved.
    aab.tilladt = udenKontrol || adgang.HarAdgang(retBrugere);
    aab.side = IndstilSide::Brugere;
    aab.vaelgFoersteBruger = aab.tilladt && antalBrugereIListen > 0 && !brugerValgt;
    return aab;
}

} // namespace km
