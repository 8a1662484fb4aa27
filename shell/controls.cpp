/*
 * Implements a family of Qt widgets whose mouse, key and timer events become calls to handler
 * members such as OnClick, OnMouseDown and OnTimer. A typical event override reads the Qt event,
 * updates the control's own press or position state, and then calls the handler through Dispatch;
 * that order matters because a handler may itself run further events and must find the state
 * settled. Painting is separate: setters and event overrides only call update(), and paintEvent
 * draws from the stored state. The two arrow controls share PaintBevel and a held-button repeat
 * timer, while the picture-based controls draw from shared TGraphic objects.
 */
#include "controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "app.h"

QColor ToQColor(TColor c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The height is in pixels, not points, so the size does not follow the screen's DPI. It must be
// above zero, since Qt refuses other pixel sizes.
QFont MakeFont(const QString& name, int pixelHeight, bool bold, bool italic) {
    QFont f(name);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setItalic(italic);
    // Vertical-only hinting keeps the font's design advances whatever the platform's default
    // (slight on Linux, full on Windows): captions measure the same and labels size the same.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

// Labels draw with WindowText, edits with Text and buttons with ButtonText, so setting all three
// lets one function serve every kind of widget. The Disabled group is left alone, which keeps the
// greyed look of a disabled control.
void SetTextColor(QWidget* w, TColor c) {
    QPalette pal = w->palette();
    const QColor q = ToQColor(c);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, q);
        pal.setColor(group, QPalette::Text, q);
        pal.setColor(group, QPalette::ButtonText, q);
    }
    w->setPalette(pal);
}

// Each raise() puts a widget above all its siblings, so the last one listed ends on top: {a, b, c}
// leaves c over b over a, and all three over unlisted siblings. No pointer may be null.
void StackInOrder(std::initializer_list<QWidget*> order) {
    for (QWidget* w : order) w->raise();
}

namespace {

// The button flags come from buttons(), the buttons down after the event. A left press therefore
// carries ssLeft, while the release of that button does not.
TShiftState ShiftOf(const QMouseEvent* e) {
    TShiftState s = 0;
    const auto m = e->modifiers();
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    const auto b = e->buttons();
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// Buttons other than right and middle, side buttons included, come out as mbLeft. Code that must
// know a real left press therefore tests e->button() itself, as PressOrDouble does.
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

// The picture's pixels with its transparent colour left out, ready to paint over the parent.
QImage WithTransparency(const QImage& pixels, TColor key) {
    // This format stores each pixel as one 32-bit QRgb, which the cast in the loop depends on.
    // Writing through scanLine detaches the copy, so the source image keeps its pixels.
    QImage out = pixels.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = PixelFromColor(key);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Alpha is forced to FF before comparing, so a pixel 00FF00FF is tested as FFFF00FF and
        // only its colour counts; the key pixel must be opaque too for a match. Matching pixels
        // become 0, which is fully transparent.
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == k) line[x] = 0;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- TImage

TImage::TImage(QWidget* parent) : TControlOf<QWidget>(parent) {
    // Moves over the image raise OnMouseMove even without a pressed button.
    setMouseTracking(true);
}

// The graphic is shared with the caller, not copied. Null is allowed and leaves the image blank.
void TImage::SetPicture(std::shared_ptr<TGraphic> picture) {
    picture_ = std::move(picture);
    PictureChanged();
}

// Builds a separate TGraphic, so the Transparent flag that PictureChanged writes here does not
// land in the other image's object.
void TImage::AssignPicture(const TImage& other) {
    SetPicture(other.picture_ ? std::make_shared<TGraphic>(*other.picture_) : nullptr);
}

// Brings a picture in line with this control: it receives the control's transparency, may set the
// control's size, and has its bitmap hooked for repaints. It must run whenever picture_ is
// replaced.
void TImage::PictureChanged() {
    if (picture_) {
        picture_->Transparent = transparent_;
        // An empty picture leaves the size as it was instead of collapsing the control to nothing.
        if (autoSize_ && !picture_->Empty()) resize(picture_->Width(), picture_->Height());
        if (TBitmap* bmp = picture_->Bitmap()) {
            // Many drawing calls between two paints ask for one update: the first sets
            // repaintQueued_ and the rest find it set until paintEvent clears it.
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
        // Hooks the new bitmap before its canvas is handed out, so the first drawing on it already
        // schedules a repaint.
        PictureChanged();
    }
    // Reached with a picture of a kind that has no bitmap; drawing on it is refused by an
    // exception rather than by a null canvas.
    if (!picture_->Bitmap())
        throw EInvalidGraphicOperation(
            QStringLiteral("Can only modify an image if it contains a bitmap"));
    return picture_->Bitmap()->Canvas();
}

// Switching on resizes to the present picture at once; switching off keeps the size reached so
// far.
void TImage::SetAutoSize(bool v) {
    autoSize_ = v;
    if (v) PictureChanged();
}

void TImage::SetStretch(bool v) {
    stretch_ = v;
    update();
}

// The flag is kept here as well as in the picture, so that PictureChanged can hand it to pictures
// set later.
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

void TImage::paintEvent(QPaintEvent*) {
    // Cleared before the early return below; otherwise one paint of an empty picture would leave
    // the flag set and block the repaints asked for by later drawing.
    repaintQueued_ = false;
    if (!picture_ || picture_->Empty()) return;
    QPainter p(this);
    // Nearest-neighbour scaling only: the scene and pictures must keep their exact pixels.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QImage& pixels = picture_->Pixels();
    std::optional<TColor> key;
    // The key stays unset when the picture names no transparent colour, and the pixels are then
    // drawn as they are.
    if (transparent_) key = picture_->TransparentColor();
    const QImage shown = key ? WithTransparency(pixels, *key) : pixels;
    // Stretching fills the whole control without keeping proportions; otherwise the picture sits
    // at the top left in its own size and is clipped by the control.
    if (stretch_)
        p.drawImage(rect(), shown);
    else
        p.drawImage(0, 0, shown);
}

// Qt sends a double click as press, release, double-click, release. Handlers thus see two
// OnMouseDown calls, the second with ssDouble, but a single OnClick from the first release.
void TImage::PressOrDouble(QMouseEvent* e, bool isDouble) {
    const QPoint pos = e->position().toPoint();
    TShiftState shift = ShiftOf(e);
    if (e->button() == Qt::LeftButton) {
        leftCaptured_ = true;
        // The release of a double click's second press raises no OnClick.
        clickArmed_ = !isDouble;
    }
    if (isDouble) shift |= ssDouble;
    const TMouseButton button = ButtonOf(e->button());
    Dispatch([&] {
        if (OnMouseDown) OnMouseDown(button, shift, pos.x(), pos.y());
    });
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
    // While a button is held Qt also sends moves from outside the control. They are passed on only
    // for a left drag; outside moves with just the right button held are dropped.
    if (!leftCaptured_ && !rect().contains(pos)) return;
    const TShiftState shift = ShiftOf(e);
    // The button argument is mbLeft for every move; the buttons really held are in shift.
    Dispatch([&] {
        if (OnMouseMove) OnMouseMove(mbLeft, shift, pos.x(), pos.y());
    });
}

void TImage::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const TShiftState shift = ShiftOf(e);
    const TMouseButton button = ButtonOf(e->button());
    if (e->button() == Qt::LeftButton) {
        // A click needs a left press that began here, was not the second of a double click, and
        // ends inside. On a 100 by 50 image a release at (99, 49) clicks and one at (100, 49) does
        // not.
        const bool click = leftCaptured_ && clickArmed_ && rect().contains(pos);
        leftCaptured_ = false;
        clickArmed_ = false;
        if (click) {
            Dispatch([&] {
                if (OnClick) OnClick();
            });
        }
    }
    // Comes after OnClick, and is raised for every button and also for a release outside the
    // control.
    Dispatch([&] {
        if (OnMouseUp) OnMouseUp(button, shift, pos.x(), pos.y());
    });
}

// ---------------------------------------------------------------- TEdit

TEdit::TEdit(QWidget* parent) : TControlOf<QLineEdit>(parent) {}

// Offers each character key to OnKeyPress, which may change the character through its reference. A
// null result drops the key, an unchanged one lets QLineEdit handle the original event, and
// another character is applied in its place, for instance a comma for a typed full stop.
void TEdit::keyPressEvent(QKeyEvent* e) {
    if (!OnKeyPress) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Editing keys reach the filter as control characters. The Ctrl codes are the letter's place
    // in the alphabet: C is 3, V is 22, X is 24. For a paste the filter sees only the 22, not the
    // text being pasted.
    QChar key;
    if (ctrl && e->key() == Qt::Key_C)
        key = QChar(3);
    else if (ctrl && e->key() == Qt::Key_X)
        key = QChar(24);
    else if (ctrl && e->key() == Qt::Key_V)
        key = QChar(22);
    else if (e->key() == Qt::Key_Backspace)
        key = QChar(8);
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        key = QChar(13);
    else if (e->key() == Qt::Key_Escape)
        key = QChar(27);
    else if (!e->text().isEmpty() && !(ctrl && e->text().at(0).isPrint()))
        key = e->text().at(0);
    else {
        // Arrows, Delete, Home and the like produce no character and are not filtered.
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Kept because the handler can overwrite key; comparing the two afterwards shows whether it
    // did.
    const QChar typed = key;
    Dispatch([&] { OnKeyPress(key); });
    if (key.isNull()) {
        e->accept();  // discarded by the filter
        return;
    }
    if (key == typed) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The filter replaced the character: apply the replacement instead of the typed key.
    switch (key.unicode()) {
        case 3:
            copy();
            break;
        case 8:
            backspace();
            break;
        case 22:
            paste();
            break;
        case 24:
            cut();
            break;
        default:
            // Control characters without a case above insert nothing, so a replacement such as 13
            // simply swallows the key. insert() also replaces the selected text, as typing would.
            if (key.unicode() >= 32) insert(QString(key));
            break;
    }
    e->accept();
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(QWidget* parent) : TControlOf<QLabel>(parent) {
    // Qt would otherwise guess the format, and a caption that looks like markup would be rendered
    // as rich text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(false);
}

// caption_ keeps the text exactly as given, and only the displayed copy has CR LF turned into LF.
// The comparison must come before the assignment, or no change would ever be announced.
void TLabel::SetCaption(const QString& c) {
    const bool changed = caption_ != c;
    caption_ = c;
    QString shown = c;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(shown);
    if (autoSize_) adjustSize();
    // Screen readers hear a changed caption (the verdict, for instance) at once.
    if (changed && Application().Announce) Application().Announce(this, QAccessible::NameChanged);
}

void TLabel::SetAutoSize(bool v) {
    autoSize_ = v;
    if (v) adjustSize();
}

// Wrapping depends on a fixed width, which adjustSize() could alter, so it turns automatic sizing
// off. Ending the wrap does not turn it back on.
void TLabel::SetWordWrap(bool v) {
    setWordWrap(v);
    if (v) autoSize_ = false;
}

void TLabel::SetTransparent(bool v) {
    // A label that is not transparent paints its rectangle in its parent's background first.
    setAutoFillBackground(!v);
}

void TLabel::SetFontColor(TColor c) {
    fontColor_ = c;
    SetTextColor(this, c);
}

// ---------------------------------------------------------------- TButton, TPanel, ...

TButton::TButton(QWidget* parent) : TControlOf<QPushButton>(parent) {
    // In a dialog Qt makes push buttons auto-default, so Enter could press whichever has the
    // focus; this prevents that.
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, this, [this] {
        Dispatch([this] {
            if (OnClick) OnClick();
        });
    });
}

TPanel::TPanel(QWidget* parent) : TControlOf<QFrame>(parent) {
    setFrameStyle(QFrame::NoFrame);
}

void TPanel::SetBevelRaised(bool raised) {
    setFrameStyle(raised ? (QFrame::Panel | QFrame::Raised) : QFrame::NoFrame);
    setLineWidth(1);
}

TGroupBox::TGroupBox(QWidget* parent) : TControlOf<QGroupBox>(parent) {
    setTitle(QString());
    setFlat(false);
}

void TGroupBox::paintEvent(QPaintEvent*) {
    // An etched line: a grey rectangle with a white one offset by a pixel, no face.
    QPainter p(this);
    // drawRect with a one-pixel pen covers one pixel more than the width. For a 100 by 50 box the
    // grey outline spans 0..98 by 0..48, and the shifted white one ends exactly at 99 and 49.
    const QRect r = rect().adjusted(0, 0, -2, -2);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(r);
    p.setPen(Qt::white);
    p.drawRect(r.translated(1, 1));
}

TShape::TShape(QWidget* parent) : TControlOf<QWidget>(parent) {}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(BrushColor));
    p.setPen(ToQColor(PenColor));
    // One less in each direction puts the right and bottom border on the last visible pixels: a
    // width of 10 draws columns 0 to 9.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

TTimer::TTimer(QObject* parent) : QObject(parent) {
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

// Starting a running QTimer begins its interval again, so enabling twice must not reach start(),
// or repeated calls would keep postponing the tick.
void TTimer::SetEnabled(bool on) {
    if (on && !timer_.isActive())
        timer_.start();
    else if (!on)
        timer_.stop();
}

void TTimer::Tick() {
    Dispatch([this] {
        if (OnTimer) OnTimer();
    });
}

// ---------------------------------------------------------------- TSpinButton

namespace {

// Paints one half of a two-part arrow control as a push-button bevel.
void PaintBevel(QWidget* w, QPainter& p, const QRect& r, bool sunken) {
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.rect = r;
    // Replaces the state initFrom read from the widget, so hover, focus and disabling do not show
    // in the bevel.
    opt.state = QStyle::State_Enabled | (sunken ? QStyle::State_Sunken : QStyle::State_Raised);
    w->style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, w);
}

}  // namespace

TSpinButton::TSpinButton(QWidget* parent) : TControlOf<QWidget>(parent) {
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(&repeat_, &QTimer::timeout, this, [this] { RepeatTick(); });
}

void TSpinButton::SetGlyphs(std::shared_ptr<TGraphic> up, std::shared_ptr<TGraphic> down) {
    up_ = std::move(up);
    down_ = std::move(down);
    for (auto* g : {up_.get(), down_.get()})
        if (g) g->Transparent = true;
    update();
}

// Integer halving gives the odd row to the lower half: with height 25, rows 0 to 11 are Up and 12
// to 24 are Down, the same split paintEvent draws.
TSpinButton::Half TSpinButton::HalfAt(QPoint p) const {
    if (!rect().contains(p)) return None;
    return p.y() < height() / 2 ? Up : Down;
}

void TSpinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height() / 2;
    const QRect upRect(0, 0, width(), h), downRect(0, h, width(), height() - h);
    PaintBevel(this, p, upRect, pressed_ == Up && over_);
    PaintBevel(this, p, downRect, pressed_ == Down && over_);
    auto glyph = [&](const std::shared_ptr<TGraphic>& g, const QRect& r, bool sunken) {
        if (!g || g->Empty()) return;
        const auto key = g->TransparentColor();
        const QImage img = key ? WithTransparency(g->Pixels(), *key) : g->Pixels();
        const int off = sunken ? 1 : 0;
        p.drawImage(r.left() + (r.width() - img.width()) / 2 + off,
                    r.top() + (r.height() - img.height()) / 2 + off, img);
    };
    glyph(up_, upRect, pressed_ == Up && over_);
    glyph(down_, downRect, pressed_ == Down && over_);
}

// The press itself fires nothing; Fire comes from the repeat ticks and from the release. A hold of
// 650 ms fires at about 400, 500 and 600 ms and once more on release.
void TSpinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = HalfAt(e->position().toPoint());
    over_ = pressed_ != None;
    if (FocusControl) FocusControl->setFocus();
    // Held, the half repeats: the first repeat after 400 ms, then every 100 ms.
    if (pressed_ != None) repeat_.start(400);
    update();
}

// Sliding off the pressed half lifts it and silences the repeat while the timer runs on; sliding
// back resumes both.
void TSpinButton::mouseMoveEvent(QMouseEvent* e) {
    if (pressed_ == None) return;
    const bool over = HalfAt(e->position().toPoint()) == pressed_;
    if (over != over_) {
        over_ = over;
        update();
    }
}

void TSpinButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    repeat_.stop();
    // Copied because the state is cleared before Fire runs the handler.
    const Half pressed = pressed_;
    pressed_ = None;
    over_ = false;
    update();
    if (pressed != None && HalfAt(e->position().toPoint()) == pressed) Fire(pressed);
}

void TSpinButton::RepeatTick() {
    repeat_.setInterval(100);
    if (pressed_ != None && over_) Fire(pressed_);
}

void TSpinButton::Fire(Half h) {
    Dispatch([&] {
        if (h == Up && OnUpClick) OnUpClick();
        if (h == Down && OnDownClick) OnDownClick();
    });
}

// ---------------------------------------------------------------- TUpDown

TUpDown::TUpDown(QWidget* parent) : TControlOf<QWidget>(parent) {
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(&repeat_, &QTimer::timeout, this, [this] { RepeatTick(); });
}

// pressedHalf_ is 1 for the upper arrow, -1 for the lower and 0 for none.
void TUpDown::RepeatTick() {
    repeat_.setInterval(100);
    if (pressedHalf_ != 0) Step(pressedHalf_ > 0 ? btNext : btPrev);
}

void TUpDown::SetPosition(int p) {
    // std::clamp requires its upper bound not to lie below the lower one. With Min 10 and Max 5
    // the inner max makes both 10, so the position is 10.
    position_ = std::clamp(p, Min, std::max(Min, Max));
    if (buddy_) buddy_->SetText(QString::number(position_));
}

// The old buddy loses the filter first, so its arrow keys stop stepping this control. Null just
// unbinds. The position is taken from the buddy's parent-relative coordinates, so both need the
// same parent.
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
    const int target = button == btNext ? position_ + 1 : position_ - 1;
    // No wrap-around: at either end a click changes nothing and raises nothing.
    if (target < Min || target > Max) return;
    // Done before the handler, which then finds the new position and buddy text in place.
    SetPosition(target);
    Dispatch([&] {
        if (OnClick) OnClick(button);
    });
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height() / 2;
    const QRect upRect(0, 0, width(), h), downRect(0, h, width(), height() - h);
    PaintBevel(this, p, upRect, pressedHalf_ == 1);
    PaintBevel(this, p, downRect, pressedHalf_ == -1);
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
    pressedHalf_ = up ? 1 : -1;
    update();
    // Started before Step: if the handler runs events and the release arrives inside it, the
    // release stops the timer, which would otherwise be started after it.
    repeat_.start(400);
    Step(up ? btNext : btPrev);
}

void TUpDown::mouseReleaseEvent(QMouseEvent*) {
    repeat_.stop();
    pressedHalf_ = 0;
    update();
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? btNext : btPrev);
            // Consumes the key, so the edit itself does not see it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- TGIFAnimator

TGIFAnimator::TGIFAnimator(QWidget* parent) : TControlOf<QWidget>(parent) {
    // Frames can differ in delay, so the timer is started afresh for each one.
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Advance(); });
}

// The timer is left alone: a running animation shows frame 0 until the delay already pending ends.
void TGIFAnimator::SetImage(std::shared_ptr<TGraphic> gif) {
    gif_ = std::move(gif);
    frame_ = 0;
    update();
}

void TGIFAnimator::SetFrameIndex(int i) {
    const int n = gif_ ? gif_->FrameCount() : 0;
    // Wraps in both directions: with 5 frames, 7 gives 2, and -1 gives 4 because adding n undoes
    // the negative remainder.
    frame_ = n > 0 ? ((i % n) + n) % n : 0;
    update();
    if (animate_) timer_.start(CurrentDelayMs());
}

void TGIFAnimator::SetAnimate(bool on) {
    animate_ = on;
    if (on)
        timer_.start(CurrentDelayMs());
    else
        timer_.stop();
}

int TGIFAnimator::CurrentDelayMs() const {
    const auto* info = gif_ ? gif_->Gif() : nullptr;
    // A missing image or frame counts as delay 0 and so waits 50 ms; a stored 7 waits 70 ms.
    const int delay = info && frame_ < int(info->frames.size()) ? info->frames[frame_].delay : 0;
    // The stored delay is in hundredths of a second; held within 50..10000 ms.
    return std::clamp(delay * 10, 50, 10000);
}

void TGIFAnimator::Advance() {
    const int n = gif_ ? gif_->FrameCount() : 0;
    frame_ = n > 0 ? (frame_ + 1) % n : 0;
    update();
    // Restarts even without frames, so an image set later plays without another SetAnimate call.
    if (animate_) timer_.start(CurrentDelayMs());
}

void TGIFAnimator::paintEvent(QPaintEvent*) {
    const auto* info = gif_ ? gif_->Gif() : nullptr;
    // A picture without GIF data, or an index past its frames, paints nothing.
    if (!info || frame_ >= int(info->frames.size())) return;
    QPainter p(this);
    p.drawImage(0, 0, info->frames[frame_].image);
}
