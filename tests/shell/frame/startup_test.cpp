// The start-up's own rules: the command line, the fitted scale, the texts of --version and
// --help and the line shown without a display.
#include <gtest/gtest.h>

#include <QSize>

#include "shell/frame/startup.h"
#include "test_support.h"

namespace {

struct OptionsCase {
    const char* what;
    QStringList args;
    StartOptions::Action action;
    bool fit;
    double scale;
};

TEST(StartOptions, CommandLine) {
    using A = StartOptions::Action;
    const OptionsCase cases[] = {
        {"nothing is the plain start", {}, A::Run, false, 1.0},
        {"unknown arguments are ignored", {"-x", "lesson.txt", "--fullscreen"}, A::Run, false, 1.0},
        {"fit", {"--scale", "fit"}, A::Run, true, 1.0},
        {"fit with =", {"--scale=fit"}, A::Run, true, 1.0},
        {"a factor with the point", {"--scale", "1.5"}, A::Run, false, 1.5},
        {"a factor with the decimal comma", {"--scale=1,25"}, A::Run, false, 1.25},
        {"the last scale wins", {"--scale", "fit", "--scale", "2"}, A::Run, false, 2.0},
        {"the smallest factor", {"--scale", "0.5"}, A::Run, false, 0.5},
        {"the largest factor", {"--scale", "4"}, A::Run, false, 4.0},
        {"version", {"--version"}, A::Version, false, 1.0},
        {"help", {"--help"}, A::Help, false, 1.0},
        {"short help", {"-h"}, A::Help, false, 1.0},
        {"help wins over a bad scale after it", {"--help", "--scale", "x"}, A::Help, false, 1.0},
        {"a word that is not fit", {"--scale", "full"}, A::Error, false, 1.0},
        {"a factor too large", {"--scale", "5"}, A::Error, false, 1.0},
        {"a factor too small", {"--scale", "0.25"}, A::Error, false, 1.0},
        {"not a number", {"--scale", "nan"}, A::Error, false, 1.0},
        {"a missing value", {"--scale"}, A::Error, false, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StartOptions o = ParseStartOptions(c.args);
        EXPECT_EQ(o.action, c.action);
        if (c.action == A::Error) {
            EXPECT_TRUE(o.error.contains(QStringLiteral("нужно"))) << o.error.toStdString();
            continue;
        }
        EXPECT_EQ(o.fit, c.fit);
        EXPECT_DOUBLE_EQ(o.scale, c.scale);
    }
}

struct LessonOptionsCase {
    const char* what;
    QStringList args;
    StartOptions::Action action;
    bool lesson;
    const char* code;  // canonical
};

// --lesson [CODE] starts a lesson (asking for a code not given), --key CODE prints the key; the
// code is taken in its canonical form, and a code that cannot be one is refused at once.
TEST(StartOptions, LessonAndKey) {
    using A = StartOptions::Action;
    const LessonOptionsCase cases[] = {
        {"no lesson on a plain start", {}, A::Run, false, ""},
        {"a lesson with its code", {"--lesson", "abc-12"}, A::Run, true, "ABC12"},
        {"a lesson with =", {"--lesson=9b1"}, A::Run, true, "9B1"},
        {"a lesson whose code the form asks", {"--lesson"}, A::Run, true, ""},
        {"an empty code after =", {"--lesson="}, A::Run, true, ""},
        {"an option after --lesson is no code", {"--lesson", "--scale", "fit"}, A::Run, true, ""},
        {"a lesson scaled to fit", {"--scale", "fit", "--lesson", "орт"}, A::Run, true, "OPT"},
        {"a code of one letter too few", {"--lesson", "ab"}, A::Error, false, ""},
        {"a code with a sign that is no letter", {"--lesson", "ab!c"}, A::Error, false, ""},
        {"the key of a code", {"--key", "abc12"}, A::Key, false, "ABC12"},
        {"the key with =", {"--key=abc12"}, A::Key, false, "ABC12"},
        {"the key without a code", {"--key"}, A::Error, false, ""},
        {"the key of an empty code", {"--key="}, A::Error, false, ""},
        {"the key of a bad code", {"--key", "a"}, A::Error, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StartOptions o = ParseStartOptions(c.args);
        EXPECT_EQ(o.action, c.action);
        if (c.action == A::Error) {
            EXPECT_TRUE(o.error.contains(QStringLiteral("код урока"))) << o.error.toStdString();
            continue;
        }
        EXPECT_EQ(o.lesson, c.lesson);
        EXPECT_EQ(o.code, QString::fromUtf8(c.code));
    }
}

struct FitCase {
    const char* what;
    QSize client;
    QSize available;  // device pixels
    double desktopRatio;
    double expected;
};

TEST(StartOptions, FitScale) {
    const FitCase cases[] = {
        {"1024x768 projector: the plain size already fills it", {992, 665}, {1024, 768}, 1, 1.0},
        {"1280x800 projector", {992, 665}, {1280, 800}, 1, 1.125},
        {"1920x1080, no panel", {992, 665}, {1920, 1080}, 1, 1.5625},
        {"1920x1080, the lens bench is 4 px taller", {992, 669}, {1920, 1080}, 1, 1.5},
        {"1920x1080 with a 32 px top panel", {992, 665}, {1920, 1048}, 1, 1.5},
        {"a narrow portrait screen: width decides", {992, 665}, {1080, 1920}, 1, 1.0625},
        {"smaller than the window: never below the plain size", {992, 665}, {800, 600}, 1, 1.0},
        {"a 4K panel the desktop already doubles", {992, 665}, {3840, 2160}, 2, 1.5625},
        {"a desktop at 1.25 on 1920x1080: device factor 1.5", {992, 665}, {1920, 1080}, 1.25, 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double s = FitScale(c.client, c.available, c.desktopRatio);
        EXPECT_DOUBLE_EQ(s, c.expected);
        // The window's device factor is a whole number of sixteenths (or the plain size).
        const double device = s * c.desktopRatio;
        EXPECT_TRUE(s == 1.0 || device * 16 == std::floor(device * 16));
        // Window and frame fit, unless even the plain size cannot.
        if (s > 1.0) {
            EXPECT_LE(c.client.width() * device + 8 * c.desktopRatio, c.available.width());
            EXPECT_LE(c.client.height() * device + 40 * c.desktopRatio, c.available.height());
        }
    }
}

struct PageFitCase {
    const char* what;
    QSize frame;
    QSizeF viewport;  // CSS pixels
    double devicePixelRatio;
    double expected;
};

TEST(StartOptions, PageFitScale) {
    const PageFitCase cases[] = {
        {"a desktop browser: the window fits as it is", {1000, 695}, {1920, 955}, 1, 1.0},
        {"exactly the window's size", {1000, 695}, {1000, 695}, 2, 1.0},
        {"a plain screen is never scaled down: its page scrolls", {1000, 695}, {1024, 520}, 1, 1.0},
        {"a tablet one pixel too narrow: the next sixteenth down",
         {1000, 695},
         {999, 900},
         2,
         0.9375},
        {"a tablet's 1024x520 page: height decides", {1000, 695}, {1024, 520}, 2, 0.6875},
        {"a 2x phone: down to half, the rest scrolls", {1000, 695}, {360, 740}, 2, 0.5},
        {"a 3x phone: width decides", {1000, 695}, {360, 740}, 3, 0.375},
        {"a 1.5x screen: two thirds, rounded up to sixteenths",
         {1000, 695},
         {500, 400},
         1.5,
         0.6875},
        {"a 4x phone's sliver of a page: a quarter", {1000, 695}, {20, 20}, 4, 0.25},
        {"no page yet (hidden, not laid out): left alone", {1000, 695}, {0, 0}, 2, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double s = PageFitScale(c.frame, c.viewport, c.devicePixelRatio);
        EXPECT_DOUBLE_EQ(s, c.expected);
        // Every window pixel keeps at least one device pixel, in whole sixteenths.
        EXPECT_GE(s * c.devicePixelRatio, 1.0);
        EXPECT_EQ(s * 16, std::floor(s * 16));
    }
}

TEST(StartOptions, VersionAndHelpTexts) {
    EXPECT_EQ(VersionText("focuslab"), "focuslab 1.0.0");
    const QString help = HelpText("spectrolab", "Измерение длины световой волны");
    EXPECT_TRUE(help.startsWith("Использование: spectrolab"));
    for (const char* option : {"--scale fit", "--scale 1.5", "--version", "--help"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
    EXPECT_TRUE(help.contains("«Измерение длины световой волны»"));
}

// The message box of a shortcut offers examples to copy into the shortcut: each must start the
// stand as it says.
TEST(StartOptions, ShortcutHelpExamplesAreAccepted) {
    int examples = 0;
    for (const QString& line : ShortcutHelpText().split('\n')) {
        if (!line.startsWith("--")) continue;
        const QStringList words = line.split(' ');
        ASSERT_GE(words.size(), 2) << line.toStdString();
        const StartOptions o = ParseStartOptions({words[0], words[1]});
        EXPECT_EQ(o.action, StartOptions::Action::Run) << line.toStdString();
        if (words[1] == "fit") {
            EXPECT_TRUE(o.fit);
        } else {
            EXPECT_FALSE(o.fit);
            EXPECT_NE(o.scale, 1.0) << line.toStdString();
        }
        ++examples;
    }
    EXPECT_EQ(examples, 2);
}

TEST(StartOptions, NoDisplayIsOneRussianLine) {
    struct Case {
        const char* what;
        const char* x11;
        const char* wayland;
        const char* mentions;
    };
    const Case cases[] = {
        {"neither variable", "", "", "не заданы DISPLAY и WAYLAND_DISPLAY"},
        {"an X display that does not answer", ":99", "", "«:99»"},
        {"a Wayland display that does not answer", "", "wayland-1", "«wayland-1»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString line = NoDisplayMessage("focuslab", c.x11, c.wayland);
        EXPECT_TRUE(line.startsWith("focuslab: "));
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.mentions))) << line.toStdString();
        EXPECT_FALSE(line.contains('\n'));
    }
}

}  // namespace
