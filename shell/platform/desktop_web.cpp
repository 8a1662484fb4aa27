// The desktop in a browser: the lab's own calculator, no program file, the browser's console for
// output, the Liberation Sans faces from the program's own resources, no display server, and a
// window centred in the page and drawn whole again after the browser's zoom.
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
// The widest layout the page has asked a mobile browser for, in CSS pixels (0: its own).
int pageLayoutWidth = 0;

// The window's frame (the title bar and border the page draws around it) as the page has it.
QSize FrameSize() {
    return placedWindow->windowHandle()->frameGeometry().size();
}

// The window's frame centred on the page's screen (Qt's canvas); where the page is smaller, the
// frame's top left corner stays on it.
void CentreWindow() {
    if (!placedWindow || !placedWindow->windowHandle() || !placedWindow->screen()) return;
    QWindow* window = placedWindow->windowHandle();
    const QRect area = placedWindow->screen()->availableGeometry();
    const QSize frame = FrameSize();
    const QMargins margins = window->frameMargins();
    // The page places a window by its client area (it takes no frame-inclusive position).
    window->setPosition(area.x() + std::max(0, (area.width() - frame.width()) / 2) + margins.left(),
                        area.y() + std::max(0, (area.height() - frame.height()) / 2) + margins.top());
}

// Fits the page to the window. The canvas is never smaller than the frame: a desktop browser's
// page smaller than the window scrolls (its zoom, Ctrl and minus, scales the whole page, and
// the mouse keeps landing where it points). A tablet's or phone's browser is asked for a layout
// as wide as the fit needs, and scales the page down to the screen itself, touch included; only
// as far as the screen keeps a device pixel for each of the window's pixels (Qt draws no finer),
// the page scrolling the rest.
void FitPage() {
    if (!placedWindow || !placedWindow->windowHandle() || !placedWindow->screen()) return;
    const QSize frame = FrameSize();
    const val document = val::global("document");
    val canvas = document.call<val>("getElementById",
                                    val(placedWindow->screen()->name().toStdString()));
    if (!canvas.isNull() && !canvas.isUndefined()) {
        val style = canvas["style"];
        style.set("minWidth", std::to_string(frame.width()) + "px");
        style.set("minHeight", std::to_string(frame.height()) + "px");
    }
    const val window = val::global("window");
    const QSizeF viewport(window["innerWidth"].as<double>(), window["innerHeight"].as<double>());
    const double scale = PageFitScale(frame, viewport, window["devicePixelRatio"].as<double>());
    if (scale >= 1.0) return;
    const int width = static_cast<int>(std::ceil(viewport.width() / scale));
    if (width <= pageLayoutWidth) return;
    pageLayoutWidth = width;
    val meta = document.call<val>("querySelector", val("meta[name=viewport]"));
    if (meta.isNull()) {
        meta = document.call<val>("createElement", val("meta"));
        meta.set("name", "viewport");
        document["head"].call<void>("appendChild", meta);
    }
    meta.set("content", "width=" + std::to_string(width) + ", user-scalable=0");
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
    const double ratio = val::global("window")["devicePixelRatio"].as<double>();
    if (ratio == drawnPixelRatio) return;
    drawnPixelRatio = ratio;
    for (QWidget* window : QApplication::topLevelWidgets()) window->update();
}

EM_BOOL OnPageResize(int, const EmscriptenUiEvent*, void*) {
    FitPage();
    RedrawOnNewPixelRatio();
    return EM_FALSE;
}

}  // namespace

void PlaceLabWindow(QWidget& window) {
    placedWindow = &window;
    drawnPixelRatio = val::global("window")["devicePixelRatio"].as<double>();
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
