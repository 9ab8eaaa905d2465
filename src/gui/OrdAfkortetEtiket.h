#pragma once

#include <QFontMetrics>
#include <QLabel>

namespace km::gui {

// text as it fits into width pixels: whole, or its first words followed by "…"; never a word cut in two.
// Only "…" when not even the first word fits.
QString AfkortVedOrd(const QString& text, const QFontMetrics& fm, int width);

// A label that never asks for more room than it is given: its text is shortened at a word to fit.
class OrdAfkortetEtiket : public QLabel {
    Q_OBJECT
public:
    explicit OrdAfkortetEtiket(const QString& text, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Afkort();
    QString fuld_;
};

} // namespace km::gui
