/*
 * Checks the images by their pixels: enough of them visible, and each small image different from
 * the others.
 */
#include <gtest/gtest.h>

#include <set>

#include <QImage>

#include "gui/KmBilleder.h"

using namespace km::gui;

namespace {

int SynligePunkter(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            n += qAlpha(img.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return n;
}

} // namespace

// Every image a window or tool button uses draws something, and no two look the same.
TEST(KmBilleder, EveryUsedImageIsDrawnAndDistinct) {
    std::set<QByteArray> set;
    for (int index : {2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        for (const QImage& img : {SmaaBillede(index).toImage(), StortBillede(index).toImage()}) {
            // More than a twentieth must be visible: for 16 by 16 pixels 256 / 20 is 12, so at
            // least 13.
            EXPECT_GT(SynligePunkter(img), img.width() * img.height() / 20) << index;
        }
        const QImage small = SmaaBillede(index).toImage().convertToFormat(QImage::Format_ARGB32);
        // Equal pixels collapse into one entry, so nine entries mean nine different small images.
        set.insert(QByteArray(reinterpret_cast<const char*>(small.constBits()), small.sizeInBytes()));
    }
    EXPECT_EQ(set.size(), 9u);
}
