#include "gui/Placering.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>

#include "app/VinduesGeometri.h"

namespace km::gui {

namespace {

// The size a dialog had when it last closed.
constexpr const char* kSidsteStoerrelse = "kaldometerSidsteStoerrelse";
// The status strip's object name: a dialog opened from it goes to the screen's centre.
constexpr const char* kStrip = "frmKM";

// Set on a window whose contents were moved into a scroll area.
constexpr const char* kRullet = "kaldometerRullet";

QScrollArea* NyRulleflade() {
    auto* flade = new QScrollArea;
    flade->setObjectName(QStringLiteral("rulleflade"));
    flade->setFrameShape(QFrame::NoFrame);
    flade->setWidgetResizable(true);
    return flade;
}

// The items of a window's box layout move, in their order and with their stretch, into a box layout of
// the same direction on a widget of their own.
void FlytLag(QBoxLayout& lag, QWidget& ny) {
    auto* nytLag = new QBoxLayout(lag.direction(), &ny);
    nytLag->setContentsMargins(lag.contentsMargins());
    nytLag->setSpacing(lag.spacing());
    nytLag->setSizeConstraint(QLayout::SetDefaultConstraint);
    while (lag.count() > 0) {
        const int straek = lag.stretch(0);
        QLayoutItem* punkt = lag.takeAt(0);
        if (QWidget* w = punkt->widget()) {
            nytLag->addWidget(w, straek, punkt->alignment());
            delete punkt;
        } else if (QLayout* under = punkt->layout()) {
            under->setParent(nullptr);
            nytLag->addLayout(under, straek);
        } else {
            nytLag->addItem(punkt);
        }
    }
}

// A window whose least size is larger than the room the screen has for it gets its contents in a scroll
// area, so that its frame can be made small enough; a window that fits is left as it is.
void RulHvisForStor(QWidget& vindue, const QSize& plads) {
    if (vindue.property(kRullet).toBool()) {
        return;
    }
    const QSize mindst = vindue.minimumSize().expandedTo(vindue.minimumSizeHint());
    if (mindst.width() <= plads.width() && mindst.height() <= plads.height()) {
        return;
    }
    if (auto* hoved = qobject_cast<QMainWindow*>(&vindue)) {
        QWidget* midte = hoved->takeCentralWidget();
        if (midte == nullptr) {
            return;
        }
        // The status bar's sections are as wide as their texts: it scrolls along with the rest.
        auto* indhold = new QWidget;
        auto* lag = new QVBoxLayout(indhold);
        lag->setContentsMargins(0, 0, 0, 0);
        lag->setSpacing(0);
        lag->addWidget(midte, 1);
        if (auto* bar = hoved->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            lag->addWidget(bar);
            bar->show();
        }
        QScrollArea* flade = NyRulleflade();
        flade->setWidget(indhold);
        hoved->setCentralWidget(flade);
    } else if (auto* lag = qobject_cast<QBoxLayout*>(vindue.layout())) {
        auto* indhold = new QWidget;
        FlytLag(*lag, *indhold);
        // The size it asks for, where every text fits; what the window lacks of it is scrolled.
        indhold->setMinimumSize(indhold->sizeHint().expandedTo(indhold->minimumSizeHint()));
        lag->setContentsMargins(0, 0, 0, 0);
        lag->setSizeConstraint(QLayout::SetDefaultConstraint);
        QScrollArea* flade = NyRulleflade();
        flade->setWidget(indhold);
        lag->addWidget(flade);
        vindue.setMinimumSize(0, 0);
    } else if (vindue.layout() == nullptr && vindue.minimumSize() == vindue.maximumSize()) {
        // A window of a fixed size with its controls placed by hand: they keep their places on a widget
        // of that size, and the window's fixed size is capped.
        const QSize fast = vindue.size();
        auto* indhold = new QWidget;
        indhold->setFixedSize(fast);
        for (QWidget* barn : vindue.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!barn->isWindow()) {
                const bool synlig = !barn->isHidden();
                barn->setParent(indhold);
                barn->setVisible(synlig);
            }
        }
        QScrollArea* flade = NyRulleflade();
        flade->setWidgetResizable(false);
        flade->setWidget(indhold);
        flade->setParent(&vindue);
        const QSize ny = fast.boundedTo(plads);
        vindue.setFixedSize(ny);
        flade->setGeometry(QRect(QPoint(), ny));
        flade->show();
    } else {
        return;
    }
    vindue.setProperty(kRullet, true);
}

// The room a window's client area has on its screen's free area, its frame taken off.
QSize Plads(const QWidget& vindue, const QRect& fri) {
    QSize kant = vindue.frameGeometry().size() - vindue.size();
    if (kant.isEmpty() && !vindue.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        kant = QSize(8, 32); // not framed yet: about what a window manager puts around a window
    }
    return fri.size() - kant.expandedTo(QSize(0, 0));
}

// Where a frame lies wholly on the free area (its top left kept on it when it is larger), counted in the
// free area's own coordinates as the screen helper counts them.
QPoint PaaFladen(const QRect& ramme, const QRect& fri) {
    const WinRect paa = HoldPaaSkaermen(
        WinRect{ramme.left() - fri.left(), ramme.top() - fri.top(), ramme.width(), ramme.height()},
        fri.width(), fri.height());
    return {paa.left + fri.left(), paa.top + fri.top()};
}

void Hold(QWidget& vindue) {
    const QScreen* s = vindue.screen();
    if (s == nullptr || !vindue.isVisible()) {
        return;
    }
    const QRect fri = s->availableGeometry();
    RulHvisForStor(vindue, Plads(vindue, fri));
    // A window larger than the free area is made smaller, as far as its contents let it.
    const QSize kant = vindue.frameGeometry().size() - vindue.size();
    const QSize plads = (fri.size() - kant).expandedTo(vindue.minimumSize());
    if (vindue.width() > plads.width() || vindue.height() > plads.height()) {
        vindue.resize(vindue.size().boundedTo(plads));
    }
    const QRect ramme = vindue.frameGeometry();
    const QPoint ny = PaaFladen(ramme, fri);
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
        RulHvisForStor(dialog, Plads(dialog, skaerm->availableGeometry()));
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
    dialog.move(PaaFladen(r, s->availableGeometry()));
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
