/*
 * Measures whether the texts in a shown Qt window have the room they need, and lists those that do
 * not, one line each. KlippedeTekster lets pending layouts settle, then walks the window and its
 * descendants and hands each visible widget to a Maaler, which picks a measure by widget type and
 * collects the findings. Menus take a path of their own, because they are hidden while the window
 * is looked at. KlippedeTeksterPaaAlleSider repeats this for the pages of tab widgets and stacks,
 * merges the results and puts the first page back. The window must already be shown, since some
 * checks ask for real visibility and for geometry that only a finished layout gives.
 */
#include "Klipning.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace km::test {

namespace {

// The most rows of a list whose cells are measured.
constexpr int kRaekker = 200;

// Builds the path from the window down to the widget by walking up the parents and prepending. A
// widget without an object name appears under its class, so an unnamed label in an unnamed window
// reads "QWidget/QLabel", which the measure's own test filters on.
QString Sti(const QWidget& w, const QWidget& vindue) {
    QStringList dele;
    for (const QWidget* p = &w; p != nullptr; p = p->parentWidget()) {
        dele.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                               : p->objectName());
        if (p == &vindue) {
            break;
        }
    }
    return dele.join(QLatin1Char('/'));
}

// Visibility is judged relative to the window, so a control on a page that is not turned up is
// left out.
bool Vist(const QWidget& w, const QWidget& vindue) {
    return &w == &vindue || w.isVisibleTo(&vindue);
}

// Collects the findings of one pass over one window. It keeps a reference to that window, which
// must therefore outlive it.
class Maaler {
public:
    explicit Maaler(QWidget& vindue) : vindue_(vindue) {}

    QStringList Fund() const { return fund_; }

    // Callers that compare widths only pass 0 for both heights, so such a finding reads like
    // "needs 120x0, has 90x0".
    void Meld(const QWidget& w, const QString& tekst, QSize behov, QSize plads) {
        fund_ << QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                     .arg(Sti(w, vindue_), tekst)
                     .arg(behov.width())
                     .arg(behov.height())
                     .arg(plads.width())
                     .arg(plads.height());
    }
    // For findings that are not a matter of size, such as a tab or tool button lying outside its
    // bar.
    void Meld(const QWidget& w, const QString& hvad) {
        fund_ << Sti(w, vindue_) + QStringLiteral(": ") + hvad;
    }

    // need against room, both ways.
    void Sammenlign(const QWidget& w, const QString& tekst, QSize behov, QSize plads) {
        // Equal sizes fit: only a need strictly larger than the room is reported.
        if (behov.width() > plads.width() || behov.height() > plads.height()) {
            Meld(w, tekst, behov, plads);
        }
    }

    // Repeats the arithmetic by which QLabel places its text, since the label offers no call that
    // tells whether the text was cut.
    void Etiket(const QLabel& l) {
        if (l.text().isEmpty() || !l.pixmap().isNull()) {
            return;
        }
        const QString tekst = l.text();
        // A text already shortened with an ellipsis would pass the size comparison, so it is
        // reported on its own. The measuring still goes on afterwards.
        if (tekst.endsWith(QChar(0x2026))) {
            Meld(l, QStringLiteral("\"%1\" is shortened to fit").arg(tekst));
        }
        QRect plads = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
        const QFontMetrics fm(l.font());
        // A negative indent means none was set. QLabel then uses half the width of an "x" if it
        // has a frame, and nothing otherwise.
        int indryk = l.indent();
        if (indryk < 0 && l.frameWidth() > 0) {
            indryk = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        }
        if (indryk > 0) {
            // The indent takes width from a left or right aligned label, and height only when the
            // text is aligned to neither side.
            if (l.alignment() & (Qt::AlignLeft | Qt::AlignRight)) {
                plads.setWidth(plads.width() - indryk);
            } else if (l.alignment() & (Qt::AlignTop | Qt::AlignBottom)) {
                plads.setHeight(plads.height() - indryk);
            }
        }
        // Markup must be laid out as a document, or the tags themselves would be counted as text.
        const bool rig =
            l.textFormat() == Qt::RichText || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(tekst));
        QSize behov;
        if (rig) {
            QTextDocument doc;
            doc.setDefaultFont(l.font());
            // The default document margin would otherwise be added to the need.
            doc.setDocumentMargin(0);
            doc.setHtml(tekst);
            if (l.wordWrap()) {
                // The width has to be set before the size is read, because the height depends on
                // where the lines break.
                doc.setTextWidth(plads.width());
            }
            // Adding 0.999 before the cast rounds a fractional width up: 100.2 becomes 101, while
            // 100.0 stays 100.
            behov = QSize(static_cast<int>(doc.idealWidth() + 0.999), static_cast<int>(doc.size().height()));
        } else {
            // Without a buddy QLabel draws an "&" as an ordinary character, so it then counts
            // towards the width.
            const int flag = l.buddy() != nullptr ? Qt::TextShowMnemonic : 0;
            // The height of 100000 leaves wrapped text free to grow downwards, and the comparison
            // below decides if it is too tall. A single word wider than the room still gives too
            // large a width.
            behov = l.wordWrap()
                        ? fm.boundingRect(QRect(0, 0, plads.width(), 100000), Qt::TextWordWrap | flag, tekst)
                              .size()
                        : fm.size(flag, tekst);
            if (behov.height() <= fm.height()) {
                // One line: its ink must show, not the font's room below the lowest letter.
                behov.setHeight(std::min(behov.height(), fm.tightBoundingRect(tekst).height()));
            }
        }
        Sammenlign(l, tekst, behov, plads.size());
        // A label grown to its text must not reach under the field it names.
        const QWidget* felt = l.buddy();
        // The two rectangles can only be compared when label and field share a parent. Right
        // aligned and centred labels are left out because the ink is assumed to start at the left
        // edge of the room.
        if (felt != nullptr && felt->parentWidget() == l.parentWidget() && felt->isVisibleTo(&vindue_) &&
            !(l.alignment() & (Qt::AlignRight | Qt::AlignHCenter))) {
            // Ink beyond the label's room is clipped and cannot reach the field, so it is capped
            // at the room.
            const QSize ink(std::min(behov.width(), plads.width()), std::min(behov.height(), plads.height()));
            // Offset of the ink from the top of the room: with 20 pixels of room and 12 of ink it
            // is 0 at the top, 8 at the bottom and 4 when centred.
            const int op = l.alignment() & Qt::AlignTop      ? 0
                           : l.alignment() & Qt::AlignBottom ? plads.height() - ink.height()
                                                             : (plads.height() - ink.height()) / 2;
            const QRect blaek(l.mapToParent(plads.topLeft() + QPoint(0, op)), ink);
            if (blaek.intersects(felt->geometry())) {
                Meld(l, QStringLiteral("\"%1\" reaches under its field %2").arg(tekst, felt->objectName()));
            }
        }
    }

    // Asks the style for the contents rectangle of the button's kind and compares it with the
    // text. Tool buttons are passed over here; those on a tool bar are checked for their place by
    // Vaerktoejslinie.
    void Knap(QAbstractButton& b) {
        if (b.text().isEmpty() || qobject_cast<QToolButton*>(&b) != nullptr) {
            return;
        }
        // The option is filled in by hand because the buttons' own initStyleOption is protected.
        QStyleOptionButton opt;
        opt.initFrom(&b);
        opt.text = b.text();
        opt.icon = b.icon();
        opt.iconSize = b.iconSize();
        QStyle::SubElement rum = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(&b) != nullptr) {
            rum = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<QRadioButton*>(&b) != nullptr) {
            rum = QStyle::SE_RadioButtonContents;
        } else if (auto* p = qobject_cast<QPushButton*>(&b)) {
            // A style may set aside room for the frame of a default button, so these flags can
            // change the rectangle it returns.
            if (p->isDefault()) {
                opt.features |= QStyleOptionButton::DefaultButton;
            }
            if (p->autoDefault()) {
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            }
            if (p->isFlat()) {
                opt.features |= QStyleOptionButton::Flat;
            }
        }
        const QRect plads = b.style()->subElementRect(rum, &opt, &b);
        // With TextShowMnemonic the marking "&" takes no width: "&Nej" is measured as "Nej".
        QSize behov = b.fontMetrics().size(Qt::TextShowMnemonic, b.text());
        // A push button's icon shares the contents rectangle with the text: a 16 pixel icon adds
        // 20, its width and a gap of 4.
        if (!b.icon().isNull() && rum == QStyle::SE_PushButtonContents) {
            behov.rwidth() += b.iconSize().width() + 4;
        }
        Sammenlign(b, b.text(), behov, plads.size());
    }

    void Gruppe(QGroupBox& g) {
        if (g.title().isEmpty()) {
            return;
        }
        QStyleOptionGroupBox opt;
        opt.initFrom(&g);
        opt.text = g.title();
        opt.lineWidth = 1;
        opt.textAlignment = g.alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g.isCheckable()) {
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        }
        if (g.isFlat()) {
            opt.features |= QStyleOptionFrame::Flat;
        }
        // Only the left edge of this rectangle is used. In a box 60 wide with the title starting
        // at 8, the room is 52; a title starting left of the box gets no room at all and is
        // reported.
        const QRect titel =
            g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
        const QSize behov = g.fontMetrics().size(Qt::TextShowMnemonic, g.title());
        // The style lays the title out at its full width, however narrow the box.
        Sammenlign(g, g.title(), behov,
                   QSize(titel.left() < 0 ? 0 : g.width() - titel.left(), behov.height()));
    }

    // Checks two things for each visible tab: that it lies within the bar, and that its text fits
    // the tab.
    void Faner(QTabBar& bar) {
        for (int i = 0; i < bar.count(); ++i) {
            if (!bar.isTabVisible(i)) {
                continue;
            }
            const QRect r = bar.tabRect(i);
            // QRect::right() is the last pixel inside, so in a bar 300 wide a tab may end at 299
            // at most.
            if (r.left() < 0 || r.right() >= bar.width()) {
                Meld(bar, QStringLiteral("tab \"%1\" lies outside the tab bar (%2..%3 of %4)")
                              .arg(bar.tabText(i))
                              .arg(r.left())
                              .arg(r.right())
                              .arg(bar.width()));
            }
            // Half of the style's horizontal tab space is added to the text: with a space of 24, a
            // text 50 wide needs 62.
            const int hs = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
            const QSize behov(bar.fontMetrics().size(Qt::TextShowMnemonic, bar.tabText(i)).width() + hs / 2,
                              bar.fontMetrics().height());
            Sammenlign(bar, bar.tabText(i), behov, r.size());
        }
    }

    void Hoved(QHeaderView& h) {
        const QAbstractItemModel* m = h.model();
        if (m == nullptr || h.orientation() != Qt::Horizontal) {
            return;
        }
        const int margen = h.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &h);
        const int pil = h.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &h);
        for (int s = 0; s < h.count(); ++s) {
            if (h.isSectionHidden(s)) {
                continue;
            }
            const QString tekst = m->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
            if (tekst.isEmpty()) {
                continue;
            }
            // The margin counts on both sides, and the sort arrow only in the section that carries
            // it. A text of 80 with a margin of 4 needs 88, or 102 when sorted with an arrow of
            // 10.
            int behov = h.fontMetrics().horizontalAdvance(tekst) + 2 * margen;
            if (h.isSortIndicatorShown() && h.sortIndicatorSection() == s) {
                behov += pil + margen;
            }
            Sammenlign(h, QStringLiteral("header %1 \"%2\"").arg(s).arg(tekst),
                       QSize(behov, h.fontMetrics().height()), QSize(h.sectionSize(s), h.height()));
        }
    }

    // Every cell of the first rows against its column.
    void Celler(QAbstractItemView& v, const QHeaderView& h) {
        // The header comes from the caller because table and tree views reach theirs by different
        // methods. Only rows directly under the root index are visited, so the children of tree
        // items are not measured.
        const QAbstractItemModel* m = v.model();
        if (m == nullptr) {
            return;
        }
        const QAbstractItemDelegate* delegat = v.itemDelegate();
        QStyleOptionViewItem opt;
        opt.initFrom(&v);
        opt.font = v.font();
        // A view without an icon size of its own falls back on the style's small icon size, and
        // the delegate's size hint depends on it.
        opt.decorationSize = v.iconSize().isValid()
                                 ? v.iconSize()
                                 : QSize(v.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &v),
                                         v.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &v));
        opt.showDecorationSelected = true;
        // The cap keeps long lists quick: of 1000 rows, the first 200 are measured.
        const int raekker = std::min(m->rowCount(v.rootIndex()), kRaekker);
        for (int r = 0; r < raekker; ++r) {
            for (int c = 0; c < m->columnCount(v.rootIndex()); ++c) {
                if (h.isSectionHidden(c)) {
                    continue;
                }
                const QModelIndex i = m->index(r, c, v.rootIndex());
                const QString tekst = i.data(Qt::DisplayRole).toString();
                if (tekst.isEmpty()) {
                    continue;
                }
                // What the view's own delegate needs to draw the cell without shortening it.
                const int behov = delegat->sizeHint(opt, i).width();
                // The cell's own rectangle is used instead of the column width, because a tree's
                // indentation takes room from its first column.
                const QRect rum = v.visualRect(i);
                if (behov > rum.width()) {
                    Meld(v, QStringLiteral("cell %1,%2 \"%3\"").arg(r).arg(c).arg(tekst), QSize(behov, 0),
                         QSize(rum.width(), 0));
                }
            }
        }
    }

    // Maal sends only QTableWidgets here; a plain QTableView may scroll without being reported.
    void Gitter(QTableWidget& t) {
        if (t.verticalScrollBar()->isVisible() || t.horizontalScrollBar()->isVisible()) {
            Meld(t, QStringLiteral("a fixed grid that needs scrolling to show all its cells"));
        }
    }

    // Compares the width of the current message only. Labels placed in the status bar are measured
    // as widgets of their own.
    void Statuslinie(QStatusBar& s) {
        const QString besked = s.currentMessage();
        if (!besked.isEmpty()) {
            Sammenlign(s, besked, QSize(s.fontMetrics().horizontalAdvance(besked), 0), QSize(s.width(), 0));
        }
    }

    void Menulinie(QMenuBar& bar) {
        for (QAction* a : bar.actions()) {
            if (!a->isVisible() || a->isSeparator()) {
                continue;
            }
            const QRect g = bar.actionGeometry(a);
            // An item with an empty rectangle counts as outside, as does one whose last pixel
            // falls beyond the bar.
            if (g.isEmpty() || g.right() >= bar.width()) {
                Meld(bar, QStringLiteral("menu \"%1\" lies outside the menu bar").arg(a->text()));
            }
        }
    }

    // Measures a menu without opening it. The signal runs the program's own handlers, and it has
    // to come before the actions are read, since those handlers may change them. Polishing comes
    // before the font and the size hint, which the style can alter.
    void Menu(QMenu& menu) {
        emit menu.aboutToShow(); // as opening it does: some items are made or enabled then
        menu.ensurePolished();
        const QScreen* s = menu.screen();
        if (s != nullptr && menu.sizeHint().height() > s->availableGeometry().height()) {
            Meld(menu, QStringLiteral("a menu taller than the screen"));
        }
        const QFontMetrics fm(menu.font());
        for (QAction* a : menu.actions()) {
            if (!a->isVisible() || a->isSeparator() || a->text().isEmpty()) {
                continue;
            }
            // A shortcut may stand in the text after a tab or be set on the action, and the
            // action's own wins. "Luk\tEsc" is measured as "Luk" plus "Esc", with no gap between
            // them, so the need is the least the item can do with.
            const QStringList dele = a->text().split(QLatin1Char('\t'));
            int behov = fm.size(Qt::TextShowMnemonic, dele.front()).width();
            const QString genvej = a->shortcut().isEmpty() ? (dele.size() > 1 ? dele.back() : QString())
                                                           : a->shortcut().toString(QKeySequence::NativeText);
            if (!genvej.isEmpty()) {
                behov += fm.horizontalAdvance(genvej);
            }
            const QRect g = menu.actionGeometry(a);
            if (g.width() < behov) {
                Meld(menu, a->text(), QSize(behov, 0), QSize(g.width(), 0));
            }
        }
    }

    void Vaerktoejslinie(QToolBar& bar) {
        for (QAction* a : bar.actions()) {
            QWidget* w = bar.widgetForAction(a);
            if (!a->isVisible() || w == nullptr) {
                continue;
            }
            // A tool bar hides the widgets it has no room for, so a hidden widget of a visible
            // action is one that did not fit. This is why the window must really be shown.
            if (!w->isVisible() || w->geometry().right() >= bar.width() ||
                w->geometry().bottom() >= bar.height()) {
                Meld(bar, QStringLiteral("\"%1\" does not fit on the tool bar")
                              .arg(a->text().isEmpty() ? w->objectName() : a->text()));
            }
        }
    }

    // Passes a widget to the measure for its type. Lists are tested apart from the chain above,
    // and a QTableWidget, being a QTableView too, has both its cells and its scroll bars checked.
    void Maal(QWidget& w) {
        if (auto* l = qobject_cast<QLabel*>(&w)) {
            Etiket(*l);
        } else if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
            Knap(*b);
        } else if (auto* g = qobject_cast<QGroupBox*>(&w)) {
            Gruppe(*g);
        } else if (auto* t = qobject_cast<QTabBar*>(&w)) {
            Faner(*t);
        } else if (auto* h = qobject_cast<QHeaderView*>(&w)) {
            Hoved(*h);
        } else if (auto* s = qobject_cast<QStatusBar*>(&w)) {
            Statuslinie(*s);
        } else if (auto* mb = qobject_cast<QMenuBar*>(&w)) {
            Menulinie(*mb);
        } else if (auto* tb = qobject_cast<QToolBar*>(&w)) {
            Vaerktoejslinie(*tb);
        }
        if (auto* g = qobject_cast<QGroupBox*>(&w); g != nullptr && g->isCheckable()) {
            Gruppe(*g);
        }
        if (auto* tv = qobject_cast<QTableView*>(&w)) {
            Celler(*tv, *tv->horizontalHeader());
        } else if (auto* tr = qobject_cast<QTreeView*>(&w)) {
            Celler(*tr, *tr->header());
        }
        if (auto* tw = qobject_cast<QTableWidget*>(&w)) {
            Gitter(*tw);
        }
    }

private:
    QWidget& vindue_;
    QStringList fund_;
};

// Settles the layout before anything is measured. One round may not do, since laying out a parent
// can post new layout requests for its children, so it is repeated three times.
void Opdater() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

} // namespace

QStringList KlippedeTekster(QWidget& vindue) {
    Opdater();
    Maaler m(vindue);
    // findChildren leaves out the window itself, which is added so that its own type is measured
    // too.
    QList<QWidget*> alle = vindue.findChildren<QWidget*>();
    alle.prepend(&vindue);
    for (QWidget* w : alle) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            m.Menu(*menu); // a menu is looked at as it opens, not as the window shows it
        } else if (Vist(*w, vindue)) {
            m.Maal(*w);
        }
    }
    return m.Fund();
}

// Measures the page the window shows first, then each other page that can be turned to. hverSide,
// if given, runs once per page while that page is still up, so a caller can take a picture or make
// checks of its own. A window with one tab widget of five enabled tabs and no other stack gives
// five calls.
QStringList KlippedeTeksterPaaAlleSider(QWidget& vindue, const std::function<void()>& hverSide) {
    QStringList alle = KlippedeTekster(vindue);
    if (hverSide) {
        hverSide();
    }
    // Menus and controls outside the pages are measured again on each page, so a finding already
    // listed is not added twice.
    const auto tilfoej = [&alle, &hverSide](const QStringList& nye) {
        for (const QString& n : nye) {
            if (!alle.contains(n)) {
                alle << n;
            }
        }
        if (hverSide) {
            hverSide();
        }
    };
    for (QTabWidget* faner : vindue.findChildren<QTabWidget*>()) {
        const int foer = faner->currentIndex();
        for (int i = 0; i < faner->count(); ++i) {
            // The first page was measured above, and hidden or disabled tabs are pages the user
            // cannot turn to.
            if (i != foer && faner->isTabVisible(i) && faner->isTabEnabled(i)) {
                faner->setCurrentIndex(i);
                tilfoej(KlippedeTekster(vindue));
            }
        }
        // Put back before the next widget's turn, so that only one set of pages differs from what
        // the window first showed.
        faner->setCurrentIndex(foer);
    }
    for (QStackedWidget* stak : vindue.findChildren<QStackedWidget*>()) {
        // A QTabWidget keeps its pages in a stack of its own. Turning that stack directly would
        // measure the pages twice and leave the tab bar out of step.
        if (qobject_cast<QTabWidget*>(stak->parentWidget()) != nullptr) {
            continue; // its tab widget turned its pages above
        }
        const int foer = stak->currentIndex();
        for (int i = 0; i < stak->count(); ++i) {
            if (i != foer) {
                stak->setCurrentIndex(i);
                tilfoej(KlippedeTekster(vindue));
            }
        }
        stak->setCurrentIndex(foer);
    }
    // Lets the restored pages lay themselves out before the caller goes on using the window.
    Opdater();
    return alle;
}

} // namespace km::test
