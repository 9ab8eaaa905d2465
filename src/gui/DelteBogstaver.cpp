#include "gui/DelteBogstaver.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>

namespace km::gui {

namespace {

// The letter of a text ("&Filer": F), as a key without modifiers.
int Bogstav(const QString& tekst) {
    const QKeySequence m = QKeySequence::mnemonic(tekst);
    return m.isEmpty() ? 0 : m[0].key();
}

class DelteBogstaver : public QObject {
public:
    explicit DelteBogstaver(QMenuBar& bar) : QObject(&bar), bar_(bar) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &bar_ && e->type() == QEvent::Shortcut) {
            const auto* se = static_cast<QShortcutEvent*>(e);
            const int bogstav = se->key().isEmpty() ? 0 : se->key()[0].key();
            return se->isAmbiguous() && Skift(bogstav);
        }
        if (watched == aaben_ && e->type() == QEvent::KeyPress) {
            return Tast(*static_cast<QKeyEvent*>(e));
        }
        if (watched == aaben_ && e->type() == QEvent::Hide) {
            aaben_->removeEventFilter(this);
            aaben_ = nullptr;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QList<QAction*> Delte(int bogstav) const {
        QList<QAction*> delte;
        for (QAction* a : bar_.actions()) {
            if (a->isVisible() && a->isEnabled() && a->menu() != nullptr &&
                (Bogstav(a->text()) & ~Qt::KeyboardModifierMask) == (bogstav & ~Qt::KeyboardModifierMask)) {
                delte << a;
            }
        }
        return delte;
    }

    // Opens the next menu whose title has the letter; false when only one has it.
    bool Skift(int bogstav) {
        const QList<QAction*> delte = Delte(bogstav);
        if (delte.size() < 2) {
            return false;
        }
        // After the menu opened last by the letter, also when its popup has just closed; like Qt's own turn
        // among shortcuts it goes on from there at the next press.
        const qsizetype nu =
            delte.indexOf(bar_.activeAction() != nullptr ? bar_.activeAction() : sidst_.data());
        QAction* naeste = delte[(nu + 1) % delte.size()];
        if (aaben_ != nullptr) {
            aaben_->removeEventFilter(this);
        }
        bogstav_ = bogstav & ~Qt::KeyboardModifierMask;
        sidst_ = naeste;
        bar_.setActiveAction(naeste);
        aaben_ = naeste->menu();
        aaben_->installEventFilter(this);
        return true;
    }

    // A key in a menu opened by a shared letter.
    bool Tast(const QKeyEvent& k) {
        const Qt::KeyboardModifiers mod = k.modifiers() & ~Qt::KeypadModifier;
        if (k.key() == bogstav_ && (mod == Qt::NoModifier || mod == Qt::AltModifier)) {
            // The shared letter again: the next menu, once this one has finished with the key.
            sidst_ = aaben_->menuAction();
            QMetaObject::invokeMethod(
                this, [this, b = bogstav_] { Skift(b); }, Qt::QueuedConnection);
            return true;
        }
        if (k.text().size() != 1 || !k.text().front().isLetterOrNumber() || mod != Qt::NoModifier) {
            return false; // arrows, Enter, Esc and the keys with modifiers as always
        }
        const int tast = k.key();
        for (QAction* a : aaben_->actions()) {
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() && Bogstav(a->text()) == tast) {
                aaben_->setActiveAction(a); // shown, not run
                break;
            }
        }
        return true;
    }

    QMenuBar& bar_;
    QPointer<QMenu> aaben_;
    QPointer<QAction> sidst_;
    int bogstav_ = 0;
};

} // namespace

void DelteBogstaverSkifter(QMenuBar& bar) {
    bar.installEventFilter(new DelteBogstaver(bar));
}

} // namespace km::gui
