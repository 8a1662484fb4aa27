// scenecompare <reference.png> <x> <y> <w> <h> <screenshot.png> [<diff.png>]
// Looks for the w x h rectangle at (x, y) of the reference picture (a page of the Linux build)
// anywhere in the screenshot (the Windows build's window under Wine, wherever it lies) and
// compares the two pixel for pixel. Exit code 0 and "identical" when the screenshot holds an
// exact copy; otherwise exit code 1, the position where the most rows agree, the number of
// differing pixels there and, if asked, a picture of them (red where they differ).
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const QRgb* Row(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr,
                     "usage: scenecompare reference.png x y w h screenshot.png [diff.png]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage reference =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const int w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    const QImage shot =
        QImage(QString::fromLocal8Bit(argv[6])).convertToFormat(QImage::Format_RGB32);
    if (reference.isNull() || shot.isNull() || w <= 0 || h <= 0 ||
        !reference.rect().contains(QRect(x, y, w, h)) || shot.width() < w || shot.height() < h) {
        std::fprintf(stderr, "scenecompare: unreadable pictures or a rectangle outside them\n");
        return 2;
    }
    const QImage scene = reference.copy(x, y, w, h);
    const size_t rowBytes = size_t(w) * sizeof(QRgb);

    // Every placement, counting the rows that agree exactly; most rows disagree at once.
    int bestX = 0, bestY = 0, bestRows = -1;
    for (int sy = 0; sy + h <= shot.height() && bestRows < h; ++sy) {
        for (int sx = 0; sx + w <= shot.width(); ++sx) {
            int rows = 0;
            for (int r = 0; r < h; ++r)
                if (std::memcmp(Row(scene, r), Row(shot, sy + r) + sx, rowBytes) == 0) ++rows;
            if (rows > bestRows) {
                bestRows = rows;
                bestX = sx;
                bestY = sy;
                if (rows == h) break;
            }
        }
    }

    long differing = 0;
    QImage diff = scene.copy();
    for (int r = 0; r < h; ++r) {
        const QRgb* a = Row(scene, r);
        const QRgb* b = Row(shot, bestY + r) + bestX;
        QRgb* d = reinterpret_cast<QRgb*>(diff.scanLine(r));
        for (int c = 0; c < w; ++c) {
            if (a[c] != b[c]) {
                ++differing;
                d[c] = qRgb(255, 0, 0);
            }
        }
    }
    if (differing == 0) {
        std::printf("scene found at %d,%d: %d x %d pixels identical\n", bestX, bestY, w, h);
        return EXIT_SUCCESS;
    }
    std::printf("scene differs: best placement %d,%d (%d of %d rows equal), %ld pixels differ\n",
                bestX, bestY, bestRows, h, differing);
    if (argc == 8) diff.save(QString::fromLocal8Bit(argv[7]));
    return EXIT_FAILURE;
}
