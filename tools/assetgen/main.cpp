// assetgen <repo-root> [--preview <dir>]
// Draws every picture of the stands into <repo-root>/assets/{shell,spectrolab,focuslab}.
// With --preview, also writes each picture as an enlarged PNG (transparent colour shown as a
// checkerboard) into <dir>, for looking at the result.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "assetgen.h"

namespace {

// Turns the command line into a run over three picture folders, creating each one and calling its
// generator, then optionally renders previews. The previews are made by reading the finished files
// back from disk, so they also show whether those files decode. A failing folder or picture clears
// the success flag but does not stop the rest. The exit code is 2 for bad usage, otherwise success
// or failure of the whole run.
QImage Checkerboard(int w, int h) {
    QImage board(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            board.setPixel(x, y, ((x / 4 + y / 4) & 1) ? qRgb(255, 255, 255) : qRgb(226, 232, 226));
    return board;
}

bool WritePreviews(const QString& assetsRoot, const QString& previewDir) {
    QDir().mkpath(previewDir);
    bool ok = true;
    for (const QString& folder :
         {QStringLiteral("shell"), QStringLiteral("spectrolab"), QStringLiteral("focuslab")}) {
        const QDir dir(assetsRoot + "/" + folder);
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
            // A single read returns the first frame, so an animated picture is previewed by that
            // frame alone.
            QImageReader reader(file.filePath());
            const QImage image = reader.read();
            if (image.isNull()) {
                std::fprintf(stderr, "assetgen: cannot read back %s\n",
                             qPrintable(file.filePath()));
                ok = false;
                continue;
            }
            // Aims at about 900 pixels on the longer side in whole steps: 200 pixels give a scale
            // of 4, 32 would give 28 and is held to 16, and 600 would give 1 and is raised to 2.
            const int scale = std::clamp(900 / std::max(image.width(), image.height()), 2, 16);
            const int w = image.width() * scale, h = image.height() * scale;
            QImage out = Checkerboard(w, h);
            QPainter p(&out);
            p.drawImage(QRect(0, 0, w, h), image.convertToFormat(QImage::Format_ARGB32));
            p.end();
            // The original suffix is part of the name, so two pictures differing only in format do
            // not overwrite each other.
            out.save(previewDir + "/" + folder + "_" + file.completeBaseName() + "_" +
                     file.suffix() + ".png");
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to precede the QGuiApplication constructor, which picks the platform plugin. The
    // offscreen one needs no display; a value already set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString root, preview;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--preview" && i + 1 < args.size()) {
            preview = args[++i];
        } else if (root.isEmpty() && !args[i].startsWith("--")) {
            root = args[i];
        } else {
            // A second folder, an unknown option or --preview without a value ends up here;
            // clearing root leads to the usage message.
            root.clear();
            break;
        }
    }
    if (root.isEmpty()) {
        std::fprintf(stderr, "usage: assetgen <repo-root> [--preview <dir>]\n");
        return 2;
    }

    const QString assets = QDir(root).absoluteFilePath("assets");
    struct PictureFolder {
        const char* name;
        bool (*generate)(const QString&);
    };
    const PictureFolder folders[] = {{"shell", assetgen::GenerateShell},
                             {"spectrolab", assetgen::GenerateSpectrolab},
                             {"focuslab", assetgen::GenerateFocuslab}};
    bool ok = true;
    for (const PictureFolder& folder : folders) {
        const QString dir = assets + "/" + folder.name;
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "assetgen: cannot create %s\n", qPrintable(dir));
            ok = false;
            continue;
        }
        if (!folder.generate(dir)) {
            std::fprintf(stderr, "assetgen: the %s pictures failed\n", folder.name);
            ok = false;
        }
    }
    // Previews are attempted even after a generator failed, using whatever files exist.
    if (!preview.isEmpty() && !WritePreviews(assets, preview)) ok = false;
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
