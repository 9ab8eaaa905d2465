#include "gui/ProgramIkon.h"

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
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), kSide, kSide, kSide * 4,
                       QImage::Format_RGBA8888);
    // The conversion copies the pixels out of the buffer, which goes at the return.
    return QIcon(QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
}

} // namespace km::gui
