#include "shell/raster/bitmap.h"

#include <algorithm>

TBitmap::TBitmap(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32),
      canvas_(std::make_unique<TCanvas>(&image_, [this] {
          if (onChange_) onChange_();
      })) {
    image_.fill(0xFFFFFFFFu);
}

TBitmap::TBitmap(const QImage& image)
    : image_(image.convertToFormat(QImage::Format_RGB32)),
      canvas_(std::make_unique<TCanvas>(&image_, [this] {
          if (onChange_) onChange_();
      })) {}

// The copy gets its own pixels and a fresh canvas; the change callback belongs to whoever holds
// the original and is not copied.
TBitmap::TBitmap(const TBitmap& other)
    : image_(other.image_.copy()), canvas_(std::make_unique<TCanvas>(&image_, [this] {
          if (onChange_) onChange_();
      })) {}
