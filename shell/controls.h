#pragma once
// The controls of the benches: thin classes over real Qt widgets that keep the designer's
// names and event semantics (capture, click-after-release-inside, key-press filters, stacking).
// Every event reaches stand code through Dispatch() (app.h), so no exception unwinds through Qt.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "canvas.h"
#include "color.h"
#include "heldinput.h"
#include "picture.h"

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                      ssDouble = 64;

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton button, TShiftState shift, int x, int y)>;
// The handler may change the character or set it to 0 to discard it.
using TKeyPressEvent = std::function<void(QChar& key)>;

// A font as the forms give it: name, character height in pixels, style.
QFont MakeFont(const QString& name, int pixelHeight, bool bold = false, bool italic = false);
// Text colour of a label, edit or button.
void SetTextColor(QWidget* w, TColor c);
QColor ToQColor(TColor c);

// Left/Top/Width/Height/Visible of any widget, read and written at once.
template <class W>
class TControlOf : public W {
public:
    using W::W;
    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetLeft(int v) { this->move(v, this->y()); }
    void SetTop(int v) { this->move(this->x(), v); }
    void SetWidth(int v) { this->resize(v, this->height()); }
    void SetHeight(int v) { this->resize(this->width(), v); }
    void SetBounds(int l, int t, int w, int h) { this->setGeometry(l, t, w, h); }
    // The control's own flag, as set; a control on a hidden page keeps Visible() true.
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool v) { this->setVisible(v); }
};

// An image: a picture at natural size or stretched, transparent by colour where asked, or a
// picture-less scene raster created at the control's size on the first Canvas() access.
// A press holds the image until its release; a release that arrives while the press handler is
// still running (it may process pending messages) is raised after that handler returns.
class TImage : public TControlOf<QWidget>, public THeldInput {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent);

    std::shared_ptr<TGraphic> Picture() const { return picture_; }
    // Takes the picture (applying AutoSize and passing Transparent on) and repaints.
    void SetPicture(std::shared_ptr<TGraphic> picture);
    // Picture.Assign: this image's picture becomes a copy of the other's.
    void AssignPicture(const TImage& other);
    // The raster of the picture: created as a white bitmap of Width x Height when there is no
    // picture; EInvalidGraphicOperation when the picture is not a bitmap.
    TCanvas* Canvas();

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    void SetHandCursor(bool v);

    TMouseEvent OnMouseDown, OnMouseMove, OnMouseUp;
    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool EndHoldAsReleased() override;
    void FinishEndedHold() override;
    bool CanFinishNow() const override { return pressDepth_ == 0; }

    friend class TTimer;

private:
    struct Release {
        Qt::MouseButton button;
        TShiftState shift;
        QPoint pos;
    };
    void PictureChanged();
    void PressOrDouble(QMouseEvent* e, bool isDouble);
    void RaiseRelease(const Release& r);
    std::shared_ptr<TGraphic> picture_;
    bool autoSize_ = false, stretch_ = false, transparent_ = false;
    bool leftCaptured_ = false;   // left button went down on this control
    bool clickArmed_ = false;     // the release may raise OnClick (not after a double click)
    bool repaintQueued_ = false;  // coalesces the repaints of many canvas calls
    Qt::MouseButtons held_;       // pressed on this control and not yet released
    QPoint lastPos_;              // where the pointer was last seen, in this control's pixels
    int pressDepth_ = 0;          // OnMouseDown is running
    std::vector<Release> releasesInPress_;   // arrived while OnMouseDown was running
    std::optional<Release> endedRelease_;    // OnMouseUp owed by a hold ended without release
    std::vector<QPointer<QTimer>> repeats_;  // repeat timers of the press (TTimer::SetRepeatOf)
};

// A single-line edit field; OnKeyPress sees every character-producing key and Ctrl+C/X/V as
// 3/24/22, and may change or discard the character. Context-menu paste is not filtered.
class TEdit : public TControlOf<QLineEdit> {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent);
    QString Text() const { return text(); }
    // The caret goes to the start, so the beginning of the text is in view, as in a native
    // edit field (a read-out's number must not lose its leading digits).
    void SetText(const QString& t) {
        setText(t);
        home(false);
    }
    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A label sized to its text (AutoSize) or fixed and word-wrapped; transparent or painted on
// the page's background. Captions may carry CR LF line breaks.
class TLabel : public TControlOf<QLabel> {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    void SetAutoSize(bool v);
    void SetWordWrap(bool v);
    void SetTransparent(bool v);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor c);

private:
    QString caption_;
    bool autoSize_ = true;
    TColor fontColor_ = clWindowText;
};

// A push button; Space and, as on the desktop, Enter press it while it has the focus.
class TButton : public TControlOf<QPushButton> {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A page or panel; the optional raised bevel is 1 pixel wide.
class TPanel : public TControlOf<QFrame> {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent);
    void SetBevelRaised(bool raised);
};

// A group box with an empty caption: only its etched frame shows; the page's white background
// shows through it, as on the pages of the classic desktop style.
class TGroupBox : public TControlOf<QGroupBox> {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A rectangle with a 1-pixel border in the pen colour, filled with the brush colour.
class TShape : public TControlOf<QWidget> {
    Q_OBJECT

public:
    explicit TShape(QWidget* parent);
    TColor PenColor = clBlack;
    TColor BrushColor = clWhite;

protected:
    void paintEvent(QPaintEvent*) override;
};

class TTimer : public QObject {
    Q_OBJECT

public:
    explicit TTimer(QObject* parent);
    int Interval() const { return timer_.interval(); }
    void SetInterval(int ms) { timer_.setInterval(ms); }
    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool on);
    // Makes this the repeat of a press held on `control`: a tick while that press is not held
    // with the left button physically down does nothing and stops the timer, and a press
    // whose release was lost is ended as if released.
    void SetRepeatOf(TImage* control);
    // Raises OnTimer now, as a tick would (tests drive time through this).
    void Tick();
    TNotifyEvent OnTimer;

private:
    QTimer timer_;
    QPointer<TImage> repeatOf_;
};

// Two halves, up above down, each with its glyph. A half clicks on release over it; held, it
// repeats after 400 ms and then every 100 ms. A press gives the focus to FocusControl.
class TSpinButton : public TControlOf<QWidget>, public THeldInput {
    Q_OBJECT

public:
    explicit TSpinButton(QWidget* parent);
    void SetGlyphs(std::shared_ptr<TGraphic> up, std::shared_ptr<TGraphic> down);
    QWidget* FocusControl = nullptr;
    TNotifyEvent OnUpClick, OnDownClick;
    // The repeat timer, and its tick, so tests can drive the repeat without sleeping.
    QTimer& RepeatTimer() { return repeat_; }
    void RepeatTick();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool EndHoldAsReleased() override;

private:
    enum Half { None, Up, Down };
    Half HalfAt(QPoint p) const;
    void Fire(Half h);
    std::shared_ptr<TGraphic> up_, down_;
    Half pressed_ = None;
    bool over_ = false;
    QTimer repeat_;
};

enum TUDBtnType { btNext, btPrev };

// Vertical up-down arrows bound to a buddy edit; the position is written into the buddy on
// every change, OnClick is raised only when the position changed, no wrap-around. A step
// starts from the whole number the buddy holds within Min..Max (the pupil may have typed it),
// else from the stored position.
class TUpDown : public TControlOf<QWidget>, public THeldInput {
    Q_OBJECT

public:
    explicit TUpDown(QWidget* parent);
    int Min = 0, Max = 100;
    int Position() const { return position_; }
    void SetPosition(int p);
    // Binds the buddy: placed against its right edge, text written now, Up/Down keys handled.
    void SetAssociate(class TEdit* buddy);
    std::function<void(TUDBtnType)> OnClick;
    // One click of an arrow, as a press on it gives.
    void Step(TUDBtnType button);
    // A held arrow repeats its step, first after 400 ms and then every 100 ms; tests drive
    // the repeat through RepeatTick().
    QTimer& RepeatTimer() { return repeat_; }
    void RepeatTick();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool EndHoldAsReleased() override;

private:
    int position_ = 0;
    int pressedHalf_ = 0;  // 1 up, -1 down
    TEdit* buddy_ = nullptr;
    QTimer repeat_;
};

// Plays a multi-frame GIF at natural size from a start frame, each frame for its delay
// x 10 ms held within 50..10000 ms, wrapping to frame 0 after the last, for ever.
class TGIFAnimator : public TControlOf<QWidget> {
    Q_OBJECT

public:
    explicit TGIFAnimator(QWidget* parent);
    void SetImage(std::shared_ptr<TGraphic> gif);
    int FrameIndex() const { return frame_; }
    void SetFrameIndex(int i);
    bool Animate() const { return animate_; }
    void SetAnimate(bool on);
    // Shows the next frame and schedules the one after it (the timer's tick).
    void Advance();
    int CurrentDelayMs() const;
    QTimer& FrameTimer() { return timer_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_ptr<TGraphic> gif_;
    int frame_ = 0;
    bool animate_ = false;
    QTimer timer_;
};

// Raises the siblings in the order given: among windowed or non-windowed siblings the later one
// lies above. Call it with non-windowed controls first, then windowed ones.
void StackInOrder(std::initializer_list<QWidget*> order);
