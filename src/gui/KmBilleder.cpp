/*
 * Paints icons from lines, rectangles and curves when they are asked for. SmaaBillede and
 * StortBillede hand a side length to Tegn, which prepares a transparent pixmap and picks a drawing
 * function by index. Those functions give positions as fractions of the side s, so one drawing
 * serves both sizes. Nothing is cached: each call paints anew.
 */
#include "gui/KmBilleder.h"

#include <QPainter>
#include <QPainterPath>

namespace km::gui {

namespace {

// The arc must come first, while the painter still has its default empty brush; with a brush set,
// drawPath would fill it. The two ends are then filled without a pen.
void Haandsaet(QPainter& p, int s, const QColor& farve) {
    // A telephone handset across the image.
    QPainterPath path;
    path.moveTo(0.15 * s, 0.55 * s);
    // y grows downwards, so control points at 0.25 above ends at 0.55 bend the curve upwards.
    path.cubicTo(0.25 * s, 0.25 * s, 0.75 * s, 0.25 * s, 0.85 * s, 0.55 * s);
    p.setPen(QPen(farve, 0.16 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(farve);
    p.drawRoundedRect(QRectF(0.08 * s, 0.5 * s, 0.26 * s, 0.2 * s), 0.05 * s, 0.05 * s);
    p.drawRoundedRect(QRectF(0.66 * s, 0.5 * s, 0.26 * s, 0.2 * s), 0.05 * s, 0.05 * s);
}

// Goes down to the low point at 0.78 and then up to the right; the round join keeps that corner
// from becoming a spike.
void Flueben(QPainter& p, int s, const QColor& farve) {
    p.setPen(QPen(farve, 0.16 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(
        QPolygonF({QPointF(0.2 * s, 0.55 * s), QPointF(0.42 * s, 0.78 * s), QPointF(0.82 * s, 0.25 * s)}));
}

void Kryds(QPainter& p, int s, const QColor& farve) {
    p.setPen(QPen(farve, 0.16 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.25 * s, 0.25 * s), QPointF(0.75 * s, 0.75 * s));
    p.drawLine(QPointF(0.75 * s, 0.25 * s), QPointF(0.25 * s, 0.75 * s));
}

void Kalender(QPainter& p, int s) {
    // A month sheet: the month overview.
    p.setPen(QPen(QColor(60, 60, 60), 0.06 * s));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.12 * s, 0.18 * s, 0.76 * s, 0.7 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    // Painted over the sheet, so it also covers the sheet's outline along the top.
    p.drawRect(QRectF(0.12 * s, 0.18 * s, 0.76 * s, 0.2 * s));
    p.setBrush(QColor(90, 90, 90));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The last cell spans 0.62 to 0.74 across and 0.65 to 0.75 down, inside the sheet's
            // edge at 0.88.
            p.drawRect(QRectF((0.22 + 0.2 * c) * s, (0.47 + 0.18 * r) * s, 0.12 * s, 0.1 * s));
        }
    }
}

void Soejler(QPainter& p, int s) {
    // Bars of different height: the price comparison.
    p.setPen(Qt::NoPen);
    const QColor farver[3] = {QColor(40, 90, 170), QColor(0, 140, 0), QColor(200, 120, 0)};
    const double hoejde[3] = {0.45, 0.7, 0.3};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(farver[i]);
        // Bars share a foot at 0.88, so the top is found by subtracting the height: 0.7 starts at
        // 0.18.
        p.drawRect(QRectF((0.14 + 0.26 * i) * s, (0.88 - hoejde[i]) * s, 0.2 * s, hoejde[i] * s));
    }
    p.setPen(QPen(QColor(60, 60, 60), 0.06 * s));
    // Drawn last, the line reaches from 0.87 to 0.93 and covers the feet of the bars.
    p.drawLine(QPointF(0.08 * s, 0.9 * s), QPointF(0.92 * s, 0.9 * s));
}

void Bruger(QPainter& p, int s) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 170));
    p.drawEllipse(QRectF(0.35 * s, 0.1 * s, 0.3 * s, 0.3 * s));
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. The
    // rectangle runs to 1.35, outside the image, but the visible half ends at 0.9.
    p.drawPie(QRectF(0.15 * s, 0.45 * s, 0.7 * s, 0.9 * s), 0, 180 * 16);
}

void Liste(QPainter& p, int s) {
    // Lines of a list: the call overview.
    p.setPen(QPen(QColor(60, 60, 60), 0.06 * s));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.14 * s, 0.1 * s, 0.72 * s, 0.8 * s));
    p.setPen(QPen(QColor(40, 90, 170), 0.09 * s));
    for (int r = 0; r < 4; ++r) {
        // The lines lie at 0.28, 0.45, 0.62 and 0.79, within the sheet that ends at 0.9.
        const double y = (0.28 + 0.17 * r) * s;
        p.drawLine(QPointF(0.26 * s, y), QPointF(0.74 * s, y));
    }
}

void Takst(QPainter& p, int s) {
    // A coin with a clock hand: price per time.
    p.setPen(QPen(QColor(150, 110, 0), 0.07 * s));
    p.setBrush(QColor(240, 200, 40));
    p.drawEllipse(QRectF(0.12 * s, 0.12 * s, 0.76 * s, 0.76 * s));
    p.setPen(QPen(QColor(90, 60, 0), 0.09 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.5 * s, 0.5 * s), QPointF(0.5 * s, 0.26 * s));
    p.drawLine(QPointF(0.5 * s, 0.5 * s), QPointF(0.68 * s, 0.58 * s));
}

void Skydere(QPainter& p, int s) {
    // Three sliders: the settings.
    for (int i = 0; i < 3; ++i) {
        const double y = (0.25 + 0.25 * i) * s;
        // Set again on each pass, because the knob below leaves the painter without a pen.
        p.setPen(QPen(QColor(90, 90, 90), 0.07 * s));
        p.drawLine(QPointF(0.12 * s, y), QPointF(0.88 * s, y));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 170));
        // (i * 2) % 3 runs 0, 2, 1, which puts the knobs at 0.25, 0.69 and 0.47 instead of on a
        // slanting line.
        const double x = (0.25 + 0.22 * ((i * 2) % 3)) * s;
        p.drawRect(QRectF(x, y - 0.09 * s, 0.16 * s, 0.18 * s));
    }
}

void Udgang(QPainter& p, int s) {
    // An open door with an arrow out: leaving the program.
    p.setPen(QPen(QColor(60, 60, 60), 0.06 * s));
    p.setBrush(QColor(150, 90, 40));
    p.drawRect(QRectF(0.12 * s, 0.1 * s, 0.4 * s, 0.8 * s));
    p.setPen(QPen(QColor(200, 0, 0), 0.1 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shaft starts inside the door, whose right edge is at 0.52, so it must be drawn after it.
    // The brown brush does not fill the arrowhead, as a polyline is only stroked.
    p.drawLine(QPointF(0.45 * s, 0.5 * s), QPointF(0.9 * s, 0.5 * s));
    p.drawPolyline(
        QPolygonF({QPointF(0.74 * s, 0.34 * s), QPointF(0.9 * s, 0.5 * s), QPointF(0.74 * s, 0.66 * s)}));
}

void Diskette(QPainter& p, int s) {
    // Saving.
    p.setPen(QPen(QColor(30, 30, 60), 0.06 * s));
    p.setBrush(QColor(40, 90, 170));
    p.drawRect(QRectF(0.12 * s, 0.12 * s, 0.76 * s, 0.76 * s));
    // This and the grey rectangle lie on top of the blue one and share its top and bottom edges,
    // at 0.12 and 0.88.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.26 * s, 0.12 * s, 0.48 * s, 0.3 * s));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(0.3 * s, 0.58 * s, 0.4 * s, 0.3 * s));
}

QPixmap Tegn(int index, int s) {
    QPixmap pm(s, s);
    // A new pixmap has undefined content, so it is cleared before painting starts. An index
    // without a case returns it in this state.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Positions often fall between pixels, as 0.15 * 16 = 2.4 does, and would look jagged without
    // smoothing.
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 2:
        Haandsaet(p, s, QColor(0, 140, 0));
        break;
    case 3:
        Haandsaet(p, s, QColor(200, 0, 0));
        break;
    case 4:
        Kalender(p, s);
        break;
    case 5:
        Soejler(p, s);
        break;
    case 6:
        Flueben(p, s, QColor(0, 150, 0));
        break;
    case 7:
        Flueben(p, s, QColor(140, 140, 140));
        break;
    case 8:
        Kryds(p, s, QColor(210, 0, 0));
        break;
    case 9:
        Kryds(p, s, QColor(140, 140, 140));
        break;
    case 10:
        Bruger(p, s);
        break;
    case 11:
        Takst(p, s);
        break;
    case 12:
        Liste(p, s);
        break;
    case 13:
        Skydere(p, s);
        break;
    case 14:
        Udgang(p, s);
        break;
    case 15:
        Diskette(p, s);
        break;
    default:
        break;
    }
    return pm;
}

} // namespace

QPixmap SmaaBillede(int index) {
    return Tegn(index, 16);
}

QPixmap StortBillede(int index) {
    return Tegn(index, 32);
}

} // namespace km::gui
