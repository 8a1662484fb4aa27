// pageshot <outdir>: renders the three pages of each stand's real window to PNG files
// <outdir>/<stand>-<n>-<page>.png, on the offscreen platform, for the README.
//
// A stand takes part through one factory function that builds its TForm1 and one row in
// kStands; the pages are reached through the window's own page buttons.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>

#include "focuslab/mainUnit.h"
#include "shell/controls/application.h"
#include "shell/frame/labform.h"
#include "shell/platform/desktop.h"
#include "spectrolab/mainUnit.h"

namespace {

std::unique_ptr<TLabForm> MakeSpectrolab() {
    return std::make_unique<spectrolab::TForm1>();
}
std::unique_ptr<TLabForm> MakeFocuslab() {
    return std::make_unique<focuslab::TForm1>();
}

struct Stand {
    const char* name;
    std::function<std::unique_ptr<TLabForm>()> make;
};

const Stand kStands[] = {
    {"spectrolab", MakeSpectrolab},
    {"focuslab", MakeFocuslab},
};

// The pages in the order of the frame, each with the button that shows it.
struct Page {
    const char* file;
    TButton* TLabForm::*button;
};

const Page kPages[] = {
    {"1-title", &TLabForm::Button4},
    {"2-procedure", &TLabForm::Button1},
    {"3-experiment", &TLabForm::Button2},
};

bool ShootStand(const Stand& stand, const QDir& out) {
    std::unique_ptr<TLabForm> form = stand.make();
    // An animated picture holds its first frame, so a page does not depend on when it is shot.
    for (TGIFAnimator* animator : form->findChildren<TGIFAnimator*>()) {
        animator->SetAnimate(false);
        animator->SetFrameIndex(0);
    }
    form->show();
    QApplication::processEvents();
    for (const Page& page : kPages) {
        (form.get()->*page.button)->click();
        QApplication::processEvents();
        const QString path = out.filePath(QStringLiteral("%1-%2.png").arg(stand.name, page.file));
        if (!form->grab().save(path, "PNG")) {
            std::fprintf(stderr, "pageshot: cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pageshot <outdir>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The pages show the fonts the programs draw with, whatever else this machine has.
    if (!PinLabFonts()) {
        std::fprintf(stderr, "pageshot: the Liberation fonts are missing (fonts-liberation2)\n");
        return 1;
    }
    QApplication app(argc, argv);
    InitLabApplication();

    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "pageshot: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const Stand& stand : kStands) {
        if (!ShootStand(stand, out)) return 1;
    }
    return 0;
}
