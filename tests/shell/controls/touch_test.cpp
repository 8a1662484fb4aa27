// The scene's controls under a finger and a long press: a touch the system cancels ends a hold
// as a release away from the control does (its release handler runs, no click), and no right
// click, menu key or long press opens a menu over them, not even one of the window around them.
#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "shell/controls/controls.h"
#include "touch_support.h"

namespace {

// A window that would open a menu of its own for any request its children leave to it.
struct MenuWindow {
    QWidget window;
    QSignalSpy menus{&window, &QWidget::customContextMenuRequested};
    MenuWindow() {
        window.resize(300, 200);
        window.setContextMenuPolicy(Qt::CustomContextMenu);
    }
    void Show() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST(SceneControlsMenu, NoRightClickMenuKeyOrLongPressOpensAMenu) {
    const struct {
        const char* what;
        std::function<QWidget*(QWidget*)> make;
    } cases[] = {
        {"image", [](QWidget* p) { return new TImage(p); }},
        {"spin button", [](QWidget* p) { return new TSpinButton(p); }},
        {"up-down", [](QWidget* p) { return new TUpDown(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWindow m;
        QWidget* control = c.make(&m.window);
        control->setGeometry(50, 50, 40, 40);
        control->setFocusPolicy(Qt::TabFocus);
        m.Show();
        const QPoint inside = control->geometry().center();
        // The window's own menu answers a click next to the control: the fixture can tell.
        QTest::mouseClick(m.window.windowHandle(), Qt::RightButton, {}, QPoint(10, 10));
        ASSERT_EQ(m.menus.count(), 1);
        // A right click, as a pen's or finger's long press is given on a touch screen.
        QTest::mouseClick(m.window.windowHandle(), Qt::RightButton, {}, inside);
        // The menu key with the control focused, through the window system's entry for it.
        control->setFocus(Qt::TabFocusReason);
        QWindowSystemInterface::handleContextMenuEvent(m.window.windowHandle(), false, inside,
                                                       m.window.mapToGlobal(inside), {});
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(m.menus.count(), 1) << "a menu was asked for over the control";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// A finger held on an image (a drag) or on a spin button (a repeat) and cancelled by the
// system: the image raises its release once and no click; the spin button stops repeating and
// steps no more.
TEST(SceneControlsTouch, ACancelledTouchEndsTheHoldWithoutAClick) {
    QWidget window;
    window.resize(300, 200);
    auto* image = new TImage(&window);
    image->SetBounds(20, 20, 60, 40);
    QStringList log;
    image->OnMouseDown = [&](TMouseButton, TShiftState, int, int) { log << "down"; };
    image->OnMouseUp = [&](TMouseButton, TShiftState, int, int) { log << "up"; };
    image->OnClick = [&] { log << "click"; };
    auto* spin = new TSpinButton(&window);
    spin->setGeometry(150, 20, 20, 30);
    int steps = 0;
    spin->OnUpClick = [&] { ++steps; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    touch::Press(image, QPoint(10, 10));
    touch::Move(image, QPoint(12, 10));
    touch::Cancel(image);
    EXPECT_EQ(log, QStringList({"down", "up"}));
    EXPECT_FALSE(QGuiApplication::mouseButtons() & Qt::LeftButton);
    // The next tap is a whole click again.
    log.clear();
    touch::Tap(image, QPoint(10, 10));
    EXPECT_EQ(log, QStringList({"down", "click", "up"}));

    touch::Press(spin, QPoint(10, 5));
    ASSERT_TRUE(spin->RepeatTimer().isActive());
    spin->RepeatTick();
    const int held = steps;
    EXPECT_GE(held, 1);
    touch::Cancel(spin);
    EXPECT_FALSE(spin->RepeatTimer().isActive());
    EXPECT_FALSE(spin->Holding());
    EXPECT_EQ(steps, held) << "the cancel clicked the half under the finger";
}

}  // namespace
