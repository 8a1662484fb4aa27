// The desktop in a browser: the lab's own calculator, no program file, the browser's console for
// output, the Liberation Sans faces from the program's own resources, no display server, and a
// window scaled to fit the page, centred in it and drawn whole again after the browser's zoom.
#include <emscripten/em_js.h>
#include <emscripten/html5.h>
#include <emscripten/val.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <algorithm>
#include <cmath>
#include <string>

#include "shell/frame/calculator.h"
#include "shell/frame/startup.h"
#include "shell/platform/desktop.h"

QStringList CalculatorCandidates() {
    return {};
}

// A page cannot start a program of the machine's: the lab's own calculator opens instead.
bool LaunchCalculator() {
    TLabCalculator::Open();
    return true;
}

QString ProgramFileName() {
    const auto path = emscripten::val::global("location")["pathname"].as<std::string>();
    return QFileInfo(QString::fromStdString(path)).fileName();
}

QIcon ProgramFileIcon() {
    return QIcon();
}

// Both streams end in the browser's console.
bool HasOutput(std::FILE*) {
    return true;
}

void PrintLine(std::FILE* to, const QString& text) {
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

void ShowBoxWithoutWindow(const QString&, const QString&, bool) {}

namespace {

// Runs once the application object has its platform: the font database exists from then on.
// These faces are the page's only fonts (the build leaves Qt's own browser fonts out), so the
// family Qt's browser platform gives every window by default, which draws the title bars and
// any window without a font of its own, is pinned to them too.
void LoadEmbeddedFonts() {
    for (const char* face : {"Regular", "Bold", "Italic", "BoldItalic"})
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/LiberationSans-%1.ttf").arg(QLatin1String(face)));
    for (const char* family : {"Arial", "MS Sans Serif", "sans-serif", "Bitstream Vera Sans"})
        QFont::insertSubstitution(QLatin1String(family), QLatin1String(kPinnedFamily));
}

}  // namespace

bool PinLabFonts() {
    static bool added = false;
    if (!added) {
        qAddPreRoutine(LoadEmbeddedFonts);
        added = true;
    }
    return true;
}

namespace {

using emscripten::val;

QPointer<QWidget> placedWindow;
// The client area the page fits (FitWindowToPage), and the scale set for the page's screen:
// CSS pixels a window pixel.
QSize fittedClient;
double pageScale = 1.0;
// The window's frame (the title bar and border the page draws around it) as the page has it.
QSize FrameSize() {
    return placedWindow->windowHandle()->frameGeometry().size();
}

// The frame Qt's browser platform draws around a window (the title bar and the borders), in
// page pixels whatever the window's scale.
const QMargins kPageFrame(4, 26, 4, 4);

// The window's frame centred on the page's screen (Qt's canvas), reckoned in page pixels, where
// the frame does not scale with the window; where the page is smaller, the frame's top left
// corner stays on it.
void CentreWindow() {
    if (!placedWindow || !placedWindow->windowHandle() || !placedWindow->screen()) return;
    QWindow* window = placedWindow->windowHandle();
    const QRect area = placedWindow->screen()->availableGeometry();
    // The page's own size: the screen's, in whole window pixels, may fall short of it.
    const val rect = val::global("document")
                         .call<val>("getElementById", val(placedWindow->screen()->name().toStdString()))
                         .call<val>("getBoundingClientRect");
    const QSizeF page(rect["width"].as<double>(), rect["height"].as<double>());
    const QSizeF frame = QSizeF(window->geometry().size()) * pageScale +
                         QSizeF(kPageFrame.left() + kPageFrame.right(),
                                kPageFrame.top() + kPageFrame.bottom());
    // The page places a window by its client area (it takes no frame-inclusive position).
    const double left = std::max(0.0, std::floor((page.width() - frame.width()) / 2)) + kPageFrame.left();
    // Qt's browser platform moves a window down to its title bar's height in the window's own
    // pixels, taken for page pixels (a window so moved takes no presses): it is placed there.
    const double top = std::max(std::ceil(kPageFrame.top() / pageScale),
                                std::max(0.0, std::floor((page.height() - frame.height()) / 2)) +
                                    kPageFrame.top());
    window->setPosition(area.x() + static_cast<int>(std::lround(left / pageScale)),
                        area.y() + static_cast<int>(std::lround(top / pageScale)));
}

double PageScaleNow() {
    const val window = val::global("window");
    const QSizeF page(window["innerWidth"].as<double>(), window["innerHeight"].as<double>());
    return PageFitScale(fittedClient, page - QSizeF(kPageFrame.left() + kPageFrame.right(),
                                                     kPageFrame.top() + kPageFrame.bottom()));
}

// Qt draws a window with fewer device pixels than window pixels wrongly (below a ratio of 1 it
// clips and misplaces the controls). A window scaled that far down is drawn at one device pixel
// a window pixel instead, into a canvas with 1/shrink as many pixels as the page gives it, and
// the browser shrinks the canvas without smoothing. The page's pixel ratio that the program
// reads (Qt's browser platform and this file alike) is the browser's divided by `shrink`; the
// browser's own stays at hand for the fit, the zoom still followed.
EM_JS(void, lab_shrink_canvas, (double shrink), {
    if (window.labBrowserPixelRatio === undefined) {
        var own = Object.getOwnPropertyDescriptor(window, "devicePixelRatio") ||
                  Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio");
        window.labBrowserPixelRatio = own && own.get ? function () { return own.get.call(window); }
                                                     : function () { return own ? own.value : 1; };
        Object.defineProperty(window, "devicePixelRatio", {
            configurable: true,
            get: function () { return window.labBrowserPixelRatio() / window.labPixelRatioShrink; }
        });
    }
    window.labPixelRatioShrink = shrink;
    var canvases = document.getElementsByTagName("canvas");
    for (var i = 0; i < canvases.length; ++i)
        canvases[i].style.imageRendering = shrink < 1 ? "pixelated" : "auto";
    // Qt's platform sizes its canvases and screens again at a change of the page's size; its
    // own answer to the change that led here was reckoned at the old scale.
    window.dispatchEvent(new Event("resize"));
});

EM_JS(double, lab_browser_pixel_ratio, (), {
    return window.labBrowserPixelRatio ? window.labBrowserPixelRatio() : window.devicePixelRatio;
});

// The shrink set for the canvas (lab_shrink_canvas).
double canvasShrink = 1.0;

// Sets `scale` for the page's screen, and the canvas's shrink where the screen's own pixels are
// too few for it. Every open window keeps its size and place in its own pixels, its page pixels
// following the scale (Qt's platform window keeps its page pixels unless told).
void SetPageScale(double scale) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const double shrink = std::min(1.0, lab_browser_pixel_ratio() * scale);
    if (!screen || (scale == pageScale && shrink == canvasShrink)) return;
    QList<QPair<QPointer<QWindow>, QRect>> open;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle()) open.append({window, window->geometry()});
    pageScale = scale;
    canvasShrink = shrink;
    QHighDpiScaling::setScreenFactor(screen, scale);
    lab_shrink_canvas(shrink);
    for (const auto& [window, geometry] : open)
        if (window) window->setGeometry(geometry);
}

// Keeps the canvas at least as large as the window's frame, so that a page smaller than the
// window even at the smallest scale scrolls instead of hiding part of it.
void FitPage() {
    if (!placedWindow || !placedWindow->windowHandle() || !placedWindow->screen()) return;
    const QSizeF frame = QSizeF(FrameSize()) * pageScale;
    val canvas = val::global("document").call<val>(
        "getElementById", val(placedWindow->screen()->name().toStdString()));
    if (canvas.isNull() || canvas.isUndefined()) return;
    val style = canvas["style"];
    style.set("minWidth", std::to_string(static_cast<int>(std::ceil(frame.width()))) + "px");
    style.set("minHeight", std::to_string(static_cast<int>(std::ceil(frame.height()))) + "px");
}

// The device pixels a page pixel has when the window was last drawn (the browser's zoom, the
// screen's density).
double drawnPixelRatio = 0;

// After a change of the page's pixel ratio (the pupil zoomed the page, or a tablet's browser
// scaled it), Qt's browser platform gives each window a new backing store at the new ratio on
// its next paint but repaints only the part that changed: the rest of the new store would go
// to the screen undrawn (page buttons missing, stray dots where they were). Each window is
// drawn whole once instead.
void RedrawOnNewPixelRatio() {
    const double ratio = val::global("window")["devicePixelRatio"].as<double>() * pageScale;
    if (ratio == drawnPixelRatio) return;
    drawnPixelRatio = ratio;
    for (QWidget* window : QApplication::topLevelWidgets()) window->update();
}

EM_BOOL OnPageResize(int, const EmscriptenUiEvent*, void*) {
    // The scale stays the one the window started at: a window whose scale changes under it
    // takes no more presses in Qt's browser platform (the pointer moves over it, the buttons
    // light, a press does nothing). Only the canvas's shrink follows the browser's zoom.
    SetPageScale(pageScale);
    FitPage();
    CentreWindow();
    RedrawOnNewPixelRatio();
    return EM_FALSE;
}

}  // namespace

void FitWindowToPage(QSize client) {
    fittedClient = client;
    SetPageScale(PageScaleNow());
}

void PlaceLabWindow(QWidget& window) {
    placedWindow = &window;
    drawnPixelRatio = val::global("window")["devicePixelRatio"].as<double>() * pageScale;
    FitPage();
    CentreWindow();
    // The screen follows the canvas, which follows the page: each change of it centres again.
    QScreen* screen = window.screen();
    QObject::connect(screen, &QScreen::geometryChanged, &window, [] { CentreWindow(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, &window, [] { CentreWindow(); });
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnPageResize);
}

// A browser's page has no display server to reset under it.
void DisplayHold::Keep(const char*) {}

void DisplayHold::Release() {}
