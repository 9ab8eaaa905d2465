// The status window's behaviour towards the window system: placing and keeping it on the screen,
// dragging the borderless strip, minimising to the tray icon, and the close box.

#include <QCloseEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

#include "app/Koersel.h"
#include "app/StartPlads.h"
#include "gui/TfrmKM.h"
#include "gui/TrayIcon.h"
#include "platform/qt/QtText.h"

namespace km::gui {

namespace {

using platform::Q;

} // namespace

void TfrmKM::HoldPaaSkaermen() {
    const QScreen* s = screen();
    if (s == nullptr) {
        return;
    }
    const QRect skaerm = s->geometry();
    const QRect ramme = frameGeometry();
    const WinRect nu{ramme.x() - skaerm.x(), ramme.y() - skaerm.y(), ramme.width(), ramme.height()};
    const WinRect ny = km::HoldPaaSkaermen(nu, skaerm.width(), skaerm.height());
    if (!(ny == nu)) {
        move(ny.left + skaerm.x(), ny.top + skaerm.y());
    }
}

bool TfrmKM::TrayAktiv() const {
    return trayIcon1_->Active() && trayIcon1_->ShellSupported();
}

void TfrmKM::Minimer() {
    // With the tray icon active the window is hidden and the icon stays.
    trayIcon1_->MinimizeApplication();
}

void TfrmKM::GendanFraAndenStart() {
    if (trayIcon1_->Minimized()) {
        trayIcon1_->RestoreApplication();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void TfrmKM::LukAfSystemet() {
    ctx_.koersel.Lukning().CloseQuery(false);
    close();
}

void TfrmKM::closeEvent(QCloseEvent* e) {
    // The close box of the window system: with the tray icon active it minimises instead.
    if (e->spontaneous() && TrayAktiv() && !ctx_.koersel.Lukning().Lukket()) {
        e->ignore();
        Minimer();
        return;
    }
    if (!ctx_.koersel.Lukning().CloseQuery(true)) {
        e->ignore();
        return;
    }
    telefonbog_.clear();
    if (isHidden() && vist_) {
        // Hidden in the notification area: no hide event comes on the way out.
        ctx_.koersel.Lukning().GemPosition(pos().y(), pos().x());
    }
    e->accept();
    emit Lukket();
}

void TfrmKM::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hidden on the way out only: the position of this run is kept for the next.
    if (ctx_.values.Afslutter && !e->spontaneous()) {
        ctx_.koersel.Lukning().GemPosition(pos().y(), pos().x());
    }
}

void TfrmKM::Placer() {
    vist_ = true;
    const QScreen* s = screen();
    const int skaermBredde = s != nullptr ? s->geometry().width() : 0;
    const StartPlads plads = LaesStartPlads(ctx_.store, ctx_.defaults, skaermBredde, frameGeometry().width());
    // Before the window exists this places its frame, caption included; once it is shown, only its client
    // area until the desktop has told the frame's size.
    move(plads.left, plads.top);
    HoldPaaSkaermen();
}

void TfrmKM::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (vist_ || e->spontaneous()) {
        return;
    }
    Placer();
}

void TfrmKM::mousePressEvent(QMouseEvent* e) {
    if (!titel_ && e->button() == Qt::LeftButton) {
        traekker_ = true;
        traekFra_ = e->globalPosition().toPoint() - pos();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void TfrmKM::Flyt(QPoint topLeft) {
    move(topLeft);
    HoldPaaSkaermen();
}

void TfrmKM::mouseMoveEvent(QMouseEvent* e) {
    if (traekker_) {
        Flyt(e->globalPosition().toPoint() - traekFra_);
        e->accept();
        return;
    }
    QWidget::mouseMoveEvent(e);
}

void TfrmKM::mouseReleaseEvent(QMouseEvent* e) {
    traekker_ = false;
    QWidget::mouseReleaseEvent(e);
}

void TfrmKM::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!titel_ && e->button() == Qt::LeftButton) {
        traekker_ = false;
        Minimer();
        return;
    }
    QWidget::mouseDoubleClickEvent(e);
}

bool TfrmKM::eventFilter(QObject* watched, QEvent* e) {
    if (watched == btnTilslut_ &&
        (e->type() == QEvent::Enter || e->type() == QEvent::ToolTip || e->type() == QEvent::MouseMove)) {
        btnTilslut_->setToolTip(Q(KaldOpTip(ctx_.values.Forbindelsesnavn)));
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace km::gui
