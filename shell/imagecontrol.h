#pragma once
// The image control with its capture: a press holds the image until its release, moves are
// reported relative to where the image stands now, and a left release inside raises OnClick.
// Beside it the timer that can repeat a press held on an image, and the GIF animator.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "canvas.h"
#include "control.h"
#include "heldinput.h"
#include "picture.h"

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
    // Makes the image a stop of the Tab key (a click still leaves the focus where it is).
    void SetTabStop(bool v);

    TMouseEvent OnMouseDown, OnMouseMove, OnMouseUp;
    TNotifyEvent OnClick;
    // Keys pressed while the image has the focus.
    TKeyEvent OnKeyDown;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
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

// A timer; as the repeat of a press held on an image it stops once that press has ended.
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
