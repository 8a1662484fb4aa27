#include "shell/controls/imagecontrol.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "shell/controls/application.h"

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers m) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    return s;
}

TShiftState ShiftOf(const QMouseEvent* e) {
    TShiftState s = ShiftOf(e->modifiers());
    const auto b = e->buttons();
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TMouseButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton:
            return mbRight;
        case Qt::MiddleButton:
            return mbMiddle;
        default:
            return mbLeft;
    }
}

}  // namespace

// ---------------------------------------------------------------- TImage

TImage::TImage(QWidget* parent) : TControlOf<QWidget>(parent) {
    // Moves over the image raise OnMouseMove even without a pressed button.
    setMouseTracking(true);
    // A right click, the menu key or a long press (a touch screen's right click) on the scene
    // opens no menu, neither the image's nor one of a window around it.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TImage::SetPicture(std::shared_ptr<TGraphic> picture) {
    picture_ = std::move(picture);
    PictureChanged();
}

void TImage::AssignPicture(const TImage& other) {
    SetPicture(other.picture_ ? std::make_shared<TGraphic>(*other.picture_) : nullptr);
}

void TImage::PictureChanged() {
    if (picture_) {
        picture_->Transparent = transparent_;
        if (autoSize_ && !picture_->Empty()) resize(picture_->Width(), picture_->Height());
        if (TBitmap* bmp = picture_->Bitmap()) {
            bmp->SetOnChange([this] {
                if (!repaintQueued_) {
                    repaintQueued_ = true;
                    update();
                }
            });
        }
    }
    update();
}

TCanvas* TImage::Canvas() {
    if (!picture_) {
        // A picture-less image gets a raster of its size now, kept for its whole life.
        picture_ = TGraphic::NewBitmap(width(), height());
        PictureChanged();
    }
    if (!picture_->Bitmap())
        throw EInvalidGraphicOperation(
            QStringLiteral("Can only modify an image if it contains a bitmap"));
    return picture_->Bitmap()->Canvas();
}

void TImage::SetAutoSize(bool v) {
    autoSize_ = v;
    if (v) PictureChanged();
}

void TImage::SetStretch(bool v) {
    stretch_ = v;
    update();
}

void TImage::SetTransparent(bool v) {
    transparent_ = v;
    if (picture_) picture_->Transparent = v;
    update();
}

void TImage::SetHandCursor(bool v) {
    if (v)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TImage::SetTabStop(bool v) {
    setFocusPolicy(v ? Qt::TabFocus : Qt::NoFocus);
}

void TImage::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    const TShiftState shift = ShiftOf(e->modifiers());
    Dispatch([&] {
        if (OnKeyDown) OnKeyDown(key, shift);
    });
    if (key == 0)
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void TImage::paintEvent(QPaintEvent*) {
    repaintQueued_ = false;
    if (!picture_ || picture_->Empty()) return;
    QPainter p(this);
    // Nearest-neighbour scaling only: the scene and pictures must keep their exact pixels.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QImage& pixels = picture_->Pixels();
    std::optional<TColor> key;
    if (transparent_) key = picture_->TransparentColor();
    const QImage shown = key ? WithTransparency(pixels, *key) : pixels;
    if (stretch_)
        p.drawImage(rect(), shown);
    else
        p.drawImage(0, 0, shown);
}

void TImage::PressOrDouble(QMouseEvent* e, bool isDouble) {
    const QPoint pos = e->position().toPoint();
    TShiftState shift = ShiftOf(e);
    BeginHold();
    down_ |= e->button();
    lastPos_ = pos;
    if (e->button() == Qt::LeftButton) {
        leftCaptured_ = true;
        // The release of a double click's second press raises no OnClick.
        clickArmed_ = !isDouble;
    }
    if (isDouble) shift |= ssDouble;
    const TMouseButton button = ButtonOf(e->button());
    ++pressDepth_;
    Dispatch([&] {
        if (OnMouseDown) OnMouseDown(button, shift, pos.x(), pos.y());
    });
    if (--pressDepth_ > 0) return;
    // A quick tap delivers the release together with the press: when the press handler lets
    // pending messages run, the release arrives inside it. It is raised now, after the press
    // handler has finished, so whatever that handler started (a repeat) the release ends.
    // Quick taps in a row nest: the next press arrives inside this handler too, and so do
    // their releases, each raised here in turn with its own press's click.
    while (!releasesInPress_.empty()) {
        const Release r = releasesInPress_.front();
        releasesInPress_.pop_front();
        RaiseRelease(r);
    }
    // A hold ended meanwhile (an error box) owes its OnMouseUp from now on.
    if (endedRelease_) FinishHeldInput();
}

void TImage::mousePressEvent(QMouseEvent* e) {
    PressOrDouble(e, false);
}
void TImage::mouseDoubleClickEvent(QMouseEvent* e) {
    PressOrDouble(e, true);
}

void TImage::mouseMoveEvent(QMouseEvent* e) {
    // Qt reports the position relative to where the control stands now, so a handler that
    // moves the control shifts the origin of the next move, as the drags expect.
    const QPoint pos = e->position().toPoint();
    if (!leftCaptured_ && !rect().contains(pos)) return;
    if (leftCaptured_) lastPos_ = pos;
    const TShiftState shift = ShiftOf(e);
    Dispatch([&] {
        if (OnMouseMove) OnMouseMove(mbLeft, shift, pos.x(), pos.y());
    });
}

void TImage::mouseReleaseEvent(QMouseEvent* e) {
    // A press already ended as if released (by an error box) has had its OnMouseUp.
    if (!(down_ & e->button())) return;
    down_ &= ~e->button();
    Release r{e->button(), ShiftOf(e), e->position().toPoint()};
    if (r.button == Qt::LeftButton) {
        // The click belongs to the press this release ends, decided now: a press that comes
        // before the release is raised (a quick tap after it) has its own.
        r.click = leftCaptured_ && clickArmed_ && rect().contains(r.pos);
        leftCaptured_ = false;
        clickArmed_ = false;
    }
    if (pressDepth_ > 0)
        releasesInPress_.push_back(r);
    else
        RaiseRelease(r);
}

Qt::MouseButtons TImage::Held() const {
    Qt::MouseButtons held = down_;
    for (const Release& r : releasesInPress_) held |= r.button;
    return held;
}

void TImage::RaiseRelease(const Release& r) {
    // A later press of the same button, already down again, keeps the hold.
    if (!Held()) EndHold();
    lastPos_ = r.pos;
    if (r.click) {
        Dispatch([&] {
            if (OnClick) OnClick();
        });
    }
    const TMouseButton button = ButtonOf(r.button);
    Dispatch([&] {
        if (OnMouseUp) OnMouseUp(button, r.shift, r.pos.x(), r.pos.y());
    });
}

bool TImage::EndHoldAsReleased() {
    const Qt::MouseButtons held = Held();
    if (!held) return false;
    // No click: the pupil let go where the image could not see it.
    const Qt::MouseButton button =
        (held & Qt::LeftButton) ? Qt::LeftButton : Qt::MouseButton(held.toInt() & -held.toInt());
    down_ = {};
    leftCaptured_ = false;
    clickArmed_ = false;
    releasesInPress_.clear();
    for (const QPointer<QTimer>& t : repeats_)
        if (t) t->stop();
    endedRelease_ = Release{button, 0, lastPos_};
    return true;
}

void TImage::FinishEndedHold() {
    if (!endedRelease_) return;
    const Release r = *endedRelease_;
    endedRelease_.reset();
    const TMouseButton button = ButtonOf(r.button);
    Dispatch([&] {
        if (OnMouseUp) OnMouseUp(button, r.shift, r.pos.x(), r.pos.y());
    });
}
