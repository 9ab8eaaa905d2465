#include "app/KonverteringModel.h"

#include "calllog/Konvertering.h"
#include "common/Tekst.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

std::string Titel() {
    return Tr("Konvertering", "Import af gamle logfiler");
}

} // namespace

std::string KonverteringAdvarsel() {
    return Tr(
        "Konvertering",
        "Bemærk! Hvis du tidligere har importeret dine gamle log-filer, skal du IKKE gentage processen!");
}

KonverteringModel::KonverteringModel(DurableFiles& files, Dialogs& dialogs, bool buLog,
                                     std::string destination, KonverteringVisning& visning)
    : files_(files), dialogs_(dialogs), buLog_(buLog), destination_(WithFolderSlash(std::move(destination))),
      v_(visning) {
    v_.VisMapper(gamle_, destination_);
    v_.VisBesked(KonverteringAdvarsel());
    v_.SaetFremskridt(0, 100);
    v_.SaetKnapper(true, Tr("Konvertering", "&Importer"), true);
}

void KonverteringModel::VaelgGamle(const std::string& mappe) {
    if (!mappe.empty()) {
        gamle_ = WithFolderSlash(mappe);
        v_.VisMapper(gamle_, destination_);
    }
}

void KonverteringModel::VaelgDestination(const std::string& mappe) {
    if (!mappe.empty()) {
        destination_ = WithFolderSlash(mappe);
        v_.VisMapper(gamle_, destination_);
    }
}

void KonverteringModel::Importer() {
    if (faerdig_) {
        v_.Luk();
        return;
    }
    v_.SaetIntroAktiv(false);
    v_.SaetKnapper(false, Tr("Konvertering", "&Importer"), false);
    ImportFremskridt f;
    f.besked = [this](const std::string& t) { v_.VisBesked(t); };
    f.position = [this](int p, int maks) { v_.SaetFremskridt(p, maks); };
    f.mellem = [this] { v_.Mellem(); };
    // Without a folder of old files there is nothing to look for (a bare "km..." would be relative).
    const ImportResultat r =
        gamle_.empty() ? ImportResultat{} : ImporterLogfiler(gamle_, destination_, buLog_, files_, f);
    if (!r.udfald) {
        // The buttons stay hidden; the dialog is closed from its title bar.
        v_.VisBesked(r.udfald.Besked());
        dialogs_.Message(r.udfald.Besked(), Titel(), DlgButtons::Ok, DlgIcon::Error);
        if (GenberegnForbrug) {
            GenberegnForbrug();
        }
        return;
    }
    v_.VisBesked(ImportAfsluttet(r.filer));
    if (GenberegnForbrug) {
        GenberegnForbrug();
    }
    faerdig_ = true;
    v_.SaetKnapper(true, Tr("Konvertering", "&OK"), false);
}

void OpdaterDataformat(Dialogs& dialogs, const std::string& mappe, DurableFiles& files,
                       const std::function<void(bool til)>& timeglas,
                       const std::function<void()>& genindlaes) {
    if (dialogs.Message(RetSpoergsmaal(), RetTitel(), DlgButtons::OkCancel, DlgIcon::Information) !=
        DlgAnswer::Ok) {
        return;
    }
    if (timeglas) {
        timeglas(true);
    }
    const RetResultat r = RetDatafiler(WithFolderSlash(mappe), files);
    if (genindlaes) {
        genindlaes();
    }
    if (timeglas) {
        timeglas(false);
    }
    if (!r.udfald) {
        dialogs.Message(r.udfald.Besked() + "\r\n" + RetAfsluttet(r), RetTitel(), DlgButtons::Ok,
                        DlgIcon::Error);
        return;
    }
    dialogs.Message(RetAfsluttet(r), RetTitel(), DlgButtons::Ok, DlgIcon::Information);
}

} // namespace km
