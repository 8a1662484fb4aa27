/*
 * Keeps a ring around the window's focused control while the keyboard is in use, and turns keys
 * into slide distances. An application-wide event filter tracks in keyboard_ whether keys or a
 * pointer came last, and focusChanged feeds Follow, which stores the target. Both lead to Place,
 * which fits the frame to the target or hides it.
 */
#include "shell/controls/keyfocus.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

// ---------------------------------------------------------------- TFocusFrame

TFocusFrame::TFocusFrame(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
}

void TFocusFrame::Follow(QWidget* focus) {
    // Focus in another window keeps the old target; null passes, clears it and so hides the frame.
    if (focus && focus->window() != parentWidget()) return;
    target_ = focus;
    Place();
}

void TFocusFrame::Place() {
    if (!keyboard_ || !target_ || !target_->isVisible()) {
        hide();
        return;
    }
    const QRect r(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size());
    // A 50x30 control at (10, 20) gets a 58x38 frame at (6, 16).
    setGeometry(r.adjusted(-kRing, -kRing, kRing, kRing));
    raise();
    show();
    update();
}

bool TFocusFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == parentWidget() && !keyboard_) {
                // Set before Follow, since Place hides the frame while this is false.
                keyboard_ = true;
                Follow(QApplication::focusWidget());
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            if (keyboard_ && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == parentWidget()) {
                keyboard_ = false;
                hide();
            }
            break;
        // Place's own setGeometry sends such events to the frame too; being neither target nor
        // ancestor, it causes no recursion.
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // The focused control moved (a click target follows its maximum) or its page was
            // switched.
            if (keyboard_ && target_ &&
                (watched == target_ || (watched->isWidgetType() &&
                                        static_cast<QWidget*>(watched)->isAncestorOf(target_))))
                Place();
            break;
        default:
            break;
    }
    return false;
}

void TFocusFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor rings[kRing] = {Qt::black, QColor(255, 214, 0), QColor(255, 214, 0), Qt::black};
    for (int i = 0; i < kRing; ++i) {
        p.setPen(rings[i]);
        // drawRect's outline reaches one pixel past the given width, hence the extra -1.
        p.drawRect(rect().adjusted(i, i, -i - 1, -i - 1));
    }
}

std::optional<int> SlideKeyStep(int key, int left, int pageUp, int homeLeft, int endLeft) {
    switch (key) {
        case Qt::Key_Left:
            return -1;
        case Qt::Key_Right:
            return +1;
        case Qt::Key_PageUp:
            return pageUp;
        case Qt::Key_PageDown:
            return -pageUp;
        case Qt::Key_Home:
            // A signed distance, not clamped: from 30 to a homeLeft of 10 gives -20.
            return homeLeft - left;
        case Qt::Key_End:
            return endLeft - left;
        default:
            return std::nullopt;
    }
}
