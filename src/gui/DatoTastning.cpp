/*
 * Installs an event filter on a date or time field that swallows one separator typed right after a
 * digit that moved the field to its next section.
 */
#include "gui/DatoTastning.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace km::gui {

namespace {

class SeparatorFilter : public QObject {
public:
    explicit SeparatorFilter(QDateTimeEdit& felt) : QObject(&felt), felt_(felt) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, e);
        }
        const QString tekst = static_cast<QKeyEvent*>(e)->text();
        const QChar tegn = tekst.size() == 1 ? tekst.front() : QChar();
        if (tegn.isDigit()) {
            const int foer = felt_.currentSectionIndex();
            // Calling event directly bypasses the event filters, so this one is not entered again;
            // returning true below keeps the digit from being typed twice.
            felt_.event(e); // typed now, to see whether the section moved on by itself
            flyttet_ = felt_.currentSectionIndex() != foer;
            return true;
        }
        // In "15.", the 5 fills the day and moves on, so the point is dropped here.
        if (!tegn.isNull() && !tegn.isLetterOrNumber() && !tegn.isSpace() && flyttet_) {
            flyttet_ = false;
            return true; // the separator of the section just filled
        }
        flyttet_ = false;
        return QObject::eventFilter(watched, e);
    }

private:
    QDateTimeEdit& felt_;
    bool flyttet_ = false;
};

} // namespace

// The field is the filter's parent and deletes it.
void TastMedSeparatorer(QDateTimeEdit& felt) {
    felt.installEventFilter(new SeparatorFilter(felt));
}

} // namespace km::gui
