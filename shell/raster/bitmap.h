#pragma once
#include <QImage>
#include <functional>
#include <memory>

#include "shell/raster/canvas.h"

// A bitmap picture's raster, or the scene raster of a picture-less image: Format_RGB32 pixels,
// white when new, with its own canvas.
class TBitmap {
public:
    TBitmap(int width, int height);
    explicit TBitmap(const QImage& image);  // converted to Format_RGB32
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    TCanvas* Canvas() { return canvas_.get(); }
    const QImage& Image() const { return image_; }
    // Called after every change through the canvas.
    void SetOnChange(std::function<void()> f) { onChange_ = std::move(f); }

private:
    QImage image_;
    std::function<void()> onChange_;
    std::unique_ptr<TCanvas> canvas_;
};
