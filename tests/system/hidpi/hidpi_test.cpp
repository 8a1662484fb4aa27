// The stands on a screen scaled by 2 (a projector or a high-DPI panel): the window doubles,
// the scene is scaled without smoothing, and drags and target clicks land where the pupil
// points, in the window's own pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "shell/frame/fonts.h"
#include "shell/frame/labform.h"
#include "system/scaled_pupil.h"
#include "test_support.h"

#include "focuslab/mainUnit.h"
#include "spectrolab/mainUnit.h"

namespace {

// Every visible scene pixel must appear as a clean 2 x 2 block of the same colour in the window's
// grab: no smoothing greys, no seams.
void ExpectSceneScaledExactly(QWidget& window, TImage* scene) {
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), window.size() * 2);
    const QImage& raster = scene->Canvas()->Raster();
    const QPoint origin = scene->mapTo(&window, QPoint(0, 0)) * 2;
    int mismatches = 0;
    for (int y = 0; y < raster.height(); y += 7)
        for (int x = 0; x < raster.width(); x += 5) {
            // Only where nothing (the ruler, say) lies over the scene.
            if (window.childAt(scene->mapTo(&window, QPoint(x, y))) != scene) continue;
            const QRgb want = raster.pixel(x, y) | 0xFF000000u;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if ((shot.pixel(origin.x() + 2 * x + dx, origin.y() + 2 * y + dy) |
                         0xFF000000u) != want)
                        ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

TEST(HighDpi, GratingStandDoublesAndDragsAndTargetsLandWherePointed) {
    ErrorBoxRecorder rec;
    spectrolab::TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_DOUBLE_EQ(form.devicePixelRatioF(), 2.0);
    form.Button2Click();

    DragCursorAndChooseTheCentralMaximum(form);
    ExpectSceneScaledExactly(form, form.Img_osn);
    EXPECT_TRUE(rec.texts.isEmpty());
}

TEST(HighDpi, LensStandSliderAndRulerFollowThePointer) {
    ErrorBoxRecorder rec;
    focuslab::TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Button2Click();

    const int knobLeft = form.Img_polz->Left();
    QTest::mousePress(form.Img_polz, Qt::LeftButton, {}, QPoint(5, 7));
    QTest::mouseMove(form.Img_polz, QPoint(5 + 40, 7));
    QTest::mouseRelease(form.Img_polz, Qt::LeftButton, {}, QPoint(5, 7));
    EXPECT_EQ(form.Img_polz->Left(), knobLeft + 40);

    const QPoint ruler = form.Img_linej->pos();
    QTest::mousePress(form.Img_linej, Qt::LeftButton, {}, QPoint(100, 30));
    QTest::mouseMove(form.Img_linej, QPoint(100 - 30, 30 + 60));
    QTest::mouseRelease(form.Img_linej, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(form.Img_linej->pos(), ruler + QPoint(-30, 60));
    ExpectSceneScaledExactly(form, form.Img_osn);
    EXPECT_TRUE(rec.texts.isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
    // The scale must be chosen before the application starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    ::testing::InitGoogleTest(&argc, argv);
    PinLabFonts();
    QApplication app(argc, argv);
    InitLabApplication();
    Application().ShowErrorBox = [](const QString&, const QString& text) {
        ADD_FAILURE() << "unexpected error box: " << text.toStdString();
    };
    return RUN_ALL_TESTS();
}
