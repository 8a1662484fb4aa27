// pageshot [--dragged] [--lesson] [--geometry] <outdir>: renders the three pages of each stand's
// real window to PNG files <outdir>/<stand>-<n>-<page>.png, on the offscreen platform, for the
// README. With --dragged it then drags the stand's scene control on the experiment page with real
// mouse events through the window (the wavelength cursor, the lens stand's knob) and writes
// <stand>-4-dragged.png with <stand>-4-dragged.txt: the press and release points in the
// window's client area ("x y x y"), for the browser build to repeat the same drag.
// With --lesson it opens a lesson in a fresh window (code ABC12, «Иванов Иван», class «9Б»,
// variant 7), as the browser shows it (no «Печать»), presses «Измерения» and writes
// <stand>-5-lesson.png with <stand>-5-lesson.txt: the centres of «Измерения», of the table's first
// two cells and of «Отчёт» in the window's client area ("x y x y x y x y"), and
// <stand>-5-scene.png, the scene raster the lesson's report shows, for the browser build to walk
// the same lesson. Nothing is kept: the lesson's records go to a folder that is removed at the end.
// With --geometry it writes <outdir>/geometry.json: for each stand its window's client size, the
// scene raster's rectangle and the page buttons' rectangles ("x y width height" as arrays, in the
// window's client area), the one place the end-to-end tests of every platform take them from.
//
// A stand takes part through one factory function that builds its TForm1 and one row in
// kStands; the pages are reached through the window's own page buttons.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QString>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "focuslab/lesson.h"
#include "focuslab/mainUnit.h"
#include "shell/base/lessonstore.h"
#include "shell/controls/application.h"
#include "shell/controls/controls.h"
#include "shell/frame/fonts.h"
#include "shell/frame/labform.h"
#include "shell/lesson/lessonsession.h"
#include "shell/lesson/measurementspage.h"
#include "spectrolab/lesson.h"
#include "spectrolab/mainUnit.h"

namespace {

std::unique_ptr<TLabForm> MakeSpectrolab() {
    return std::make_unique<spectrolab::TForm1>();
}
std::unique_ptr<TLabForm> MakeFocuslab() {
    return std::make_unique<focuslab::TForm1>();
}

// The drag: grabbed at `grab` of the control, released `by` further.
struct Drag {
    std::function<QWidget*(TLabForm&)> control;
    QPoint grab;
    QPoint by;
};

struct Stand {
    const char* name;
    std::function<std::unique_ptr<TLabForm>()> make;
    Drag drag;
    std::function<QWidget*(TLabForm&)> scene;
    std::function<LessonStand()> lesson;
};

const Stand kStands[] = {
    {"spectrolab",
     MakeSpectrolab,
     {[](TLabForm& f) { return static_cast<spectrolab::TForm1&>(f).Img_vizir; }, {2, 8}, {100, 0}},
     [](TLabForm& f) { return static_cast<spectrolab::TForm1&>(f).Img_osn; },
     spectrolab::Lesson},
    {"focuslab",
     MakeFocuslab,
     {[](TLabForm& f) { return static_cast<focuslab::TForm1&>(f).Img_polz; }, {5, 7}, {120, 0}},
     [](TLabForm& f) { return static_cast<focuslab::TForm1&>(f).Img_osn; },
     focuslab::Lesson},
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

// Every page button under the name the tests know it by.
const std::pair<const char*, TButton * TLabForm::*> kPageButtons[] = {
    {"title", &TLabForm::Button4},      {"procedure", &TLabForm::Button1},
    {"experiment", &TLabForm::Button2}, {"calculator", &TLabForm::Button3},
    {"close", &TLabForm::Button5},
};

bool Save(TLabForm& form, const QString& path) {
    if (!form.grab().save(path, "PNG")) {
        std::fprintf(stderr, "pageshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toLatin1()) < 0) {
        std::fprintf(stderr, "pageshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QJsonArray Rect(const QWidget& form, const QWidget& widget) {
    const QPoint at = widget.mapTo(&form, QPoint(0, 0));
    return {at.x(), at.y(), widget.width(), widget.height()};
}

QJsonObject Geometry(const Stand& stand, TLabForm& form) {
    QJsonObject buttons;
    for (const auto& [name, button] : kPageButtons) buttons[name] = Rect(form, *(form.*button));
    return {{"client", QJsonArray{form.width(), form.height()}},
            {"scene", Rect(form, *stand.scene(form))},
            {"buttons", buttons}};
}

// Drags the stand's control as a pupil would, through the window, and shoots the result.
bool ShootDrag(const Stand& stand, TLabForm& form, const QDir& out) {
    QWidget* control = stand.drag.control(form);
    QWindow* window = form.windowHandle();
    const QPoint from = control->mapTo(&form, stand.drag.grab);
    const QPoint to = from + stand.drag.by;
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    QApplication::processEvents();
    const QString base = out.filePath(QStringLiteral("%1-4-dragged").arg(stand.name));
    return WriteText(base + QStringLiteral(".txt"), QStringLiteral("%1 %2 %3 %4\n")
                                                        .arg(from.x())
                                                        .arg(from.y())
                                                        .arg(to.x())
                                                        .arg(to.y())) &&
           Save(form, base + QStringLiteral(".png"));
}

// An animated picture holds its first frame, so a page does not depend on when it is shot.
void Show(TLabForm& form) {
    for (TGIFAnimator* animator : form.findChildren<TGIFAnimator*>()) {
        animator->SetAnimate(false);
        animator->SetFrameIndex(0);
    }
    form.show();
    QApplication::processEvents();
}

// A lesson started as the start form starts it, its page opened by a click on «Измерения».
bool ShootLesson(const Stand& stand, const QDir& out) {
    std::unique_ptr<TLabForm> form = stand.make();
    Show(*form);
    auto* session = new TLessonSession(
        *form, stand.lesson(),
        {QStringLiteral("ABC12"), QStringLiteral("Иванов Иван"), QStringLiteral("9Б"), 7});
    // The page as the browser build shows it, which walks it against this picture: a page has
    // no printer to offer.
    session->Page->PrintButton->setVisible(false);
    QApplication::processEvents();
    QWindow* window = form->windowHandle();
    const QPoint button = session->PageButton->geometry().center();
    QTest::mouseClick(window, Qt::LeftButton, {}, button);
    QApplication::processEvents();
    QTableWidget* table = session->Page->Table;
    QStringList points{QString::number(button.x()), QString::number(button.y())};
    for (int column : {0, 1}) {
        const QRect cell = table->visualRect(table->model()->index(0, column));
        const QPoint at = table->viewport()->mapTo(form.get(), cell.center());
        points << QString::number(at.x()) << QString::number(at.y());
    }
    const QPoint report = session->Page->ReportButton->mapTo(
        form.get(), session->Page->ReportButton->rect().center());
    points << QString::number(report.x()) << QString::number(report.y());
    const QString base = out.filePath(QStringLiteral("%1-5-lesson").arg(stand.name));
    return WriteText(base + QStringLiteral(".txt"), points.join(QLatin1Char(' ')) + '\n') &&
           Save(*form, base + QStringLiteral(".png")) &&
           form->SceneRaster().save(out.filePath(QStringLiteral("%1-5-scene.png").arg(stand.name)));
}

bool ShootStand(const Stand& stand, const QDir& out, bool dragged, QJsonObject& geometry) {
    std::unique_ptr<TLabForm> form = stand.make();
    Show(*form);
    geometry[stand.name] = Geometry(stand, *form);
    for (const Page& page : kPages) {
        (form.get()->*page.button)->click();
        QApplication::processEvents();
        if (!Save(*form, out.filePath(QStringLiteral("%1-%2.png").arg(stand.name, page.file))))
            return false;
    }
    return !dragged || ShootDrag(stand, *form, out);
}

}  // namespace

int main(int argc, char** argv) {
    bool dragged = false, lessons = false, geometry = false;
    int arg = 1;
    for (; arg < argc - 1; ++arg) {
        const QByteArray option(argv[arg]);
        if (option == "--dragged")
            dragged = true;
        else if (option == "--lesson")
            lessons = true;
        else if (option == "--geometry")
            geometry = true;
        else
            break;
    }
    if (arg != argc - 1) {
        std::fprintf(stderr, "usage: pageshot [--dragged] [--lesson] [--geometry] <outdir>\n");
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

    const char* dir = argv[argc - 1];
    const QDir out(QString::fromLocal8Bit(dir));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "pageshot: cannot create %s\n", dir);
        return 1;
    }
    QTemporaryDir records;
    if (lessons) {
        if (!records.isValid()) {
            std::fprintf(stderr, "pageshot: cannot make a folder for the lessons' records\n");
            return 1;
        }
        lesson::SetRecordFolderForTests(records.path());
    }
    QJsonObject stands;
    for (const Stand& stand : kStands) {
        if (!ShootStand(stand, out, dragged, stands)) return 1;
        if (lessons && !ShootLesson(stand, out)) return 1;
    }
    if (geometry && !WriteText(out.filePath(QStringLiteral("geometry.json")),
                               QString::fromLatin1(QJsonDocument(stands).toJson())))
        return 1;
    return 0;
}
