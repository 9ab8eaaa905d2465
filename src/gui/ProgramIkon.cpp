#include "gui/ProgramIkon.h"

#include <utility>

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QResource>

namespace km::gui {

QIcon ProgramIkon() {
    constexpr int kSide = 48;
    // 8-bit RGBA, row after row, as scripts/make_icon.py writes it beside the PNG.
    const QByteArray pixels = QResource(QStringLiteral(":/kaldometer/kaldometer-48.rgba")).uncompressedData();
    if (pixels.size() != kSide * kSide * 4) {
        return {};
    }
    // Copied out of the resource's buffer, and kept in its format: a conversion would cost more than the
    // pixels are worth before the first frame.
    QImage image = QImage(reinterpret_cast<const uchar*>(pixels.constData()), kSide, kSide, kSide * 4,
                          QImage::Format_RGBA8888)
                       .copy();
    return QIcon(QPixmap::fromImage(std::move(image), Qt::NoFormatConversion));
}

} // namespace km::gui
