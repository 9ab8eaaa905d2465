#pragma once

// The windows' sizes and positions are designed for an 8-point font at 96 dots per inch whose average
// letter ("A" to "Z" and "a" to "z") is 6 x 13 pixels. Dialogenheder turns them into the pixels of the font
// the window really uses, as dialog units do, so that every text keeps the room it was given.

#include <QFont>
#include <QRect>
#include <QSize>

class QAbstractItemView;
class QHeaderView;
class QWidget;

namespace km::gui {

class Dialogenheder {
public:
    // The application's font when no widget is given.
    explicit Dialogenheder(const QFont& font = QFont());
    explicit Dialogenheder(const QWidget& w);

    int X(int px) const; // a width or a left
    int Y(int px) const; // a height or a top
    QSize Str(int bredde, int hoejde) const { return {X(bredde), Y(hoejde)}; }
    QRect R(int left, int top, int bredde, int hoejde) const {
        return {X(left), Y(top), X(bredde), Y(hoejde)};
    }

    // The measured letter: the width of the 52 letters and the font's height.
    int Bogstavbredde52() const { return bredde52_; }
    int Hoejde() const { return hoejde_; }

private:
    int bredde52_;
    int hoejde_;
};

// Widens each label, button, check box and radio button directly on parent (not in a layout) that its
// text does not fit, to the width its text asks for; a word-wrapped label grows in height instead.
void VoksTilTekst(QWidget& parent);

// Widens each column of the view that is narrower than its heading or the texts of its rows; never narrows.
void VidKolonnerTilIndhold(QAbstractItemView& view, QHeaderView& header);

} // namespace km::gui
