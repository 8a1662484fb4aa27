#pragma once
#include <QTimer>
#include <QWidget>
#include <memory>

#include "shell/controls/control.h"
#include "shell/raster/picture.h"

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
