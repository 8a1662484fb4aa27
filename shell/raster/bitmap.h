#pragma once
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

#include "shell/raster/canvas.h"

// A bitmap picture's raster, or the scene raster of a picture-less image: Format_RGB32 pixels,
// white when new, with its own canvas. A raster read from a file may be read when first needed:
// its size is known from the file's header, its pixels are read by the first Image() or
// Canvas(), so that a picture on a page not yet shown costs nothing at start-up.
class TBitmap {
public:
    TBitmap(int width, int height);
    explicit TBitmap(const QImage& image);  // converted to Format_RGB32
    // The raster of `size` that `read` returns when first asked for (it may throw; nothing is
    // kept then, and the next request reads again).
    TBitmap(QSize size, std::function<QImage()> read);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return read_ ? size_.width() : image_.width(); }
    int Height() const { return read_ ? size_.height() : image_.height(); }
    TCanvas* Canvas();
    const QImage& Image() const;
    // The pixels have been read (always, for a raster not read from a file).
    bool Read() const { return !read_; }
    // Called after every change through the canvas.
    void SetOnChange(std::function<void()> f) { onChange_ = std::move(f); }

private:
    mutable QImage image_;
    QSize size_;                              // the header's size, until read
    mutable std::function<QImage()> read_;    // empty once read
    std::function<void()> onChange_;
    std::unique_ptr<TCanvas> canvas_;         // made on the first Canvas()
};
