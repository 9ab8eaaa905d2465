#include "gui/Placering.h"

#include <algorithm>

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "app/VinduesGeometri.h"

namespace km::gui {

namespace {

// The size a dialog had when it last closed.
constexpr const char* kSidsteStoerrelse = "kaldometerSidsteStoerrelse";
// The status strip's object name: a dialog opened from it goes to the screen's centre.
constexpr const char* kStrip = "frmKM";

void Hold(QWidget& vindue) {
    const QScreen* s = vindue.screen();
    if (s == nullptr || !vindue.isVisible()) {
        return;
    }
    const QRect fri = s->availableGeometry();
    // A window larger than the free area is made smaller, as far as its contents let it.
    const QSize kant = vindue.frameGeometry().size() - vindue.size();
    const QSize plads = (fri.size() - kant).expandedTo(vindue.minimumSize());
    if (vindue.width() > plads.width() || vindue.height() > plads.height()) {
        vindue.resize(vindue.size().boundedTo(plads));
    }
    const QRect ramme = vindue.frameGeometry();
    // In the free area's own coordinates, as the screen helper counts them.
    const WinRect paa = HoldPaaSkaermen(
        WinRect{ramme.left() - fri.left(), ramme.top() - fri.top(), ramme.width(), ramme.height()},
        fri.width(), fri.height());
    const QPoint ny(paa.left + fri.left(), paa.top + fri.top());
    if (ny != ramme.topLeft()) {
        vindue.move(ny); // a window's position is its frame's
    }
}

bool MidtPaaSkaermen(const QWidget* aabner) {
    return aabner == nullptr || !aabner->isVisible() || aabner->objectName() == QLatin1String(kStrip);
}

} // namespace

void HoldRammenPaaSkaermen(QWidget& vindue) {
    Hold(vindue);
    // The frame's size is known once the window manager has framed the window.
    QTimer::singleShot(0, &vindue, [&vindue] { Hold(vindue); });
    QTimer::singleShot(300, &vindue, [&vindue] { Hold(vindue); });
}

AabnetDialog::AabnetDialog(QWidget& dialog, QWidget* aabner) : dialog_(dialog) {
    QWidget* a = aabner != nullptr ? aabner : QApplication::activeWindow();
    if (a == &dialog) {
        a = nullptr;
    }
    aabner_ = a;
    dialog.ensurePolished();
    const QSize sidst = dialog.property(kSidsteStoerrelse).toSize();
    QSize str = dialog.size();
    if (sidst.isValid()) {
        str = sidst.expandedTo(dialog.minimumSizeHint());
    } else if (!dialog.testAttribute(Qt::WA_Resized)) {
        str = dialog.sizeHint();
    }
    const QScreen* skaerm = dialog.screen() != nullptr ? dialog.screen() : QGuiApplication::primaryScreen();
    if (skaerm != nullptr) {
        str = str.boundedTo(skaerm->availableGeometry().size()); // never larger than the screen
    }
    str = str.expandedTo(dialog.minimumSize()).boundedTo(dialog.maximumSize());
    if (str != dialog.size()) {
        dialog.resize(str);
    }
    const QScreen* s = a != nullptr ? a->screen() : dialog.screen();
    if (s == nullptr) {
        s = QGuiApplication::primaryScreen();
    }
    const QPoint midte = MidtPaaSkaermen(a) ? s->availableGeometry().center() : a->frameGeometry().center();
    const QSize ramme = dialog.frameGeometry().size().expandedTo(dialog.size());
    QRect r(QPoint(0, 0), ramme);
    r.moveCenter(midte);
    const QRect fri = s->availableGeometry();
    r.moveLeft(std::clamp(r.left(), fri.left(), std::max(fri.left(), fri.right() + 1 - r.width())));
    r.moveTop(std::clamp(r.top(), fri.top(), std::max(fri.top(), fri.bottom() + 1 - r.height())));
    dialog.move(r.topLeft());
    // Once shown and framed, its frame is held on the screen as well.
    QTimer::singleShot(0, &dialog, [&dialog] { HoldRammenPaaSkaermen(dialog); });
}

AabnetDialog::~AabnetDialog() {
    dialog_.setProperty(kSidsteStoerrelse, dialog_.size());
    if (aabner_ && aabner_->isVisible()) {
        aabner_->activateWindow();
    }
}

} // namespace km::gui
