#pragma once
// The image control with its capture: a press holds the image until its release, moves are
// reported relative to where the image stands now, and a left release inside raises OnClick.
// Beside it the timer that can repeat a press held on an image, and the GIF animator.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "shell/controls/control.h"
#include "shell/controls/heldinput.h"
#include "shell/raster/canvas.h"
#include "shell/raster/picture.h"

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
        bool click = false;  // raises OnClick first: decided by its own press, when it arrived
    };
    void PictureChanged();
    void PressOrDouble(QMouseEvent* e, bool isDouble);
    void RaiseRelease(const Release& r);
    // Buttons whose press this control still holds: down, or released but not yet raised.
    Qt::MouseButtons Held() const;
    std::shared_ptr<TGraphic> picture_;
    bool autoSize_ = false, stretch_ = false, transparent_ = false;
    bool leftCaptured_ = false;  // left button went down on this control
    // The left press now down may raise OnClick at its release (not a double click's second
    // press). Each release takes the answer of its own press when it arrives, so that releases
    // held back while press handlers run (quick taps) do not share one press's answer.
    bool clickArmed_ = false;
    bool repaintQueued_ = false;  // coalesces the repaints of many canvas calls
    Qt::MouseButtons down_;       // pressed on this control, their release not arrived yet
    QPoint lastPos_;              // where the pointer was last seen, in this control's pixels
    int pressDepth_ = 0;          // OnMouseDown is running
    std::deque<Release> releasesInPress_;    // arrived while OnMouseDown was running
    std::optional<Release> endedRelease_;    // OnMouseUp owed by a hold ended without release
    std::vector<QPointer<QTimer>> repeats_;  // repeat timers of the press (TTimer::SetRepeatOf)
};
