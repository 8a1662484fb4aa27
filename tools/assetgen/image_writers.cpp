// 24-bit BMP written byte by byte (so the stored colours are exactly the drawn ones), baseline
// JPEG through Qt's writer, and the Windows icon file.
#include <QBuffer>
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

// ICO: a 6-byte header, one 16-byte directory entry per image, then the images. Below 256
// pixels each image is a 32-bit DIB (BITMAPINFOHEADER with twice the height, bottom-up BGRA
// rows, then the 1-bit AND mask, all zero since the alpha channel carries the outline); at 256
// pixels it is a PNG, as Windows expects for that size.
bool WriteIco(const QString& path, const std::vector<QImage>& images) {
    std::vector<QByteArray> blobs;
    for (const QImage& image : images) {
        const int w = image.width(), h = image.height();
        if (image.isNull() || w != h || w > 256) {
            std::fprintf(stderr, "assetgen: %s: icon images must be square, 1 to 256 pixels\n",
                         qPrintable(path));
            return false;
        }
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        QByteArray blob;
        if (w == 256) {
            QBuffer buffer(&blob);
            buffer.open(QIODevice::WriteOnly);
            if (!argb.save(&buffer, "PNG")) return false;
        } else {
            const int maskStride = ((w + 31) / 32) * 4;
            blob = QByteArray(40 + w * h * 4 + maskStride * h, '\0');
            PutLe32(blob, 0, 40);
            PutLe32(blob, 4, quint32(w));
            PutLe32(blob, 8, quint32(2 * h));
            PutLe16(blob, 12, 1);
            PutLe16(blob, 14, 32);
            PutLe32(blob, 20, quint32(w * h * 4 + maskStride * h));
            for (int y = 0; y < h; ++y) {
                const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(h - 1 - y));
                char* dst = blob.data() + 40 + y * w * 4;
                for (int x = 0; x < w; ++x) {
                    dst[4 * x] = char(qBlue(src[x]));
                    dst[4 * x + 1] = char(qGreen(src[x]));
                    dst[4 * x + 2] = char(qRed(src[x]));
                    dst[4 * x + 3] = char(qAlpha(src[x]));
                }
            }
        }
        blobs.push_back(blob);
    }

    const int count = int(blobs.size());
    QByteArray out(6 + 16 * count, '\0');
    PutLe16(out, 2, 1);  // type 1: icon
    PutLe16(out, 4, quint16(count));
    quint32 offset = quint32(out.size());
    for (int i = 0; i < count; ++i) {
        const int size = images[size_t(i)].width();
        const int entry = 6 + 16 * i;
        out[entry] = char(size == 256 ? 0 : size);  // 0 stands for 256
        out[entry + 1] = char(size == 256 ? 0 : size);
        PutLe16(out, entry + 4, 1);   // colour planes
        PutLe16(out, entry + 6, 32);  // bits per pixel
        PutLe32(out, entry + 8, quint32(blobs[size_t(i)].size()));
        PutLe32(out, entry + 12, offset);
        offset += quint32(blobs[size_t(i)].size());
    }
    for (const QByteArray& blob : blobs) out += blob;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        std::fprintf(stderr, "assetgen: %s: cannot write\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace assetgen
