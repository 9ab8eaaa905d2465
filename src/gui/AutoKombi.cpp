/*
 * A combo box that completes entries as the user types. A key press reaches eventFilter before the
 * line edit, so sletning_ is already set when textEdited calls Redigeret.
 */
#include "gui/AutoKombi.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "calllog/Oversigt.h"

namespace km::gui {

AutoKombi::AutoKombi(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Removes the completer an editable combo box has by default, which would interfere with
    // Redigeret.
    setCompleter(nullptr);
    // The line edit exists only after setEditable(true).
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &AutoKombi::Redigeret);
}

void AutoKombi::SaetListe(const std::vector<std::string>& liste) {
    // Refilling the list changes the edit's text, so it is saved here and restored last.
    const QString text = currentText();
    liste_ = liste;
    clear();
    for (const std::string& s : liste_) {
        addItem(QString::fromStdString(s));
    }
    setCurrentIndex(-1);
    setEditText(text);
}

std::string AutoKombi::Tekst() const {
    return currentText().toStdString();
}

bool AutoKombi::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lineEdit() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        sletning_ = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    }
    return QComboBox::eventFilter(watched, e);
}

void AutoKombi::Redigeret(const QString& text) {
    if (sletning_) {
        return;
    }
    const auto fuld = Fuldfoer(liste_, text.toStdString());
    if (!fuld) {
        return;
    }
    const QString hel = QString::fromStdString(*fuld);
    const int typed = static_cast<int>(text.size());
    // setText does not emit textEdited, so this does not call Redigeret again. The selection runs
    // backwards, leaving the cursor after the typed part: 2 of 6 characters typed gives start 6,
    // length -4.
    lineEdit()->setText(hel);
    // The completed part is selected, so typing on replaces it.
    lineEdit()->setSelection(static_cast<int>(hel.size()), typed - static_cast<int>(hel.size()));
}

} // namespace km::gui
