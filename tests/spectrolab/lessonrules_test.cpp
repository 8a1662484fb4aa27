// The grating stand as a lesson: the hidden wavelength each code and variant give, the check of
// each trial and the verdict on λ ± Δλ, and the teacher's key.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstdlib>
#include <set>

#include "spectrolab/lessonrules.h"

namespace spectrolab {
namespace {

using State = lesson::TrialCheck::State;

// The same table runs on every platform's build, so that a pupil's wavelength does not depend
// on where the stand runs. Values from an independent python3 FNV-1a and the index rule.
TEST(SpectrolabLesson, HiddenWavelengthOfCodeAndVariant) {
    // Expected values are literals rather than a second call to the rule, so any change to the
    // code hash or to the index rule shows up here. Such a change would give pupils a different
    // wavelength for the same code and variant.
    struct Case {
        const char* code;
        int variant;
        int wave;
    } cases[] = {
        {"ABC", 1, 408},    {"ABC", 2, 523},     {"ABC", 7, 496},     {"ABC", 40, 679},
        {"9B2024", 1, 420}, {"9B2024", 40, 691}, {"ФИЗИКА7", 7, 547}, {"OPTIKA16", 40, 419},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.variant);
        // The codes are decoded as UTF-8 because ФИЗИКА7 holds Cyrillic letters; read as Latin-1
        // it would become a different string.
        EXPECT_EQ(LessonWavelength(QString::fromUtf8(c.code), c.variant), c.wave);
    }
}

// Walks the variants of four codes, collecting wavelengths in a set while comparing each variant
// with the one before it. Only consecutive numbers are held to the distance rule; variants further
// apart need only differ.
TEST(SpectrolabLesson, FortyVariantsDistinctInRangeAndFarApart) {
    for (const char* code : {"ABC", "9B2024", "ФИЗИКА7", "OPTIKA16"}) {
        SCOPED_TRACE(code);
        std::set<int> waves;
        for (int v = lesson::kFirstVariant; v <= lesson::kLastVariant; ++v) {
            const int wave = LessonWavelength(QString::fromUtf8(code), v);
            EXPECT_GE(wave, kLessonShortestWave);
            EXPECT_LE(wave, kLessonLongestWave);
            waves.insert(wave);
            // The first variant has no predecessor to compare with.
            if (v > lesson::kFirstVariant) {
                // The bound is tight: for ABC, variants 1 and 2 give 408 and 523 nm, exactly 115
                // apart.
                EXPECT_GE(std::abs(wave - LessonWavelength(QString::fromUtf8(code), v - 1)), 115)
                    << v;
            }
        }
        // A repeated wavelength would not enlarge the set, so a size of 40 proves that no two
        // variants share one.
        EXPECT_EQ(waves.size(), 40u);
    }
}

// Rows built from the physics: λ = 538 nm, y = λ |k| / (200 d) read off to 0,01 cm, and λ
// worked out again from the read-out as a pupil would. 525,2 is 1 % above 520 as typed, which
// extended arithmetic puts a hair beyond it.
TEST(SpectrolabLesson, EachTrialChecked) {
    const char* wrong = "λ не следует из d, k и y";
    // clang-format off
    struct Case {
        const char* what;
        // Cells in the order d, k, y in cm, λ in nm, as typed. The check amounts to λ = 200 d |y|
        // / |k|: for 2, 2 and 2,69 it gives 538, so 543 (0,9 % off) passes and 549 (2 % off) does
        // not. The signs of k and y do not matter, but a negative λ is wrong.
        QStringList row;
        // Blank means nothing but spaces in the row, or no cells at all; once something is typed,
        // a missing, empty or space-only cell makes the row Incomplete instead.
        State state;
        // Empty for Right and Blank, the two states that give the pupil nothing to correct.
        const char* message;
    } cases[] = {
        {"right", {"2", "2", "2,69", "538"}, State::Right, ""},
        {"d from the stand with a point", {"1.5", "1", "1.79", "537"}, State::Right, ""},
        {"0,9 % high", {"2", "2", "2,69", "543"}, State::Right, ""},
        {"0,9 % low", {"2", "2", "2,69", "533"}, State::Right, ""},
        {"exactly 1 % high", {"2,6", "1", "1,00", "525,2"}, State::Right, ""},
        {"exactly 1 % low", {"1", "1", "2,5", "495"}, State::Right, ""},
        {"past 1 % high", {"2,6", "1", "1,00", "525,3"}, State::WrongCalc, wrong},
        {"past 1 % low", {"1", "1", "2,5", "494,9"}, State::WrongCalc, wrong},
        {"2 % off", {"2", "2", "2,69", "549"}, State::WrongCalc, wrong},
        {"λ with k's sign", {"1", "-1", "2,69", "-538"}, State::WrongCalc, wrong},
        {"order below the axis, y typed positive", {"1", "-1", "2,69", "538"}, State::Right, ""},
        {"order below the axis, y negative", {"1", "-1", "-2,69", "538"}, State::Right, ""},
        {"y negative, k positive", {"1", "1", "-2,69", "538"}, State::Right, ""},
        {"k = 0", {"1", "0", "2,69", "538"}, State::Impossible, "при k = 0 длину волны не найти"},
        {"k not whole", {"1", "1,5", "2,69", "538"}, State::Impossible, "порядок k — целое число"},
        {"d = 0", {"0", "1", "2,69", "538"}, State::Impossible, "d должно быть больше нуля"},
        {"d negative", {"-1", "1", "2,69", "538"}, State::Impossible, "d должно быть больше нуля"},
        {"y = 0", {"1", "1", "0,00", "538"}, State::Impossible, "y не может быть нулём"},
        {"a cell empty", {"2", "", "2,69", "538"}, State::Incomplete, "заполните все клетки"},
        {"a cell only spaces", {"2", "2", " ", "538"}, State::Incomplete, "заполните все клетки"},
        {"a short row", {"2", "2"}, State::Incomplete, "заполните все клетки"},
        {"a unit typed", {"2", "2", " 2,69 см", "538"}, State::Unreadable, "«2,69 см» — не число"},
        {"blank", {"", " ", "", ""}, State::Blank, ""},
        {"no cells", {}, State::Blank, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const lesson::TrialCheck check = CheckTrial(c.row);
        EXPECT_EQ(check.state, c.state);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
    }
}

// Own errors Δλᵢ = 200 d Δy / |k| = d / |k| nm: 1,5, 1 and 1, so Δλ may be up to 2,33 nm.
const QStringList kTrial1 = {"1,5", "1", "1,79", "537"};
const QStringList kTrial2 = {"2", "2", "2,69", "538"};
// The negative order takes |k| in both formulas: λ = 200 · 1 · 2,69 / 1 = 538 nm, and the own
// error stays 1 nm.
const QStringList kTrial3 = {"1", "-1", "2,69", "538"};
// The limit is twice the mean own error: 2 · (1,5 + 1 + 1) / 3 = 2,33 nm.
const QList<QStringList> kTrials = {kTrial1, kTrial2, kTrial3};
// Own errors 0,8 nm each: Δλ may be up to exactly 1,6 nm, which extended arithmetic computes a
// hair below 1,6.
const QList<QStringList> kEvenTrials = {
    {"1,6", "2", "3,36", "537,6"}, {"1,6", "-2", "3,36", "537,6"}, {"1,6", "2", "3,36", "538"}};
// Neither a trial nor an error, but it keeps its place in the table, so the rows after it keep
// their numbers.
const QStringList kBlank = {"", "", "", ""};

// The cases fix which reason wins when several apply: too few trials first, then a faulty row,
// then an unreadable answer, then too wide an interval, and last an interval that misses the
// value.
TEST(SpectrolabLesson, AnswerJudged) {
    const char* outside = "Истинное значение вне вашего интервала.";
    const char* notNumbers = "Ответ — числа: λ и Δλ.";
    const char* tooFew = "Нужно не меньше трёх опытов.";
    // The message shows the limit of 2,33 to one decimal. The cases stay on both sides of it: 2,3
    // is accepted and 2,4 is refused.
    const char* wide = "Интервал шире, чем позволяют приборы: Δλ не больше 2,3 нм.";
    const char* wideEven = "Интервал шире, чем позволяют приборы: Δλ не больше 1,6 нм.";
    // The number is the row's position in the table, blank rows included: with a blank second row,
    // the faulty one is still trial 3.
    const char* wrongRow3 = "Ошибка в опыте 3: λ не следует из d, k и y";
    // Counts towards the three trials although it is wrong, so with two right rows the pupil is
    // told of the error and not that trials are missing.
    const QStringList wrongRow = {"2", "2", "2,69", "549"};
    // Does not count towards the three trials: beside two right rows the verdict is too few. As a
    // fourth row it is reported as an error.
    const QStringList incompleteRow = {"2", "", "", ""};
    // clang-format off
    struct Case {
        const char* what;
        QList<QStringList> rows;
        // λ first, then Δλ. The list may be shorter than two or empty, which is judged as an
        // answer that is not numbers.
        QStringList answers;
        const char* reason;  // "" when right
    } cases[] = {
        {"inside", kTrials, {"538", "2"}, ""},
        {"inside, off centre", kTrials, {"537", "1,5"}, ""},
        {"outside", kTrials, {"535", "2"}, outside},
        {"upper end on the value", kTrials, {"536", "2"}, ""},
        {"lower end on the value", kTrials, {"540", "2"}, ""},
        {"typed decimals end on the value, upper", kTrials, {"537,8", "0,2"}, ""},
        {"typed decimals end on the value, lower", kTrials, {"538,2", "0,2"}, ""},
        {"a tenth short", kTrials, {"537,7", "0,2"}, outside},
        {"no error at all, on the value", kTrials, {"538", "0"}, ""},
        {"too wide", kTrials, {"538", "2,4"}, wide},
        {"the limit as shown", kTrials, {"538", "2,3"}, ""},
        {"exactly twice the mean error", kEvenTrials, {"538", "1,6"}, ""},
        {"past twice the mean error", kEvenTrials, {"538", "1,61"}, wideEven},
        {"too wide before outside", kTrials, {"600", "3"}, wide},
        {"two trials", {kTrial1, kBlank, kTrial2}, {"538", "2"}, tooFew},
        {"two trials and one incomplete", {kTrial1, kTrial2, incompleteRow}, {"538", "2"}, tooFew},
        {"too few before a bad answer", {kTrial1, kTrial2}, {"", ""}, tooFew},
        {"blank rows neither trials nor errors",
         {kBlank, kTrial1, kBlank, kTrial2, {}, kTrial3, kBlank}, {"538", "2,3"}, ""},
        {"a wrong row, counted as the pupil sees it",
         {kTrial1, kBlank, wrongRow, kTrial3}, {"538", "2"}, wrongRow3},
        {"an incomplete fourth row", {kTrial1, kTrial2, kTrial3, incompleteRow}, {"538", "2"},
         "Ошибка в опыте 4: заполните все клетки"},
        {"an impossible row", {kTrial1, kTrial2, {"1", "0", "2,69", "538"}}, {"538", "2"},
         "Ошибка в опыте 3: при k = 0 длину волны не найти"},
        {"a wrong row before a bad answer", {kTrial1, kTrial2, wrongRow}, {"", ""}, wrongRow3},
        {"answer in words", kTrials, {"538", "два"}, notNumbers},
        {"answer with a unit", kTrials, {"538 нм", "2"}, notNumbers},
        {"no error typed", kTrials, {"538"}, notNumbers},
        {"no answer", kTrials, {}, notNumbers},
        {"negative error", kTrials, {"538", "-1"}, "Погрешность не может быть отрицательной."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The true value is 538, and the interval includes its ends: 536 ± 2 reaches it and is
        // right. The ends must also hold for decimals such as 537,8 + 0,2, which binary fractions
        // cannot represent exactly, while 537,7 + 0,2 = 537,9 falls short.
        const lesson::Verdict verdict = Judge(c.rows, c.answers, 538);
        EXPECT_EQ(verdict.reason, QString::fromUtf8(c.reason));
        // Ties the flag to the text: the verdict is right exactly when there is no reason.
        EXPECT_EQ(verdict.right, *c.reason == '\0');
    }
}

TEST(SpectrolabLesson, KeyListsEveryVariantsWavelength) {
    const QString code = QStringLiteral("ABC");
    const QStringList lines = LessonKeyText(code).split('\n');
    // An assertion that stops the test, since the three lines below index the list directly.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Измерение длины световой волны"));
    EXPECT_EQ(lines[1], QStringLiteral("Ключ урока ABC"));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("удвоенной"))) << lines[2].toStdString();

    // Anchored at both ends so that nothing may follow the unit; the run of spaces admits the
    // padding before one-digit numbers.
    const QRegularExpression pattern(QStringLiteral("^Вариант +(\\d+): λ = (\\d+) нм$"));
    // Both the variant due next and the count of lines seen, so a skipped, repeated or misplaced
    // variant fails at its own line.
    int expected = lesson::kFirstVariant;
    // -1 means no variant line has been met; the first one sets the width for the rest.
    qsizetype width = -1;
    for (const QString& line : lines) {
        // The heading and other lines that are not variant lines take no part in the count or the
        // width.
        if (!line.startsWith(QStringLiteral("Вариант"))) continue;
        SCOPED_TRACE(line.toStdString());
        const auto match = pattern.match(line);
        ASSERT_TRUE(match.hasMatch());
        EXPECT_EQ(match.captured(1).toInt(), expected);
        EXPECT_EQ(match.captured(2).toInt(), LessonWavelength(code, expected));
        if (width < 0) width = line.size();
        EXPECT_EQ(line.size(), width) << "columns aligned";
        ++expected;
    }
    // Without this a key that ends early, or has no variant lines, would pass the loop unnoticed.
    EXPECT_EQ(expected, lesson::kLastVariant + 1);
    // Two spaces before 7 line it up with the two-digit numbers; 496 is the value the first test's
    // table gives for ABC, variant 7.
    EXPECT_TRUE(lines.contains(QStringLiteral("Вариант  7: λ = 496 нм")));
}

}  // namespace
}  // namespace spectrolab
