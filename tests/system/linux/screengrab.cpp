// Screenshot helper of the smoke test: `screengrab x y w h out.png [px py]...` saves the
// screen region and prints the colour of each listed point of it as #rrggbb, one per line.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 6 || (argc - 6) % 2 != 0) {
        std::fprintf(stderr, "usage: screengrab x y w h out.png [px py]...\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 3;
    const QImage shot = screen
                            ->grabWindow(0, std::atoi(argv[1]), std::atoi(argv[2]),
                                         std::atoi(argv[3]), std::atoi(argv[4]))
                            .toImage();
    if (!shot.save(QString::fromLocal8Bit(argv[5]))) return 4;
    for (int i = 6; i + 1 < argc; i += 2) {
        const QColor c = shot.pixelColor(std::atoi(argv[i]), std::atoi(argv[i + 1]));
        std::printf("%s\n", qPrintable(c.name()));
    }
    return 0;
}
