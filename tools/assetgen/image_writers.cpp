// 24-bit BMP written byte by byte (so the stored colours are exactly the drawn ones) and
// baseline JPEG through Qt's writer.
#include <QFile>
#include <QImageWriter>
#include <cstdio>

#include "assetgen.h"

namespace assetgen {

namespace {

void PutLe16(QByteArray& out, int pos, quint16 v) {
    out[pos] = char(v & 0xFF);
    out[pos + 1] = char(v >> 8);
}

void PutLe32(QByteArray& out, int pos, quint32 v) {
    for (int i = 0; i < 4; ++i) out[pos + i] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

bool WriteBmp24(const QString& path, const QImage& image) {
    if (image.isNull()) {
        std::fprintf(stderr, "assetgen: %s: empty image\n", qPrintable(path));
        return false;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    const int stride = (w * 3 + 3) & ~3;
    const int headerSize = 14 + 40;
    const int dataSize = stride * h;

    QByteArray out(headerSize + dataSize, '\0');
    // File header.
    out[0] = 'B';
    out[1] = 'M';
    PutLe32(out, 2, quint32(out.size()));
    PutLe32(out, 10, quint32(headerSize));
    // BITMAPINFOHEADER: positive height (rows bottom-up), one plane, 24 bits, no compression.
    PutLe32(out, 14, 40);
    PutLe32(out, 18, quint32(w));
    PutLe32(out, 22, quint32(h));
    PutLe16(out, 26, 1);
    PutLe16(out, 28, 24);
    PutLe32(out, 30, 0);
    PutLe32(out, 34, quint32(dataSize));
    PutLe32(out, 38, 3780);  // 96 dots per inch
    PutLe32(out, 42, 3780);

    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(h - 1 - y));
        char* dst = out.data() + headerSize + y * stride;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = char(qBlue(src[x]));
            dst[3 * x + 1] = char(qGreen(src[x]));
            dst[3 * x + 2] = char(qRed(src[x]));
        }
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        std::fprintf(stderr, "assetgen: %s: cannot write\n", qPrintable(path));
        return false;
    }
    return true;
}

bool WriteJpeg(const QString& path, const QImage& image, int quality) {
    QImageWriter writer(path, "jpg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
        std::fprintf(stderr, "assetgen: %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

}  // namespace assetgen
