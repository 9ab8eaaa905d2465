/*
 * Builds a modal dialog on the stack, runs it and writes the edit's text back only if it was
 * accepted. Sizes are given in dialog units and converted with the font's measures, so the layout
 * follows the font. The controls are children of the dialog and are destroyed with it on return.
 */
#include "gui/IndtastBoks.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace km {

namespace {

// a * b / c, rounded, as dialog units are converted.
int MulDiv(int a, int b, int c) {
    // Adding half of c rounds to the nearest whole for values that are not negative: 63, 17, 8
    // gives 1075 / 8 = 134.
    return (a * b + c / 2) / c;
}

} // namespace

bool IndtastBoks(const QString& overskrift, const QString& tekst, const QString& okTekst, bool skjul,
                 QString& vaerdi, const QString& annullerTekst, QWidget* parent) {
    QDialog dialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("IndtastBoks"));
    dialog.setWindowTitle(overskrift);
    dialog.setModal(true);

    // Dialog units from the dialog's font: the average width of the letters and their height.
    const QFontMetrics fm(dialog.font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int x = fm.horizontalAdvance(letters) / 52;
    const int y = fm.height();

    // A horizontal unit is a quarter of x and a vertical one an eighth of y; with x = 7 the width
    // is 1262 / 4 = 315.
    dialog.setFixedSize(MulDiv(180, x, 4), MulDiv(63, y, 8));

    auto* label = new QLabel(tekst, &dialog);
    label->setObjectName(QStringLiteral("lblTekst"));
    label->setTextFormat(Qt::PlainText);
    label->move(MulDiv(8, x, 4), MulDiv(8, y, 8));
    label->adjustSize();

    auto* edit = new QLineEdit(vaerdi, &dialog);
    edit->setObjectName(QStringLiteral("txtVaerdi"));
    // Also cuts a longer initial text, so OK then returns the shortened one.
    edit->setMaxLength(255);
    edit->setGeometry(label->x(), MulDiv(19, y, 8), MulDiv(164, x, 4), edit->sizeHint().height());
    if (skjul) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    edit->selectAll();

    const int buttonTop = MulDiv(41, y, 8);
    const int buttonWidth = MulDiv(50, x, 4);
    const int buttonHeight = MulDiv(14, y, 8);

    auto* ok = new QPushButton(okTekst, &dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(MulDiv(38, x, 4), buttonTop, buttonWidth, buttonHeight);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    // QDialog answers Esc and the close box with reject, as this button does.
    auto* cancel = new QPushButton(annullerTekst, &dialog);
    cancel->setObjectName(QStringLiteral("cmdAnnuller"));
    cancel->setGeometry(MulDiv(92, x, 4), buttonTop, buttonWidth, buttonHeight);
    // Buttons in a dialog are auto-default and would take over Enter while focused; without that,
    // cmdOK remains the default.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    if (const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres on the screen's available area, not on the parent. The size is already fixed, so
        // width and height are valid before the dialog is shown.
        dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
    edit->setFocus();

    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    vaerdi = edit->text();
    return true;
}

} // namespace km
