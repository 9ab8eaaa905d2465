/*
 * Turns messages from another start into calls on the windows: a restore goes straight to frmKM,
 * while a dial is remembered in dialVenter_ until TilslutFindes gets the window that can dial.
 */
#include "gui/AndreStarter.h"

#include "gui/TfrmKM.h"
#include "gui/TfrmTilslut.h"

namespace km::gui {

namespace {

bool Beder(const std::string& besked, std::string_view ord) {
    return besked.find(ord) != std::string::npos;
}

} // namespace

AndreStarter::AndreStarter(Udsender<const std::string&>& modtaget, TfrmKM& frmKM, bool dial)
    : modtaget_(modtaget), dialVenter_(dial) {
    gendan_ = modtaget_.Lyt([&frmKM](const std::string& besked) {
        if (Beder(besked, kGendanOrd)) {
            frmKM.GendanFraAndenStart();
        }
    });
    dial_ = modtaget_.Lyt([this](const std::string& besked) {
        if (Beder(besked, kDialOrd)) {
            dialVenter_ = true;
        }
    });
}

Abonnement AndreStarter::TilslutFindes(TfrmTilslut& tilslut) {
    // The remembering listener ends before the dialling one begins, so a later request dials
    // directly and is not also noted as waiting.
    dial_.Opsig();
    Abonnement dial = modtaget_.Lyt([&tilslut](const std::string& besked) {
        if (Beder(besked, kDialOrd)) {
            tilslut.ForbindVedOpstart();
        }
    });
    if (dialVenter_) {
        // Posted as the window message is: it runs once the message loop does.
        QMetaObject::invokeMethod(&tilslut, &TfrmTilslut::ForbindVedOpstart, Qt::QueuedConnection);
    }
    return dial;
}

} // namespace km::gui
