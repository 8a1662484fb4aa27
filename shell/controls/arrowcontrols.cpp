/*
 * Draws and drives two controls made of an upper and a lower arrow: one that only reports clicks,
 * and one that steps a number shown in an edit field. A left press records the half in pressed_,
 * opens a hold with BeginHold and starts the repeat; each tick asks TPressRepeat::Continue whether
 * the hold still stands before acting. A hold ends through the release, through Continue or
 * through EndHoldAsReleased, and both the release and EndHoldAsReleased clear the pressed state
 * and stop the timer. Handlers run through Dispatch after the state is updated.
 */
#include "shell/controls/arrowcontrols.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "shell/controls/application.h"
#include "shell/controls/textcontrols.h"

namespace {

// Paints one half of a two-part arrow control as a push-button bevel.
void PaintBevel(QWidget* w, QPainter& p, const QRect& r, bool sunken) {
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.rect = r;
    opt.state = QStyle::State_Enabled | (sunken ? QStyle::State_Sunken : QStyle::State_Raised);
    w->style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, w);
}

}  // namespace

// ---------------------------------------------------------------- TPressRepeat

TPressRepeat::TPressRepeat(QObject* owner, std::function<void()> step) {
    // With owner as the context object, Qt drops the connection when the owner is destroyed, so
    // step is not called on a dead control.
    QObject::connect(&timer_, &QTimer::timeout, owner, std::move(step));
}

bool TPressRepeat::Continue(THeldInput& holder, TArrowHalf pressed) {
    // Checked before any step is made, so a tick that finds the button up changes nothing.
    if (pressed == TArrowHalf::None || !MouseButtonHeld(Qt::LeftButton)) {
        holder.EndHoldNow();
        timer_.stop();
        return false;
    }
    // Setting the interval of a running timer restarts it, so after the first tick at 400 ms the
    // next fall at about 500 and 600 ms.
    timer_.setInterval(kIntervalMs);
    return true;
}

// ---------------------------------------------------------------- TSpinButton

TSpinButton::TSpinButton(QWidget* parent) : TControlOf<QWidget>(parent) {
    setFocusPolicy(Qt::NoFocus);
    // No menu from a right click or a long press, as on the scene's images.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TSpinButton::SetGlyphs(std::shared_ptr<TGraphic> up, std::shared_ptr<TGraphic> down) {
    up_ = std::move(up);
    down_ = std::move(down);
    for (auto* g : {up_.get(), down_.get()})
        if (g) g->Transparent = true;
    update();
}

TArrowHalf TSpinButton::HalfAt(QPoint p) const {
    if (!rect().contains(p)) return TArrowHalf::None;
    // Must split at the same row as paintEvent: with height 25, rows 0 to 11 are Up and 12 to 24
    // Down.
    return p.y() < height() / 2 ? TArrowHalf::Up : TArrowHalf::Down;
}

void TSpinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height() / 2;
    const QRect upRect(0, 0, width(), h), downRect(0, h, width(), height() - h);
    // A half looks sunken only while the pointer is over it, so sliding off shows that a release
    // there will not click.
    const bool upSunken = pressed_ == TArrowHalf::Up && over_;
    const bool downSunken = pressed_ == TArrowHalf::Down && over_;
    PaintBevel(this, p, upRect, upSunken);
    PaintBevel(this, p, downRect, downSunken);
    auto glyph = [&](const std::shared_ptr<TGraphic>& g, const QRect& r, bool sunken) {
        if (!g || g->Empty()) return;
        const auto key = g->TransparentColor();
        const QImage img = key ? WithTransparency(g->Pixels(), *key) : g->Pixels();
        // The glyph moves one pixel right and down with the sunken bevel.
        const int off = sunken ? 1 : 0;
        p.drawImage(r.left() + (r.width() - img.width()) / 2 + off,
                    r.top() + (r.height() - img.height()) / 2 + off, img);
    };
    glyph(up_, upRect, upSunken);
    glyph(down_, downRect, downSunken);
}

void TSpinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = HalfAt(e->position().toPoint());
    over_ = pressed_ != TArrowHalf::None;
    if (FocusControl) FocusControl->setFocus();
    // A press that hits no half opens no hold, so there is nothing to repeat or end.
    if (pressed_ != TArrowHalf::None) {
        BeginHold();
        repeat_.Start();
    }
    update();
}

void TSpinButton::mouseMoveEvent(QMouseEvent* e) {
    if (pressed_ == TArrowHalf::None) return;
    const bool over = HalfAt(e->position().toPoint()) == pressed_;
    if (over != over_) {
        over_ = over;
        update();
    }
}

void TSpinButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    EndHold();
    repeat_.Stop();
    // Saved because pressed_ is cleared before Fire, whose handler may run events that look at it.
    const TArrowHalf pressed = pressed_;
    pressed_ = TArrowHalf::None;
    over_ = false;
    update();
    if (pressed != TArrowHalf::None && HalfAt(e->position().toPoint()) == pressed) Fire(pressed);
}

// Each key event fires once, including those from keyboard auto-repeat; no hold begins and the
// half is not drawn sunken.
void TSpinButton::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Up && e->key() != Qt::Key_Down) {
        QWidget::keyPressEvent(e);
        return;
    }
    Fire(e->key() == Qt::Key_Up ? TArrowHalf::Up : TArrowHalf::Down);
    e->accept();
}

bool TSpinButton::EndHoldAsReleased() {
    repeat_.Stop();
    pressed_ = TArrowHalf::None;
    over_ = false;
    update();
    return false;  // no click: the release was not seen over the half
}

void TSpinButton::RepeatTick() {
    if (!repeat_.Continue(*this, pressed_)) return;
    // Off the half the timer keeps running without firing, so returning to it resumes the repeat.
    if (over_) Fire(pressed_);
}

void TSpinButton::Fire(TArrowHalf h) {
    Dispatch([&] {
        if (h == TArrowHalf::Up && OnUpClick) OnUpClick();
        if (h == TArrowHalf::Down && OnDownClick) OnDownClick();
    });
}

// ---------------------------------------------------------------- TUpDown

TUpDown::TUpDown(QWidget* parent) : TControlOf<QWidget>(parent) {
    setFocusPolicy(Qt::NoFocus);
    // No menu from a right click or a long press, as on the scene's images.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TUpDown::RepeatTick() {
    if (!repeat_.Continue(*this, pressed_)) return;
    // Unlike the spin button, the repeat goes on when the pointer leaves the arrow.
    Step(pressed_ == TArrowHalf::Up ? btNext : btPrev);
}

// Nothing is owed at the end of a hold, because the press already made its step.
bool TUpDown::EndHoldAsReleased() {
    repeat_.Stop();
    pressed_ = TArrowHalf::None;
    update();
    return false;
}

void TUpDown::SetPosition(int p) {
    // The inner max keeps the bounds in order, as std::clamp requires: Min 10 with Max 5 gives 10.
    position_ = std::clamp(p, Min, std::max(Min, Max));
    if (buddy_) buddy_->SetText(QString::number(position_));
}

// Takes the filter off the old buddy before binding the new one; null only unbinds. The last call
// writes the stored position over whatever text the new buddy held.
void TUpDown::SetAssociate(TEdit* buddy) {
    if (buddy_) buddy_->removeEventFilter(this);
    buddy_ = buddy;
    if (!buddy_) return;
    buddy_->installEventFilter(this);
    move(buddy_->x() + buddy_->width(), buddy_->y());
    resize(width(), buddy_->height());
    SetPosition(position_);
}

void TUpDown::Step(TUDBtnType button) {
    if (buddy_) {
        // The whole number in the buddy, blanks before it allowed, is the position when it
        // lies within Min..Max.
        static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+$"));
        const QString text = buddy_->Text();
        bool ok = false;
        // The pattern decides what counts as a number, and toInt then rejects values too large for
        // an int through ok. With 5 stored and Max 100, a typed 42 steps up to 43, while 500 or
        // letters are ignored and give 6.
        const int typed = whole.match(text).hasMatch() ? text.trimmed().toInt(&ok) : 0;
        // Adopted even if the step then stops at a limit: with 100 typed and Max 100, position_
        // becomes 100 and no click is raised.
        if (ok && typed >= Min && typed <= Max) position_ = typed;
    }
    const int target = button == btNext ? position_ + 1 : position_ - 1;
    // No wrap-around: at either end a click changes nothing and raises nothing.
    if (target < Min || target > Max) return;
    SetPosition(target);
    Dispatch([&] {
        if (OnClick) OnClick(button);
    });
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height() / 2;
    const QRect upRect(0, 0, width(), h), downRect(0, h, width(), height() - h);
    PaintBevel(this, p, upRect, pressed_ == TArrowHalf::Up);
    PaintBevel(this, p, downRect, pressed_ == TArrowHalf::Down);
    QStyleOption opt;
    opt.initFrom(this);
    opt.state = QStyle::State_Enabled;
    opt.rect = upRect.adjusted(3, 2, -3, -2);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowUp, &opt, &p, this);
    opt.rect = downRect.adjusted(3, 2, -3, -2);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, this);
}

void TUpDown::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const bool up = e->position().y() < height() / 2.0;
    pressed_ = up ? TArrowHalf::Up : TArrowHalf::Down;
    BeginHold();
    update();
    // The hold and timer begin before Step, so a release or error box during the handler can end
    // them; started afterwards, they would outlive it.
    repeat_.Start();
    Step(up ? btNext : btPrev);
}

void TUpDown::mouseReleaseEvent(QMouseEvent*) {
    EndHold();
    repeat_.Stop();
    pressed_ = TArrowHalf::None;
    update();
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    // The arrow keys are taken from the buddy because this control does not accept the focus;
    // returning true keeps them from the edit.
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? btNext : btPrev);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
