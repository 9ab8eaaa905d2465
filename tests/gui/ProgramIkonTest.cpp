#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "gui/ProgramIkon.h"

namespace km::gui {
namespace {

// The compiled-in pixels are the icon the desktop file names: the PNG installed beside it.
TEST(ProgramIkon, IsThePixelsOfTheInstalledIcon) {
    const QImage png(QStringLiteral(KALDOMETER_SOURCE_DATA_DIR "/icons/kaldometer-48.png"));
    ASSERT_FALSE(png.isNull());
    const QIcon ikon = ProgramIkon();
    ASSERT_FALSE(ikon.isNull());
    EXPECT_EQ(ikon.availableSizes(), QList<QSize>{QSize(48, 48)});
    const QImage vist =
        ikon.pixmap(QSize(48, 48), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(vist, png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace
} // namespace km::gui
