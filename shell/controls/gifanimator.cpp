#include "shell/controls/gifanimator.h"

#include <QPainter>
#include <algorithm>

#include "shell/base/exception.h"

TGIFAnimator::TGIFAnimator(QWidget* parent) : TControlOf<QWidget>(parent) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Advance(); });
}

void TGIFAnimator::SetImage(std::shared_ptr<TGraphic> gif) {
    gif_ = std::move(gif);
    frame_ = 0;
    update();
}

void TGIFAnimator::SetFrameIndex(int i) {
    const int n = gif_ ? gif_->FrameCount() : 0;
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
    const int delay = info && frame_ < int(info->frames.size()) ? info->frames[frame_].delay : 0;
    // The stored delay is in hundredths of a second; held within 50..10000 ms.
    return std::clamp(delay * 10, 50, 10000);
}

void TGIFAnimator::Advance() {
    const int n = gif_ ? gif_->FrameCount() : 0;
    frame_ = n > 0 ? (frame_ + 1) % n : 0;
    update();
    if (animate_) timer_.start(CurrentDelayMs());
}

// Frames are decoded when first shown. One whose data turns out broken stops the animation on
// the first frame; a first frame that cannot be decoded either leaves the control empty.
void TGIFAnimator::paintEvent(QPaintEvent*) {
    const auto* info = gif_ ? gif_->Gif() : nullptr;
    if (!info || frame_ >= int(info->frames.size())) return;
    const QImage* image = nullptr;
    try {
        image = &info->Image(frame_);
    } catch (const Exception& e) {
        qWarning("Animation stopped: %s", e.what());
        SetAnimate(false);
        const bool wasFirst = frame_ == 0;
        frame_ = 0;
        if (wasFirst) return;
        try {
            image = &info->Image(0);
        } catch (const Exception&) {
            return;
        }
    }
    QPainter p(this);
    p.drawImage(0, 0, *image);
}
