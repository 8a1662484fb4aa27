#pragma once
// How a stand starts: its command line (--scale, --version, --help), the scale of the window,
// the pinned fonts and, when there is no display, one Russian line instead of Qt's abort.
#include <QMargins>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class DisplayHold;
class LabDocument;
class TLabForm;

// What the command line asks for. Arguments the stands do not know are ignored.
struct StartOptions {
    enum class Action { Run, Version, Help, Key, Error };
    Action action = Action::Run;
    bool fit = false;     // --scale fit
    double scale = 1.0;   // --scale <factor>; 1 with fit false is the plain start
    bool lesson = false;  // --lesson [CODE]: the lesson's start form over the window
    QString code;         // the lesson code of --lesson CODE or --key CODE, canonical
    QString pdf;          // --key CODE --pdf FILE: the key written as a PDF document to FILE
    QString error;        // Action::Error: what was wrong, in Russian
};
// `args` without the program name. Both "--scale fit" and "--scale=fit" are understood, and
// likewise "--lesson CODE" and "--lesson=CODE"; "--lesson" with no code asks for it. "--pdf
// FILE" goes only with --key.
StartOptions ParseStartOptions(const QStringList& args);

// The factors --scale accepts.
inline constexpr double kMinScale = 0.5;
inline constexpr double kMaxScale = 4.0;

// Room the window manager's frame (title bar and borders) takes around the client area, in the
// desktop's own pixels. The frame is only known once the window is mapped, after the scale is
// fixed, so the fit keeps this much free.
inline const QMargins kFrameAllowance(4, 36, 4, 4);

// The scale, relative to the desktop's own pixel ratio `desktopRatio`, at which a client area
// of `client` pixels with its frame fits in `available` device pixels. The window's device
// factor (scale × desktopRatio) is a whole number of sixteenths, so every edge of a control
// lands on the same device pixel whichever way it is computed; the fit never goes below the
// plain size.
double FitScale(QSize client, QSize available, double desktopRatio);

// The scale at which a window of `window` pixels shows in `room` CSS pixels of a browser page
// (the page less the frame the page draws around the window): where the room is smaller, the
// largest whole number of sixteenths at which the window fits, as the desktop's fit steps, down
// to kMinScale (below, the page scrolls the rest); where it is larger, the window at its own
// size or the largest whole multiple that fits, up to kMaxScale. A whole multiple or a sixteenth
// keeps every window pixel on the same place of the page whichever way it is computed, so
// nothing is smoothed.
double PageFitScale(QSize window, QSizeF room);

// The one Russian line shown when no window can be opened.
QString NoDisplayMessage(const QString& program, const QString& x11Display,
                         const QString& waylandDisplay);

// The teacher's key of lesson `code` as a printed document: «Ключ урока CODE», the stand's
// title, then `key` (LabProgram::lessonKey), its lines «Вариант N: …» as a table of variants.
LabDocument KeyDocument(const QString& code, const QString& title, const QString& key);

// The texts printed by --version and --help.
QString VersionText(const QString& program);
QString HelpText(const QString& program, const QString& title);
// What a shortcut's «Объект» field may add after the program's path: the help of a message box,
// where the aligned columns of --help would wrap.
QString ShortcutHelpText();

struct LabProgram {
    QString name;   // the program file's name, "spectrolab"
    QString title;  // what the stand measures, its window's title (stands.txt)
    int clientHeight;
    std::function<std::unique_ptr<TLabForm>()> makeForm;
    // The lesson mode: starts a lesson (code possibly empty) on the shown window, and the
    // teacher's key of a lesson code as text.
    std::function<void(TLabForm& form, const QString& code)> startLesson;
    std::function<QString(const QString& code)> lessonKey;
};

// Which of the stands `names` a program holding them runs: the only one; else the one `wanted`
// names (the page's LAB_STAND); else, with nothing wanted, the one whose name the program's file
// (the page) bears. -1 when none fits.
int ChooseStand(const QStringList& names, const QString& wanted, const QString& fileName);

// Chooses the scale the options ask for and sets it for the application about to be created
// (QT_SCALE_FACTOR); `fit` opens a first, window-less connection to the display to read the
// available geometry of the screen the window will open on, and before that connection closes
// takes `hold` of the display, to be released once the window is open. Returns the scale, 1 for
// the plain start (which changes nothing).
double ApplyStartScale(const StartOptions& options, int clientHeight, int argc, char** argv,
                       DisplayHold* hold = nullptr);

// The whole program: options, fonts, scale, application, window, message loop. Returns the
// exit code.
int RunLabProgram(int argc, char** argv, const LabProgram& program);

// The main() of a program holding one or more stands: RunLabProgram for the one ChooseStand
// picks, or one Russian line and exit code 2 when none fits.
int RunLabPrograms(int argc, char** argv, std::initializer_list<LabProgram (*)()> stands);
