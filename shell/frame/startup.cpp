#include "shell/frame/startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QVector>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/base/lesson.h"
#include "shell/frame/accessmirror.h"
#include "shell/frame/console.h"
#include "shell/frame/displayhold.h"
#include "shell/frame/fonts.h"
#include "shell/frame/labform.h"
#include "shell/frame/pageaddress.h"
#include "shell/frame/programfile.h"
#include "shell/frame/windowplace.h"
#include "shell/raster/document.h"

#ifndef LAB_VERSION
#define LAB_VERSION "0"
#endif

namespace {

constexpr double kScaleStep = 16.0;  // the fit's device factor is a whole number of sixteenths

// The answer to --version, --help or a wrong option: `lines` printed where the program was
// started from; with nowhere to print (a Windows shortcut), `box` shown in a message box under
// the stand's title, so a mistyped option in the shortcut's «Объект» field is read and not met
// by a program that silently never opens.
void Tell(std::FILE* to, const QStringList& lines, const QString& box, const QString& title,
          bool error) {
    if (HasOutput(to)) {
        for (const QString& line : lines) PrintLine(to, line);
        return;
    }
    ShowBoxWithoutWindow(box, title, error);
}

// While the platform starts and while the window is first created, the platform's warnings are
// held back: when it fails, the pupil's teacher reads one Russian line and not Qt's advice to
// reinstall; when it succeeds, they go out as usual.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

class PlatformMessageHold {
public:
    // `everything`: hold every message, not only the platform's own (qt.qpa.*); a failed
    // window creation is reported in the default category.
    PlatformMessageHold(const QString& program, bool everything) {
        gProgram = program;
        gEverything = everything;
        gHeld = &held_;
        previous_ = gPrevious = qInstallMessageHandler(Handle);
    }
    ~PlatformMessageHold() {
        qInstallMessageHandler(previous_);
        gHeld = nullptr;
        for (const HeldMessage& m : held_) {
            const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
            previous_(m.type, context, m.text);
        }
    }
    PlatformMessageHold(const PlatformMessageHold&) = delete;
    PlatformMessageHold& operator=(const PlatformMessageHold&) = delete;

    // The start failed and the one line says so: the held messages are not passed on.
    void Drop() { held_.clear(); }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) {
            PrintLine(stderr, NoDisplayMessage(gProgram, qEnvironmentVariable("DISPLAY"),
                                               qEnvironmentVariable("WAYLAND_DISPLAY")));
            std::_Exit(1);
        }
        if (gHeld && (gEverything ||
                      (context.category && QByteArray(context.category).startsWith("qt.qpa")))) {
            gHeld->append({type, QByteArray(context.category), text});
            return;
        }
        gPrevious(type, context, text);
    }

    static inline QtMessageHandler gPrevious = nullptr;
    static inline QVector<HeldMessage>* gHeld = nullptr;
    static inline QString gProgram;
    static inline bool gEverything = false;

    QtMessageHandler previous_;
    QVector<HeldMessage> held_;
};

// Runs `start` (which creates a Q(Gui)Application) with the platform's messages held back.
template <class Start>
auto WithPlatformStartGuard(const QString& program, Start start) {
    PlatformMessageHold hold(program, false);
    return start();
}

// Whether the window got a window of the platform. Where the desktop is unreachable only once
// a window is made (Windows, where the platform itself always starts), it has none, and the
// program would otherwise wait for events of a window nobody sees.
bool HasPlatformWindow(QWidget& window) {
    return window.windowHandle() && window.windowHandle()->handle();
}

// The display Qt's own "-display <name>" argument names, or null for the default one.
const char* DisplayArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0) return argv[i + 1];
    return nullptr;
}

QString ProgramName(char** argv) {
    const QString path = QString::fromLocal8Bit(argv[0]);
    return path.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
}

}  // namespace

namespace {

StartOptions ParseRunOptions(const QStringList& args) {
    StartOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--version")) {
            o.action = StartOptions::Action::Version;
            return o;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.action = StartOptions::Action::Help;
            return o;
        }
        // --lesson [CODE] and --key CODE.
        if (a == QLatin1String("--lesson") || a.startsWith(QLatin1String("--lesson=")) ||
            a == QLatin1String("--key") || a.startsWith(QLatin1String("--key="))) {
            const bool key = a.startsWith(QLatin1String("--key"));
            QString code;
            if (a.contains(QLatin1Char('='))) {
                code = a.section(QLatin1Char('='), 1);
            } else if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"))) {
                code = args[++i];
            }
            if (key && code.trimmed().isEmpty()) {
                o.action = StartOptions::Action::Error;
                o.error = QStringLiteral("после --key нужно указать код урока");
                return o;
            }
            if (!code.trimmed().isEmpty()) {
                const std::optional<QString> canonical = lesson::NormalizeCode(code);
                if (!canonical) {
                    o.action = StartOptions::Action::Error;
                    o.error =
                        QStringLiteral("неверный код урока «%1»: нужно от 3 до 16 букв и цифр")
                            .arg(code.trimmed());
                    return o;
                }
                o.code = *canonical;
            }
            if (key) {
                o.action = StartOptions::Action::Key;
                return o;
            }
            o.lesson = true;
            continue;
        }
        QString value;
        if (a == QLatin1String("--scale")) {
            if (i + 1 >= args.size()) {
                o.action = StartOptions::Action::Error;
                o.error =
                    QStringLiteral("после --scale нужно указать fit или множитель, например 1.5");
                return o;
            }
            value = args[++i];
        } else if (a.startsWith(QLatin1String("--scale="))) {
            value = a.mid(8);
        } else {
            continue;
        }
        if (value == QLatin1String("fit")) {
            o.fit = true;
            o.scale = 1.0;
            continue;
        }
        // Both the point and the decimal comma are accepted: "1.5" and "1,5".
        bool ok = false;
        const double f = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !(f >= kMinScale && f <= kMaxScale)) {
            o.action = StartOptions::Action::Error;
            o.error = QStringLiteral("неверный масштаб «%1»: нужно fit или число от %2 до %3")
                          .arg(value, QString::number(kMinScale).replace('.', ','),
                               QString::number(kMaxScale));
            return o;
        }
        o.fit = false;
        o.scale = f;
    }
    return o;
}

}  // namespace

StartOptions ParseStartOptions(const QStringList& args) {
    QString pdf;
    bool pdfAsked = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pdf")) {
            pdfAsked = true;
            const bool given = i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"));
            pdf = given ? args[i + 1] : QString();
        } else if (args[i].startsWith(QLatin1String("--pdf="))) {
            pdfAsked = true;
            pdf = args[i].mid(6);
        }
    }
    StartOptions o = ParseRunOptions(args);
    if (!pdfAsked || o.action == StartOptions::Action::Version ||
        o.action == StartOptions::Action::Help || o.action == StartOptions::Action::Error)
        return o;
    if (pdf.trimmed().isEmpty()) {
        o.action = StartOptions::Action::Error;
        o.error = QStringLiteral("после --pdf нужно указать имя файла, например ключ.pdf");
    } else if (o.action != StartOptions::Action::Key) {
        o.action = StartOptions::Action::Error;
        o.error = QStringLiteral("--pdf записывает ключ учителя: нужно и --key КОД");
    } else {
        o.pdf = pdf;
    }
    return o;
}

double FitScale(QSize client, QSize available, double desktopRatio) {
    if (client.isEmpty() || desktopRatio <= 0) return 1.0;
    const double roomW =
        available.width() - desktopRatio * (kFrameAllowance.left() + kFrameAllowance.right());
    const double roomH =
        available.height() - desktopRatio * (kFrameAllowance.top() + kFrameAllowance.bottom());
    const double device = std::min(roomW / client.width(), roomH / client.height());
    const double stepped = std::floor(device * kScaleStep) / kScaleStep;
    return std::max(1.0, stepped / desktopRatio);
}

double PageFitScale(QSize window, QSizeF room) {
    if (window.isEmpty() || room.isEmpty()) return 1.0;
    const double fit = std::min(room.width() / window.width(), room.height() / window.height());
    if (fit >= 1.0) return std::min(kMaxScale, std::floor(fit));
    return std::max(kMinScale, std::floor(fit * kScaleStep) / kScaleStep);
}

QString NoDisplayMessage(const QString& program, const QString& x11Display,
                         const QString& waylandDisplay) {
    if (x11Display.isEmpty() && waylandDisplay.isEmpty())
        return QStringLiteral(
                   "%1: нет дисплея, окно открыть негде (не заданы DISPLAY и "
                   "WAYLAND_DISPLAY); запустите программу в графическом сеансе.")
            .arg(program);
    const QString where = x11Display.isEmpty() ? waylandDisplay : x11Display;
    return QStringLiteral(
               "%1: не удалось открыть окно на дисплее «%2»; запустите программу "
               "в графическом сеансе.")
        .arg(program, where);
}

QString VersionText(const QString& program) {
    return QStringLiteral("%1 %2").arg(program, QStringLiteral(LAB_VERSION));
}

namespace {
// The sentences --help and the shortcut's message box share.
QString AboutLine(const QString& title) {
    return QStringLiteral("«%1» — виртуальная лабораторная работа по физике.").arg(title);
}
constexpr const char* kPlainStartLine = "Без параметров окно открывается в обычном размере.";
}  // namespace

QString HelpText(const QString& program, const QString& title) {
    return QStringLiteral("Использование: %1 [--scale fit | --scale МНОЖИТЕЛЬ] [--lesson КОД]\n")
               .arg(program) +
           AboutLine(title) +
           QStringLiteral(
               "\n"
               "\n"
               "  --scale fit    окно во весь экран: наибольший масштаб, при котором окно\n"
               "                 целиком помещается на экране (для проектора)\n"
               "  --scale 1.5    окно в 1,5 раза больше (множитель от 0,5 до 4)\n"
               "  --lesson КОД   лабораторная работа на уроке: код урока с доски, затем\n"
               "                 фамилия, класс и вариант ученика\n"
               "  --key КОД      ключ учителя: скрытые значения вариантов 1–40 урока\n"
               "  --key КОД --pdf ФАЙЛ\n"
               "                 ключ учителя документом PDF в ФАЙЛ (для печати)\n"
               "  --version      показать версию и выйти\n"
               "  --help         показать эту справку и выйти\n"
               "\n") +
           QString::fromUtf8(kPlainStartLine);
}

QString ShortcutHelpText() {
    return QStringLiteral(
               "В поле «Объект» ярлыка после пути к программе можно дописать:\n"
               "--scale fit — окно во весь экран (для проектора);\n"
               "--scale 1,5 — окно в 1,5 раза больше (множитель от 0,5 до 4).\n") +
           QString::fromUtf8(kPlainStartLine);
}

double ApplyStartScale(const StartOptions& options, int clientHeight, int argc, char** argv,
                       DisplayHold* hold) {
    if (!options.fit && options.scale == 1.0) return 1.0;
    // A factor the user set for every Qt program stays in force underneath ours.
    bool ok = false;
    double userFactor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (!ok || userFactor <= 0) userFactor = 1.0;

    double scale = options.scale;
    if (options.fit) {
        // The probe may consume Qt's own arguments (-platform ...): give it a copy, so the
        // real application sees them too.
        std::vector<QByteArray> copies;
        for (int i = 0; i < argc; ++i) copies.emplace_back(argv[i]);
        std::vector<char*> probeArgv;
        for (QByteArray& c : copies) probeArgv.push_back(c.data());
        probeArgv.push_back(nullptr);
        int probeArgc = argc;
        scale = WithPlatformStartGuard(ProgramName(argv), [&] {
            QGuiApplication probe(probeArgc, probeArgv.data());
            // Before the probe lets go of the display, the program takes hold of it.
            if (hold) hold->Keep(DisplayArgument(argc, argv));
            QScreen* screen = QGuiApplication::primaryScreen();
            if (!screen) return 1.0;
            const double ratio = screen->devicePixelRatio();
            const QSize available = screen->availableGeometry().size() * ratio;
            return FitScale(QSize(kClientWidth, clientHeight), available, ratio);
        });
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(userFactor * scale, 'g', 10));
    // The frame keeps its size in the desktop's pixels: in the scaled window's own pixels it
    // takes 1/scale as many.
    const auto shrink = [scale](int v) { return static_cast<int>(std::ceil(v / scale)); };
    TLabForm::SetFrameAllowance(
        QMargins(shrink(kFrameAllowance.left()), shrink(kFrameAllowance.top()),
                 shrink(kFrameAllowance.right()), shrink(kFrameAllowance.bottom())));
    return scale;
}

LabDocument KeyDocument(const QString& code, const QString& title, const QString& key) {
    LabDocument d;
    const QString heading = QStringLiteral("Ключ урока %1").arg(code);
    d.AddTitle(heading);
    d.AddTitle(title);
    static const QRegularExpression variantLine(QStringLiteral("^Вариант\\s+(\\d+):\\s*(.*)$"));
    QList<QStringList> rows;
    QStringList after;
    for (const QString& raw : key.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line == title || line == heading) continue;
        const QRegularExpressionMatch m = variantLine.match(line);
        if (m.hasMatch()) {
            rows << QStringList{m.captured(1), m.captured(2)};
        } else if (rows.isEmpty()) {
            d.AddParagraph(line);
        } else {
            after << line;
        }
    }
    if (!rows.isEmpty())
        d.AddTable({1, 5}, {QStringLiteral("Вариант"), QStringLiteral("Скрытое значение")}, rows);
    for (const QString& line : after) d.AddParagraph(line);
    return d;
}

namespace {

// --key CODE --pdf FILE: the key as a document. The document needs an application for its fonts
// but no window, so it is made where no display is: on the offscreen platform where there is one,
// else the platform's own.
int WriteKeyPdf(int argc, char** argv, const LabProgram& program, const StartOptions& options,
                const QString& key) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen;windows;xcb;wayland");
    QGuiApplication app(argc, argv);
    const QString title = QStringLiteral("Ключ урока %1").arg(options.code);
    const QByteArray pdf = KeyDocument(options.code, program.title, key).Pdf(title);
    QSaveFile file(options.pdf);
    if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() ||
        !file.commit()) {
        const QString error =
            QStringLiteral("%1: не удалось записать ключ в «%2»: %3")
                .arg(program.name, options.pdf,
                     pdf.isEmpty() ? QStringLiteral("документ не построен") : file.errorString());
        Tell(stderr, {error}, error, program.title, true);
        return 1;
    }
    return 0;
}

}  // namespace

int RunLabProgram(int argc, char** argv, const LabProgram& program) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    args << AddressArguments();
    const StartOptions options = ParseStartOptions(args);
    switch (options.action) {
        case StartOptions::Action::Version: {
            const QString text = VersionText(program.name);
            Tell(stdout, {text}, text, program.title, false);
            return 0;
        }
        case StartOptions::Action::Help:
            Tell(stdout, {HelpText(program.name, program.title)},
                 AboutLine(program.title) + QStringLiteral("\n\n") + ShortcutHelpText(),
                 program.title, false);
            return 0;
        case StartOptions::Action::Error: {
            // In a box there is no prompt to type --help into: what a shortcut may hold follows.
            const QString error = QStringLiteral("%1: %2").arg(program.name, options.error);
            Tell(stderr, {error, QStringLiteral("Справка: %1 --help").arg(program.name)},
                 error + QStringLiteral("\n\n") + ShortcutHelpText(), program.title, true);
            return 2;
        }
        case StartOptions::Action::Key: {
            if (!program.lessonKey) break;
            const QString key = program.lessonKey(options.code);
            if (!options.pdf.isEmpty()) return WriteKeyPdf(argc, argv, program, options, key);
            if (!ShowTextAsPage(QStringLiteral("Ключ урока %1").arg(options.code), key))
                Tell(stdout, {key}, key, program.title, false);
            return 0;
        }
        case StartOptions::Action::Run:
            break;
    }

    PinLabFonts();
    // Held from the screen's probe until the window is open (desktop.h).
    DisplayHold hold;
    ApplyStartScale(options, program.clientHeight, argc, argv, &hold);
    std::unique_ptr<QApplication> app = WithPlatformStartGuard(
        program.name, [&] { return std::make_unique<QApplication>(argc, argv); });
    InitLabApplication();
    FitWindowToPage(QSize(kClientWidth, program.clientHeight));
    std::unique_ptr<TLabForm> form = program.makeForm();
    {
        PlatformMessageHold hold(program.name, true);
        // Shown as it is, never as the platform's default for a first window (a page would
        // spread it over the whole page, hiding its title bar).
        form->setVisible(true);
        if (!HasPlatformWindow(*form)) {
            hold.Drop();
            PrintLine(stderr, NoDisplayMessage(program.name, qEnvironmentVariable("DISPLAY"),
                                               qEnvironmentVariable("WAYLAND_DISPLAY")));
            return 1;
        }
    }
    PlaceLabWindow(*form);
    MirrorAccessibility();
    hold.Release();
    if (options.lesson && program.startLesson) program.startLesson(*form, options.code);
    const int code = RunLabLoop();
    form.reset();
    return code;
}

int ChooseStand(const QStringList& names, const QString& wanted, const QString& fileName) {
    if (names.size() == 1) return 0;
    if (!wanted.isEmpty()) return static_cast<int>(names.indexOf(wanted));
    return static_cast<int>(names.indexOf(QFileInfo(fileName).completeBaseName()));
}

int RunLabPrograms(int argc, char** argv, std::initializer_list<LabProgram (*)()> stands) {
    std::vector<LabProgram> programs;
    QStringList names;
    for (LabProgram (*stand)() : stands) {
        programs.push_back(stand());
        names << programs.back().name;
    }
    const QString wanted = qEnvironmentVariable("LAB_STAND");
    // The program file's name is only asked for where it may choose (a desktop program asks Qt,
    // which has no application object yet).
    const int chosen =
        names.size() == 1
            ? 0
            : ChooseStand(names, wanted, wanted.isEmpty() ? ProgramFileName() : QString());
    if (chosen < 0) {
        PrintLine(stderr, QStringLiteral("%1: нет стенда «%2»; стенды этой программы: %3")
                              .arg(ProgramName(argv), wanted.isEmpty() ? ProgramFileName() : wanted,
                                   names.join(QStringLiteral(", "))));
        return 2;
    }
    return RunLabProgram(argc, argv, programs[static_cast<size_t>(chosen)]);
}
