#include "shell/controls/keyfocus.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <vector>

#include "shell/controls/application.h"

namespace {

struct ValueControl {
    QPointer<QWidget> control;
    QAccessible::Role role;
    std::function<QString()> value;
    QString announced;  // the value when it was last announced (or registered)
};

std::vector<ValueControl>& ValueControls() {
    static std::vector<ValueControl> controls;
    return controls;
}

const ValueControl* ValueControlOf(const QObject* o) {
    for (const ValueControl& v : ValueControls())
        if (v.control == o) return &v;
    return nullptr;
}

// A registered control as screen readers see it: its name as set, its role, and the value
// read from the stand at the moment it is asked for.
class ValueControlInterface : public QAccessibleWidget {
public:
    ValueControlInterface(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            const ValueControl* v = ValueControlOf(widget());
            return v ? v->value() : QString();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* ValueControlFactory(const QString&, QObject* o) {
    const ValueControl* v = ValueControlOf(o);
    return v ? new ValueControlInterface(static_cast<QWidget*>(o), v->role) : nullptr;
}

}  // namespace

void SetAccessibleValue(QWidget* control, QAccessible::Role role, std::function<QString()> value) {
    static const bool installed = [] {
        QAccessible::installFactory(ValueControlFactory);
        return true;
    }();
    (void)installed;
    auto& controls = ValueControls();
    std::erase_if(controls,
                  [control](const ValueControl& v) { return !v.control || v.control == control; });
    const QString now = value();
    controls.push_back({control, role, std::move(value), now});
    // An interface made before (naming the control makes one) would keep the plain role.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
        made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void AnnounceChangedValues() {
    auto& controls = ValueControls();
    std::erase_if(controls, [](const ValueControl& v) { return !v.control; });
    // An announcement may run code that registers controls; walk a copy of the list's controls.
    std::vector<QPointer<QWidget>> all;
    for (const ValueControl& v : controls) all.push_back(v.control);
    for (const QPointer<QWidget>& w : all) {
        for (ValueControl& v : ValueControls()) {
            if (!w || v.control != w) continue;
            const QString now = v.value();
            if (now == v.announced) break;
            v.announced = now;
            // A control that has no value now (a maximum that is no longer the chosen one)
            // says nothing.
            if (!now.isEmpty() && Application().Announce)
                Application().Announce(w, QAccessible::ValueChanged);
            break;
        }
    }
}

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
            return homeLeft - left;
        case Qt::Key_End:
            return endLeft - left;
        default:
            return std::nullopt;
    }
}
