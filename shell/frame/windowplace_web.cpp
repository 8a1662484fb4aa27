// The window in a browser: scaled to fit the page, centred in it and drawn whole again after the
// browser's zoom, with the page's mouse events reckoned in page pixels.
#include <emscripten/bind.h>
#include <emscripten/em_js.h>
#include <emscripten/html5.h>
#include <emscripten/val.h>

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <algorithm>
#include <cmath>
#include <string>

#include "shell/frame/startup.h"
#include "shell/frame/windowplace.h"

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
    // A window's store of pixels is made anew only when the window's own size changes, and kept
    // its page pixels from the old scale: drawn into, it would reach the page sheared. Each is
    // made anew for the new scale, and the window drawn whole into it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (QBackingStore* store = widget->isVisible() ? widget->backingStore() : nullptr) {
            store->resize(widget->size());
            widget->update();
        }
    }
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

// The mouse on a scaled window. Qt's browser platform (6.4) finds the window under the pointer
// by its place in page pixels, but then tests the point against the window's place in the
// window's own pixels and reckons the point in the window from that place: at any scale but 1
// a press misses the control under it by the window's distance from the page's corner times
// (1 - scale) (a drag moves the wrong thing or nothing, a click near the window's left or top
// edge is dropped), and its title bar's buttons are looked for where they are not drawn. So
// the page's mouse events reach Qt from here, at every scale (at 1 too, where Qt's reckoning
// holds but Firefox's pointer coming onto the window from the page around it was at times never
// seen to enter, the control under it left unlit): the window under the
// pointer, the point in it and the enter and leave events are reckoned in page pixels alone and
// handed to Qt as its platform hands them. A press on a window's frame (its title bar: move,
// close) stays Qt's, with the point given in the frame's own pixels, where Qt looks for it, and
// the window holding the mouse until the press ends, so that Qt reckons it against that window.
// A finger's touches, which Qt reckons right at any scale, stay Qt's.
namespace pointer {

// The windows from the lowest to the highest: Qt's platform raises a window when it is shown
// and when it becomes active.
QList<QPointer<QWindow>> stacked;
// The window the pointer was last seen over (entered), and the one a press of ours went to,
// which takes every event until the buttons are up.
QPointer<QWindow> entered;
QPointer<QWindow> pressed;
// The window whose frame a press went to Qt for (it holds the mouse until that press ends).
QPointer<QWindow> framePressed;
bool releaseFrameGrab = false;

void Raise(QWindow* window) {
    if (!window) return;
    stacked.removeAll(window);
    stacked.append(window);
}

// The highest shown window whose frame holds `p` (page pixels on the screen).
QWindow* WindowAt(QPointF p) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !stacked.contains(window)) Raise(window);
    stacked.removeAll(nullptr);
    for (auto it = stacked.crbegin(); it != stacked.crend(); ++it) {
        QWindow* window = *it;
        if (!window || !window->isVisible() || !window->handle()) continue;
        const QPlatformWindow* native = window->handle();
        if (QRectF(native->geometry().marginsAdded(native->frameMargins())).contains(p)) return window;
    }
    return nullptr;
}

ulong Now() {
    return static_cast<ulong>(emscripten_performance_now());
}

void Leave() {
    if (entered) QWindowSystemInterface::handleLeaveEvent<QWindowSystemInterface::SynchronousDelivery>(entered);
    entered = nullptr;
}

Qt::MouseButton Button(int web) {
    switch (web) {
        case 0: return Qt::LeftButton;
        case 1: return Qt::MiddleButton;
        case 2: return Qt::RightButton;
        case 3: return Qt::BackButton;
        case 4: return Qt::ForwardButton;
        default: return Qt::NoButton;
    }
}

Qt::MouseButtons Buttons(int web) {
    Qt::MouseButtons out;
    if (web & 1) out |= Qt::LeftButton;
    if (web & 2) out |= Qt::RightButton;
    if (web & 4) out |= Qt::MiddleButton;
    if (web & 8) out |= Qt::BackButton;
    if (web & 16) out |= Qt::ForwardButton;
    return out;
}

Qt::KeyboardModifiers Modifiers(const val& event) {
    Qt::KeyboardModifiers out;
    if (event["shiftKey"].as<bool>()) out |= Qt::ShiftModifier;
    if (event["ctrlKey"].as<bool>()) out |= Qt::ControlModifier;
    if (event["altKey"].as<bool>()) out |= Qt::AltModifier;
    if (event["metaKey"].as<bool>()) out |= Qt::MetaModifier;
    return out;
}

// Gives Qt the event's point as `p` in page pixels (its own reckoning adds the screen's place).
void SetEventPoint(val& event, QPointF p, QPoint screenOrigin) {
    const val object = val::global("Object");
    for (const auto& [name, value] : {std::pair{"offsetX", p.x() - screenOrigin.x()},
                                      std::pair{"offsetY", p.y() - screenOrigin.y()}}) {
        val property = val::object();
        property.set("value", value);
        property.set("configurable", true);
        object.call<void>("defineProperty", event, val(name), property);
    }
}

// The point Qt's platform looks for on `window`'s frame (its title bar's buttons) for the page
// pixel `p`: as far from the frame's corner in the window's own place as `p` is in the page's.
QPointF FramePoint(const QWindow* window, QPointF p) {
    const QPlatformWindow* native = window->handle();
    return p + QPointF(window->frameGeometry().topLeft() -
                       native->geometry().marginsAdded(native->frameMargins()).topLeft());
}

// A mouse event on the canvas, before Qt's platform sees it: true when it was handled here
// (Qt's platform then never sees it).
bool OnEvent(val event) {
    if (releaseFrameGrab) {
        releaseFrameGrab = false;
        if (framePressed) framePressed->setMouseGrabEnabled(false);
        framePressed = nullptr;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->handle() || event["pointerType"].as<std::string>() != "mouse") return false;
    const val canvas = val::global("document").call<val>("getElementById", val(screen->name().toStdString()));
    if (!event["target"].strictlyEquals(canvas)) return false;
    const std::string type = event["type"].as<std::string>();
    const QPoint origin = screen->handle()->geometry().topLeft();
    const QPointF p = QPointF(origin) + QPointF(event["offsetX"].as<double>(), event["offsetY"].as<double>());
    const Qt::MouseButtons buttons = Buttons(event["buttons"].as<int>());

    if (framePressed) {
        // A press on a frame goes on as Qt's until its buttons are up.
        SetEventPoint(event, FramePoint(framePressed, p), origin);
        if (type == "pointerup" && buttons == Qt::NoButton) releaseFrameGrab = true;
        return false;
    }
    if (type == "pointerenter") return false;
    if (type == "pointerleave") {
        if (!pressed) Leave();
        return false;
    }
    if (type != "pointerdown" && type != "pointermove" && type != "pointerup") return false;

    QWindow* window = pressed ? pressed.data() : WindowAt(p);
    const QPlatformWindow* native = window ? window->handle() : nullptr;
    if (!native) {
        Leave();
        pressed = nullptr;
        return true;
    }
    const bool inClient = QRectF(native->geometry()).contains(p);
    if (!pressed && !inClient) {
        // The frame: Qt's title bar takes a press, with the window holding the mouse.
        Leave();
        if (type == "pointerdown" && window->setMouseGrabEnabled(true)) {
            framePressed = window;
            SetEventPoint(event, FramePoint(window, p), origin);
            return false;
        }
        return true;
    }

    const QPointF local = p - QPointF(native->geometry().topLeft());
    if (entered != window && inClient) {
        Leave();
        entered = window;
        QWindowSystemInterface::handleEnterEvent<QWindowSystemInterface::SynchronousDelivery>(window, local, p);
    }
    QEvent::Type kind = QEvent::MouseMove;
    const Qt::MouseButton button = type == "pointermove" ? Qt::NoButton : Button(event["button"].as<int>());
    if (type == "pointerdown") {
        kind = QEvent::MouseButtonPress;
        canvas.call<void>("setPointerCapture", event["pointerId"]);
        if (!QGuiApplicationPrivate::instance()->isWindowBlocked(window)) window->requestActivate();
        pressed = window;
    } else if (type == "pointerup") {
        kind = QEvent::MouseButtonRelease;
        if (buttons == Qt::NoButton) {
            canvas.call<void>("releasePointerCapture", event["pointerId"]);
            pressed = nullptr;
        }
    }
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, Now(), local, p, buttons, button, kind, Modifiers(event));
    if (!pressed && !inClient) Leave();
    return true;
}

// The same event told to this file's listener on the page (it runs before Qt's, on the canvas).
void OnPageEvent(val event) {
    if (OnEvent(event)) {
        event.call<void>("stopImmediatePropagation");
        event.call<void>("preventDefault");
    }
}

void Follow() {
    static bool following = false;
    if (following) return;
    following = true;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* window) {
        if (window) Raise(window);
    });
    for (const char* name : {"pointerdown", "pointermove", "pointerup", "pointerenter", "pointerleave"})
        val::global("window").call<void>("addEventListener", val(name), val::module_property("labPagePointer"),
                                         val(true));
}

}  // namespace pointer

EMSCRIPTEN_BINDINGS(lab_page_pointer) {
    emscripten::function("labPagePointer", &pointer::OnPageEvent);
}

EM_BOOL OnPageResize(int, const EmscriptenUiEvent*, void*) {
    // The window follows the page: a browser window made smaller or larger, a tablet turned.
    SetPageScale(PageScaleNow());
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
    pointer::Follow();
    drawnPixelRatio = val::global("window")["devicePixelRatio"].as<double>() * pageScale;
    FitPage();
    CentreWindow();
    // The screen follows the canvas, which follows the page: each change of it centres again.
    QScreen* screen = window.screen();
    QObject::connect(screen, &QScreen::geometryChanged, &window, [] { CentreWindow(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, &window, [] { CentreWindow(); });
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnPageResize);
}

