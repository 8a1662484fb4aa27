// The stands started with --scale on projector-sized screens: the whole framed window lies on
// the screen's available area at the largest scale that allows it, the scene is scaled without
// smoothing, and a drag still lands where the pupil points. Each case starts its own
// application on an offscreen screen of the given size, through the programs' own start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "shell/frame/fonts.h"
#include "shell/frame/labform.h"
#include "shell/frame/startup.h"
#include "system/scaled_pupil.h"
#include "test_support.h"

#include "focuslab/mainUnit.h"
#include "spectrolab/mainUnit.h"

namespace {

struct Stand {
    const char* name;
    int clientHeight;
    std::function<std::unique_ptr<TLabForm>()> make;
    std::function<TImage*(TLabForm&)> scene;
};

const Stand kGrating{"spectrolab", 665, [] { return std::make_unique<spectrolab::TForm1>(); },
                     [](TLabForm& f) { return static_cast<spectrolab::TForm1&>(f).Img_osn; }};
const Stand kLens{"focuslab", 669, [] { return std::make_unique<focuslab::TForm1>(); },
                  [](TLabForm& f) { return static_cast<focuslab::TForm1&>(f).Img_osn; }};

// One offscreen screen of the given size, with window frames, as a platform configuration.
// The platform's options are separated by colons, so the file is named relative to the working
// folder, which is its folder while the screen exists: a Windows path's drive letter would cut
// an absolute name in two.
class ScreenOfSize {
public:
    explicit ScreenOfSize(QSize size) : previousFolder_(QDir::currentPath()) {
        const QString path = dir_.filePath(QStringLiteral("screen.json"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "projector",)"
                               R"( "x": 0, "y": 0, "width": %1, "height": %2}]})")
                    .arg(size.width())
                    .arg(size.height())
                    .toUtf8());
        f.close();
        EXPECT_TRUE(QDir::setCurrent(dir_.path()));
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screen.json");
        qunsetenv("QT_SCALE_FACTOR");
        TLabForm::SetFrameAllowance(QMargins());
    }
    ~ScreenOfSize() { QDir::setCurrent(previousFolder_); }

private:
    QString previousFolder_;
    QTemporaryDir dir_;
};

// The programs' start-up up to the shown window, for the options given on the command line.
struct Started {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TLabForm> form;
    double scale = 0;
};

Started Start(const Stand& stand, const QStringList& options) {
    static QByteArray name("bench");
    static char* argv[] = {name.data(), nullptr};
    static int argc = 1;
    Started s;
    s.scale = ApplyStartScale(ParseStartOptions(options), stand.clientHeight, argc, argv);
    s.app = std::make_unique<QApplication>(argc, argv);
    InitLabApplication();
    Application().ShowErrorBox = [](const QString&, const QString& text) {
        ADD_FAILURE() << "unexpected error box: " << text.toStdString();
    };
    s.form = stand.make();
    s.form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(s.form.get()));
    return s;
}

// Every device pixel of the scene is a pixel of its raster: the centre of each scaled raster
// pixel carries that pixel's colour, and no colour appears that the raster does not have (no
// smoothing greys, no seams).
void ExpectSceneScaledWithoutSmoothing(QWidget& window, TImage* scene, double factor) {
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage raster = scene->Canvas()->Raster().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = scene->mapTo(&window, QPoint(0, 0));
    QSet<QRgb> rasterColours;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x) rasterColours.insert(raster.pixel(x, y));
    int wrongCentres = 0, foreignColours = 0;
    for (int y = 0; y < raster.height(); y += 3)
        for (int x = 0; x < raster.width(); x += 3) {
            if (window.childAt(scene->mapTo(&window, QPoint(x, y))) != scene) continue;
            const int dx = static_cast<int>(std::floor((origin.x() + x + 0.5) * factor));
            const int dy = static_cast<int>(std::floor((origin.y() + y + 0.5) * factor));
            if (shot.pixel(dx, dy) != raster.pixel(x, y)) ++wrongCentres;
            // The device pixel at the raster pixel's top-left corner.
            const int cx = static_cast<int>(std::ceil((origin.x() + x) * factor));
            const int cy = static_cast<int>(std::ceil((origin.y() + y) * factor));
            if (!rasterColours.contains(shot.pixel(cx, cy))) ++foreignColours;
        }
    EXPECT_EQ(wrongCentres, 0);
    EXPECT_EQ(foreignColours, 0);
}

struct FitCase {
    const char* what;
    const Stand* stand;
    QSize screen;
    double expected;  // the scale the README gives a teacher for this screen
};

class FitScreen : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitScreen, WholeWindowOnTheScreenAtTheLargestScale) {
    const FitCase& c = GetParam();
    ScreenOfSize screenConfig(c.screen);
    Started s = Start(*c.stand, {QStringLiteral("--scale"), QStringLiteral("fit")});
    TLabForm& form = *s.form;
    QScreen* screen = form.screen();
    ASSERT_NE(screen, nullptr);

    EXPECT_DOUBLE_EQ(s.scale, c.expected);
    EXPECT_DOUBLE_EQ(form.devicePixelRatioF(), c.expected);
    // The client area keeps its size in its own pixels: nothing inside moves.
    EXPECT_EQ(form.size(), QSize(kClientWidth, c.stand->clientHeight));
    // The framed window, title bar included, lies on the available area.
    const QRect avail = screen->availableGeometry();
    EXPECT_TRUE(avail.contains(form.frameGeometry()))
        << "frame " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
        << form.frameGeometry().width() << "x" << form.frameGeometry().height() << " on "
        << avail.width() << "x" << avail.height();
    // One step more would not leave room for the window and its frame.
    const double next = c.expected + 1.0 / 16;
    EXPECT_TRUE(kClientWidth * next + 8 > c.screen.width() ||
                c.stand->clientHeight * next + 40 > c.screen.height());
    // «Закрыть» is on the screen.
    const TLabForm& cf = form;
    const QRect closeButton(cf.Button5->mapToGlobal(QPoint(0, 0)), cf.Button5->size());
    EXPECT_TRUE(avail.contains(closeButton));

    form.Button2Click();
    QApplication::processEvents();
    ExpectSceneScaledWithoutSmoothing(form, c.stand->scene(form), c.expected);
}

const FitCase kFitCases[] = {
    {"grating_1024x768", &kGrating, {1024, 768}, 1.0},
    {"grating_1280x800", &kGrating, {1280, 800}, 1.125},
    {"grating_1920x1080", &kGrating, {1920, 1080}, 1.5625},
    {"lens_1024x768", &kLens, {1024, 768}, 1.0},
    {"lens_1280x800", &kLens, {1280, 800}, 1.125},
    {"lens_1920x1080", &kLens, {1920, 1080}, 1.5},
    {"grating_2560x1440", &kGrating, {2560, 1440}, 2.0625},
};
INSTANTIATE_TEST_SUITE_P(Screens, FitScreen, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ExplicitScale, OneAndAHalfDragsAndTargetsLandWherePointed) {
    ScreenOfSize screenConfig({1920, 1080});
    Started s = Start(kGrating, {QStringLiteral("--scale"), QStringLiteral("1.5")});
    auto& form = static_cast<spectrolab::TForm1&>(*s.form);
    EXPECT_DOUBLE_EQ(form.devicePixelRatioF(), 1.5);
    EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()));
    form.Button2Click();

    DragCursorAndChooseTheCentralMaximum(form);
    ExpectSceneScaledWithoutSmoothing(form, form.Img_osn, 1.5);
}

TEST(PlainStart, ChangesNothing) {
    ScreenOfSize screenConfig({1024, 768});
    Started s = Start(kLens, {});
    EXPECT_DOUBLE_EQ(s.scale, 1.0);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    EXPECT_DOUBLE_EQ(s.form->devicePixelRatioF(), 1.0);
    EXPECT_EQ(s.form->size(), QSize(992, 669));
    // Centred on the screen by its client area, as before the scale existed.
    const QRect avail = s.form->screen()->availableGeometry();
    EXPECT_EQ(s.form->pos(), avail.center() - QPoint(992 / 2, 669 / 2));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    PinLabFonts();
    return RUN_ALL_TESTS();
}
