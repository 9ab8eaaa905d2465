#pragma once

#include <QString>

class QWidget;

namespace km {

// A modal one-line prompt titled overskrift with the prompt tekst, an edit holding vaerdi (selected, so
// typing replaces it) and two buttons with the given captions; skjul shows typed characters as "*".
// OK (the default button) returns true with the edit's text in vaerdi; the cancel button, Esc or
// closing returns false and leaves vaerdi as it was. Controls: lblTekst, txtVaerdi, cmdOK, cmdAnnuller.
bool IndtastBoks(const QString& overskrift, const QString& tekst, const QString& okTekst, bool skjul,
                 QString& vaerdi, const QString& annullerTekst, QWidget* parent = nullptr);

} // namespace km
