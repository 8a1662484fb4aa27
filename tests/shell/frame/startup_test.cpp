// The start-up's own rules: the command line, the fitted scale, the texts of --version and
// --help and the line shown without a display.
#include <gtest/gtest.h>

#include <QSize>

#include "shell/frame/startup.h"
#include "test_support.h"

namespace {

// Checks the start-up rules as plain functions: arguments, sizes and names go in, and options, a
// factor, an index or a text comes out, with no window opened. Most tests walk a table whose
// struct holds the inputs beside the expected result, and SCOPED_TRACE puts the row's description
// into a failure. Where a row expects an error, the message is checked for a telling phrase
// instead of the whole wording. The scale tests also check rules that hold for the whole table, so
// a new row is tested against them too.
struct OptionsCase {
    const char* what;
    // The arguments without the program name: an empty list is the plain start.
    QStringList args;
    StartOptions::Action action;
    // When true, scale stays at 1.0, as the factor is not known from the command line alone.
    bool fit;
    double scale;
};

TEST(StartOptions, CommandLine) {
    using A = StartOptions::Action;
    // Both 0.5 and 4 are accepted, so the limits belong to the range. The "nan" row matters
    // because Qt can read that word as a number, and NaN compares false with both limits: a check
    // written as "below 0.5 or above 4" would let it through.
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
        // For a refused command line only the action and the message are compared; the fit and
        // scale in such rows are placeholders.
        if (c.action == A::Error) {
            EXPECT_TRUE(o.error.contains(QStringLiteral("нужно"))) << o.error.toStdString();
            continue;
        }
        // In the row "--scale fit --scale 2" the later factor must also clear fit, not just set
        // scale to 2.
        EXPECT_EQ(o.fit, c.fit);
        EXPECT_DOUBLE_EQ(o.scale, c.scale);
    }
}

struct LessonOptionsCase {
    const char* what;
    QStringList args;
    StartOptions::Action action;
    // True with an empty code means that the lesson is wanted and its code is still to be asked
    // for.
    bool lesson;
    const char* code;  // canonical
};

// --lesson [CODE] starts a lesson (asking for a code not given), --key CODE prints the key; the
// code is taken in its canonical form, and a code that cannot be one is refused at once.
TEST(StartOptions, LessonAndKey) {
    using A = StartOptions::Action;
    // The canonical form drops the hyphen and uses capitals, so "abc-12" gives "ABC12"; the
    // Cyrillic "орт" becomes the Latin letters that look the same. Three signs are enough ("9b1"),
    // two are not. A missing or empty code is fine for --lesson, which can ask for it, but an
    // error for --key.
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
        // A key request must leave lesson false, so the two modes stay apart although they share
        // the code field.
        EXPECT_EQ(o.lesson, c.lesson);
        EXPECT_EQ(o.code, QString::fromUtf8(c.code));
    }
}

struct KeyPdfCase {
    const char* what;
    QStringList args;
    StartOptions::Action action;
    // Compared in every row, errors included, so a refused command line must leave it empty.
    const char* pdf;
    const char* errorMentions;  // for Action::Error
};

// --pdf FILE writes the key --key CODE asks for as a document: it needs both the key and a file,
// and says which is missing.
TEST(StartOptions, KeyAsPdf) {
    using A = StartOptions::Action;
    // The order of --key and --pdf does not matter, so whether a key is present can be judged only
    // after the whole line is read. A word such as --scale after --pdf is taken as an option, not
    // as a file name. With a bad code and a valid file, the message is about the code.
    const KeyPdfCase cases[] = {
        {"the key as a document", {"--key", "abc12", "--pdf", "ключ.pdf"}, A::Key, "ключ.pdf", ""},
        {"the file before the key, with =", {"--pdf=k.pdf", "--key=abc12"}, A::Key, "k.pdf", ""},
        {"the key printed as text", {"--key", "abc12"}, A::Key, "", ""},
        {"no file after --pdf", {"--key", "abc12", "--pdf"}, A::Error, "", "имя файла"},
        {"an option is no file", {"--key", "abc", "--pdf", "--scale", "2"}, A::Error, "", "файла"},
        {"an empty file after =", {"--key", "abc12", "--pdf="}, A::Error, "", "имя файла"},
        {"a document without a key", {"--pdf", "k.pdf"}, A::Error, "", "--key"},
        {"a lesson is no key", {"--lesson", "abc12", "--pdf", "k.pdf"}, A::Error, "", "--key"},
        {"a bad code is named first", {"--key", "a", "--pdf", "k.pdf"}, A::Error, "", "код урока"},
        {"help wins", {"--help", "--pdf"}, A::Help, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StartOptions o = ParseStartOptions(c.args);
        EXPECT_EQ(o.action, c.action);
        EXPECT_EQ(o.pdf, QString::fromUtf8(c.pdf));
        if (c.action == A::Error) {
            EXPECT_TRUE(o.error.contains(QString::fromUtf8(c.errorMentions)))
                << o.error.toStdString();
        }
        // The rows that succeed all use abc12, so one canonical code serves for them, whether
        // --pdf comes before or after --key.
        if (c.action == A::Key) {
            EXPECT_EQ(o.code, QStringLiteral("ABC12"));
        }
    }
}

struct FitCase {
    const char* what;
    // The window's inside at the plain size, before either the scale or the desktop's ratio is
    // applied.
    QSize client;
    QSize available;  // device pixels
    // Device pixels for each of the desktop's logical pixels.
    double desktopRatio;
    // The factor on top of desktopRatio: the window's device factor is the product of the two.
    double expected;
};

TEST(StartOptions, FitScale) {
    // The tighter side decides, after room for the frame is taken off, and the device factor is
    // rounded down to a sixteenth. For 1280x800 the height gives (800 - 40) / 665 = 1.143, or 18.3
    // sixteenths, so 18/16 = 1.125. Four more pixels of client height at 1920x1080 turn 25.02
    // sixteenths into 24.87, and the result falls from 1.5625 to 1.5.
    const FitCase cases[] = {
        {"1024x768 projector: the plain size already fills it", {992, 665}, {1024, 768}, 1, 1.0},
        {"1280x800 projector", {992, 665}, {1280, 800}, 1, 1.125},
        {"1920x1080, no panel", {992, 665}, {1920, 1080}, 1, 1.5625},
        {"1920x1080, the lens stand is 4 px taller", {992, 669}, {1920, 1080}, 1, 1.5},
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
        // 1.0 is exempt because the desktop's own ratio then stands as it is, whether or not it is
        // a whole number of sixteenths.
        EXPECT_TRUE(s == 1.0 || device * 16 == std::floor(device * 16));
        // Window and frame fit, unless even the plain size cannot.
        if (s > 1.0) {
            // The allowance of 8 by 40 for the frame grows with the desktop's ratio but not with
            // s. At ratio 1.25 and s = 1.2 the height is 665 * 1.5 + 40 * 1.25 = 1047.5, within
            // 1080; the next sixteenth would need about 1089.
            EXPECT_LE(c.client.width() * device + 8 * c.desktopRatio, c.available.width());
            EXPECT_LE(c.client.height() * device + 40 * c.desktopRatio, c.available.height());
        }
    }
}

struct PageFitCase {
    const char* what;
    QSize window;
    // Fractions are allowed here, unlike in the window's size.
    QSizeF room;  // CSS pixels
    double expected;
};

TEST(StartOptions, PageFitScale) {
    // From 1 upwards only whole multiples are used, up to 4: 1999 / 1000 stays at 1.0, and
    // 2560x1390 gives 2.0 because the height allows exactly 2. Below 1 the factor goes down by
    // sixteenths to no less than 0.5: 600 / 695 = 0.863, or 13.8 sixteenths, so 13/16 = 0.8125. An
    // empty window or room gives 1.0, which also avoids dividing by zero.
    const PageFitCase cases[] = {
        {"a desktop browser: the window fits as it is", {1000, 695}, {1920, 955}, 1.0},
        {"exactly the window's size", {1000, 695}, {1000, 695}, 1.0},
        {"just short of twice the size: its own size", {1000, 695}, {1999, 1390}, 1.0},
        {"twice the size: a whole multiple", {1000, 695}, {2560, 1390}, 2.0},
        {"a huge page: no more than the largest factor", {1000, 695}, {8000, 6000}, 4.0},
        {"a netbook's 1024x600 page: height decides", {1000, 695}, {1024, 600}, 0.8125},
        {"one pixel too narrow: the next sixteenth down", {1000, 695}, {999, 900}, 0.9375},
        {"a tablet's 1024x520 page", {1000, 695}, {1024, 520}, 0.6875},
        {"a phone: no smaller than half, the rest scrolls", {1000, 695}, {360, 740}, 0.5},
        {"no page yet (hidden, not laid out): left alone", {1000, 695}, {0, 0}, 1.0},
        {"no window yet: left alone", {0, 0}, {1024, 600}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double s = PageFitScale(c.window, c.room);
        EXPECT_DOUBLE_EQ(s, c.expected);
        // Whole sixteenths, and the window inside the page wherever it can be.
        EXPECT_EQ(s * 16, std::floor(s * 16));
        // At the lower limit the window may be larger than the page: 1000 * 0.5 = 500 against a
        // phone's 360. An empty room has nothing to fit into.
        if (s > 0.5 && !c.room.isEmpty()) {
            EXPECT_LE(c.window.width() * s, c.room.width());
            EXPECT_LE(c.window.height() * s, c.room.height());
        }
    }
}

struct ChooseStandCase {
    const char* what;
    QStringList names;
    // The name the page asks for; when it is empty, the file name decides.
    const char* wanted;
    const char* fileName;
    // An index into names, or -1 when no stand can be chosen.
    int expected;
};

// One program may hold several stands (the browser's): the page says which one runs.
TEST(StartOptions, ChooseStand) {
    const QStringList both{"spectrolab", "focuslab"};
    // A name that is given but unknown does not fall back to the file: "prism" in spectrolab.html
    // gives -1, not 0. With a single stand neither name is consulted, so a wrong one still gives
    // 0.
    const ChooseStandCase cases[] = {
        {"the page names the second stand", both, "focuslab", "labbenches.html", 1},
        {"the page's name wins over the file's", both, "spectrolab", "focuslab.html", 0},
        {"nothing named: the page's file", both, "", "focuslab.html", 1},
        {"a renamed page with nothing named", both, "", "optics.html", -1},
        {"an unknown stand named", both, "prism", "spectrolab.html", -1},
        {"names are matched exactly", both, "Focuslab", "", -1},
        {"a single stand runs whatever is named", {"focuslab"}, "spectrolab", "x.html", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseStand(c.names, QString::fromUtf8(c.wanted), QString::fromUtf8(c.fileName)),
                  c.expected);
    }
}

TEST(StartOptions, VersionAndHelpTexts) {
    // The version number is written out here, so raising it in the program means changing this
    // line too.
    EXPECT_EQ(VersionText("focuslab"), "focuslab 1.0.0");
    const QString help = HelpText("spectrolab", "Измерение длины световой волны");
    EXPECT_TRUE(help.startsWith("Использование: spectrolab"));
    for (const char* option : {"--scale fit", "--scale 1.5", "--lesson КОД", "--key КОД",
                               "--pdf ФАЙЛ", "--version", "--help"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
    EXPECT_TRUE(help.contains("«Измерение длины световой волны»"));
}

// The message box of a shortcut offers examples to copy into the shortcut: each must start the
// stand as it says.
TEST(StartOptions, ShortcutHelpExamplesAreAccepted) {
    // Counted so that the test cannot pass by finding no examples at all.
    int examples = 0;
    for (const QString& line : ShortcutHelpText().split('\n')) {
        // A line that begins with two hyphens is taken as an example; the rest of the text is
        // explanation.
        if (!line.startsWith("--")) continue;
        const QStringList words = line.split(' ');
        ASSERT_GE(words.size(), 2) << line.toStdString();
        // Only the option and its value are parsed; further words on the line are left out.
        const StartOptions o = ParseStartOptions({words[0], words[1]});
        EXPECT_EQ(o.action, StartOptions::Action::Run) << line.toStdString();
        if (words[1] == "fit") {
            EXPECT_TRUE(o.fit);
        } else {
            EXPECT_FALSE(o.fit);
            // 1.0 is the scale of a plain start, so an example giving it would show nothing.
            EXPECT_NE(o.scale, 1.0) << line.toStdString();
        }
        ++examples;
    }
    EXPECT_EQ(examples, 2);
}

TEST(StartOptions, NoDisplayIsOneRussianLine) {
    struct Case {
        const char* what;
        // The display names are passed in as values, so the test need not change the environment
        // of its own process.
        const char* x11;
        const char* wayland;
        const char* mentions;
    };
    // With a display named, the message must quote that name, so the reader sees which one failed.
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
        // The whole message has to stay on one line, with the program's name in front.
        EXPECT_FALSE(line.contains('\n'));
    }
}

}  // namespace
