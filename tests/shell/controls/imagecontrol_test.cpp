// The image control under the offscreen platform: capture and click order of a press, its
// raster and its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include "shell/controls/controls.h"
#include "test_support.h"

namespace {

// An image on a shown parent, recording every event it raises in order.
struct ImageFixture : ::testing::Test {
    QWidget parent;
    TImage* image = nullptr;
    QStringList log;

    void SetUp() override {
        parent.resize(400, 300);
        image = new TImage(&parent);
        // The space to the left lets a drag reach x -45 in the image and still be at 100 - 45 = 55
        // in the parent.
        image->SetBounds(100, 100, 60, 40);
        // Binds a label to a handler, so the three mouse events share one entry format; " dbl" is
        // added only when ssDouble is set in the shift state.
        auto rec = [this](const char* what) {
            return [this, what](TMouseButton b, TShiftState s, int x, int y) {
                log << QStringLiteral("%1 b%2 x%3 y%4%5")
                           .arg(what)
                           .arg(int(b))
                           .arg(x)
                           .arg(y)
                           .arg((s & ssDouble) ? " dbl" : "");
            };
        };
        image->OnMouseDown = rec("down");
        image->OnMouseUp = rec("up");
        image->OnMouseMove = rec("move");
        image->OnClick = [this] { log << QStringLiteral("click"); };
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
};

TEST_F(ImageFixture, ClickComesBeforeMouseUpOnReleaseInside) {
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(10, 12));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(11, 12));
    // Fatal, because the lines below index the list. The exact count also rules out extra entries,
    // such as a move between the two points.
    ASSERT_EQ(log.size(), 3) << log.join("; ").toStdString();
    EXPECT_EQ(log[0], "down b0 x10 y12");
    EXPECT_EQ(log[1], "click");
    EXPECT_EQ(log[2], "up b0 x11 y12");
}

// The press captures the mouse: the image goes on receiving moves and the release after the
// pointer has left its 60 by 40 area, but a release out there is no click.
TEST_F(ImageFixture, CapturedMovesOutsideGiveNegativeCoordinatesAndNoClick) {
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(image, QPoint(-45, 5));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(-45, 5));
    EXPECT_TRUE(log.contains("move b0 x-45 y5")) << log.join("; ").toStdString();
    EXPECT_FALSE(log.contains("click"));
    EXPECT_EQ(log.last(), "up b0 x-45 y5");
}

// Each x is relative to where the image stands when the move arrives, so the sums build on the
// last Left: 100 + 30 - 10 = 120, then 120 + 20 - 10 = 130.
TEST_F(ImageFixture, MovingTheControlDuringADragShiftsTheNextOrigin) {
    // The drag pattern: Left = Left + X - grab point on every move.
    int grab = 0;
    image->OnMouseDown = [&](TMouseButton, TShiftState, int x, int) { grab = x; };
    image->OnMouseMove = [&](TMouseButton, TShiftState s, int x, int) {
        if (s & ssLeft) image->SetLeft(image->Left() + x - grab);
    };
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(image, QPoint(30, 10));  // 20 to the right
    EXPECT_EQ(image->Left(), 120);
    QTest::mouseMove(image, QPoint(20, 10));  // relative to the moved control: 10 more
    EXPECT_EQ(image->Left(), 130);
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST_F(ImageFixture, RightPressRaisesDownAndUpWithoutClick) {
    QTest::mousePress(image, Qt::RightButton, {}, QPoint(3, 4));
    QTest::mouseRelease(image, Qt::RightButton, {}, QPoint(3, 4));
    EXPECT_EQ(log, QStringList({"down b1 x3 y4", "up b1 x3 y4"}));
}

TEST_F(ImageFixture, SecondPressOfADoubleClickCarriesTheFlagAndNoClick) {
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(7, 7));
    QTest::mouseDClick(image, Qt::LeftButton, {}, QPoint(7, 7));
    // Ends the flagged press, so a click would have its chance to appear; the count below stays at
    // the one from mouseClick.
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_TRUE(log.contains("down b0 x7 y7 dbl")) << log.join("; ").toStdString();
    EXPECT_EQ(log.count("click"), 1) << "only the first press/release pair clicks";
}

TEST(ImageCanvas, PictureLessImageGetsARasterOfItsSizeOnceAndKeepsIt) {
    QWidget parent;
    TImage image(&parent);
    image.SetBounds(0, 0, 945, 445);
    TCanvas* c = image.Canvas();
    EXPECT_EQ(c->Width(), 945);
    EXPECT_EQ(c->Height(), 445);
    // A canvas built anew after the resize would come with its own pen, so the red colour works as
    // a mark.
    c->Pen.Color = clRed;
    image.SetBounds(0, 0, 10, 10);
    EXPECT_EQ(image.Canvas(), c);
    EXPECT_EQ(image.Canvas()->Width(), 945);
    EXPECT_EQ(image.Canvas()->Pen.Color, clRed);
}

TEST(ImageCanvas, CanvasOfANonBitmapPictureFails) {
    QWidget parent;
    TImage image(&parent);
    QByteArray jpeg;
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPG");
    }
    image.SetPicture(TGraphic::Decode(jpeg));
    // Caught by hand because the message is checked too, not just the type; FAIL ends the test if
    // nothing is thrown.
    try {
        image.Canvas();
        FAIL() << "expected EInvalidGraphicOperation";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), "Can only modify an image if it contains a bitmap");
    }
}

TEST(ImageCanvas, AutoSizeTakesThePictureSizeAndAssignCopies) {
    QWidget parent;
    TImage a(&parent), b(&parent);
    a.SetAutoSize(true);
    a.SetPicture(TGraphic::NewBitmap(17, 26));
    EXPECT_EQ(a.size(), QSize(17, 26));
    b.SetAutoSize(true);
    b.AssignPicture(a);
    EXPECT_EQ(b.size(), QSize(17, 26));
    // Paints one pixel of b, then reads the same pixel of a: it is still the white of the new
    // bitmap, so the two hold separate rasters.
    b.Canvas()->Pixels(0, 0) = clRed;
    EXPECT_EQ(TColor(a.Canvas()->Pixels(0, 0)), clWhite) << "Assign must copy, not share";
}

// A picture on a page not shown is sized from its file at once and decoded only when its page
// is painted, then drawn with the file's exact pixels, its transparent colour left out.
TEST(ImagePicture, APictureOnAHiddenPageIsDecodedWhenItsPageIsPainted) {
    QImage pixels(6, 4, QImage::Format_RGB888);
    // Blue is 200 in all of these, so no generated colour is black and only the two pixels set
    // below count as transparent.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) pixels.setPixelColor(x, y, QColor(40 * x, 60 * y, 200));
    pixels.setPixelColor(2, 1, QColor(0, 0, 0));  // the bottom-left colour: left out
    // (0, 3) is the bottom-left pixel and picks the colour; (2, 1) shares it, which shows that
    // matching goes by colour and not by place.
    pixels.setPixelColor(0, 3, QColor(0, 0, 0));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "BMP");

    QWidget window;
    window.resize(40, 30);
    window.setPalette(QPalette(Qt::white));
    window.setAutoFillBackground(true);
    QWidget page(&window);
    page.resize(40, 30);
    // Hidden explicitly, so that showing the window does not show the page with it.
    page.hide();
    TImage image(&page);
    // Starts at 1 by 1, so the 6 by 4 size checked below can only come from the picture.
    image.SetBounds(5, 7, 1, 1);
    image.SetAutoSize(true);
    image.SetTransparent(true);
    image.SetPicture(TGraphic::Decode(bmp));
    EXPECT_EQ(image.size(), QSize(6, 4));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    (void)window.grab();
    EXPECT_FALSE(image.Picture()->Decoded());

    page.show();
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(image.Picture()->Decoded());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Image pixel (1, 2) is (40, 120, 200) and is looked for at (6, 9) in the shot; the
            // black ones must show the window's white.
            const QColor want = pixels.pixelColor(x, y) == QColor(0, 0, 0) ? QColor(Qt::white)
                                                                            : pixels.pixelColor(x, y);
            EXPECT_EQ(shot.pixelColor(5 + x, 7 + y), want);
        }
    }
}

}  // namespace
