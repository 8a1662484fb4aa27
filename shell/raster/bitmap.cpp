#include "shell/raster/bitmap.h"

#include <algorithm>

TBitmap::TBitmap(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32) {
    image_.fill(0xFFFFFFFFu);
}

TBitmap::TBitmap(const QImage& image) : image_(image.convertToFormat(QImage::Format_RGB32)) {}

TBitmap::TBitmap(QSize size, std::function<QImage()> read) : size_(size), read_(std::move(read)) {}

// The copy gets its own pixels (or its own reading of the same file) and a fresh canvas; the
// change callback belongs to whoever holds the original and is not copied.
TBitmap::TBitmap(const TBitmap& other)
    : image_(other.read_ ? QImage() : other.image_.copy()), size_(other.size_),
      read_(other.read_) {}

const QImage& TBitmap::Image() const {
    if (read_) {
        image_ = read_().convertToFormat(QImage::Format_RGB32);
        read_ = nullptr;
    }
    return image_;
}

TCanvas* TBitmap::Canvas() {
    Image();
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(&image_, [this] {
            if (onChange_) onChange_();
        });
    return canvas_.get();
}
