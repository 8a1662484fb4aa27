// The Windows programs' icon file: every size Windows draws it at, each the same picture as the
// menu icon of that size, decoded by Qt's own ICO reader as Windows' resource compiler reads it.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QMap>

namespace {

TEST(WindowsIcon, HoldsEveryWindowsSizeDrawnLikeTheMenuIcons) {
    QImageReader reader(QStringLiteral(":/shell/icon.ico"), "ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    QMap<int, QImage> bySize;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << "image " << i;
        EXPECT_EQ(image.width(), image.height()) << "image " << i;
        EXPECT_FALSE(bySize.contains(image.width())) << "size " << image.width() << " twice";
        bySize.insert(image.width(), image);
    }
    EXPECT_EQ(bySize.keys(), QList<int>({16, 20, 24, 32, 40, 48, 64, 256}));

    for (int size : {16, 24, 32, 48, 64, 256}) {
        SCOPED_TRACE(testing::Message() << size << " pixels");
        const QImage menu(QStringLiteral(":/shell/icons/%1.png").arg(size));
        ASSERT_EQ(menu.size(), QSize(size, size));
        const QImage ico = bySize.value(size).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(ico.size(), menu.size());
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb a = ico.pixel(x, y);
                EXPECT_EQ(qAlpha(a), 255) << "the icon is opaque: " << x << "," << y;
                if ((a & 0xFFFFFFu) != (menu.pixel(x, y) & 0xFFFFFFu)) ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
