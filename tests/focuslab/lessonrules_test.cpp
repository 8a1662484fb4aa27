// The lens stand as a lesson: the hidden focal length each code and variant give, the check of
// each trial and the verdict on F ± ΔF and D ± ΔD, and the teacher's key.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstdlib>
#include <set>

#include "focuslab/lessonrules.h"

namespace focuslab {
namespace {

using State = lesson::TrialCheck::State;

// The same table runs on every platform's build, so that a pupil's lens does not depend on
// where the stand runs. Values from an independent python3 FNV-1a and the index rule.
TEST(FocuslabLesson, HiddenFocusOfCodeAndVariant) {
    // Expected values are whole millimetres, so 23 stands for a lens of 2,3 cm. A change to the
    // hash or to the index rule shows up here as another lens for the same code and variant.
    struct Case {
        const char* code;
        int variant;
        std::int32_t mm;
    } cases[] = {
        {"ABC", 1, 50},    {"ABC", 2, 25},     {"ABC", 7, 23},     {"ABC", 40, 18},
        {"9B2024", 1, 40}, {"9B2024", 40, 49}, {"ФИЗИКА7", 1, 16}, {"OPTIKA16", 7, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.variant);
        // The codes are kept as UTF-8 bytes and decoded here, because one of them is Cyrillic.
        EXPECT_EQ(LessonFocusMm(QString::fromUtf8(c.code), c.variant), c.mm);
    }
}

// Besides range and distinctness, this holds neighbouring variants at least 16 mm apart: under
// ABC, variants 1 and 2 have 50 and 25 mm, a gap of 25.
TEST(FocuslabLesson, FortyVariantsDistinctInRangeAndFarApart) {
    for (const char* code : {"ABC", "9B2024", "ФИЗИКА7", "OPTIKA16"}) {
        SCOPED_TRACE(code);
        std::set<std::int32_t> lenses;
        for (int v = lesson::kFirstVariant; v <= lesson::kLastVariant; ++v) {
            const std::int32_t mm = LessonFocusMm(QString::fromUtf8(code), v);
            EXPECT_GE(mm, kLessonShortestFocusMm);
            EXPECT_LE(mm, kLessonLongestFocusMm);
            lenses.insert(mm);
            // The first variant has no predecessor, so the gap is measured from the second one on.
            if (v > lesson::kFirstVariant) {
                EXPECT_GE(std::abs(mm - LessonFocusMm(QString::fromUtf8(code), v - 1)), 16) << v;
            }
        }
        // A set drops repeats, so a size of 40 proves both that the loop ran over forty variants
        // and that no two of them share a lens.
        EXPECT_EQ(lenses.size(), 40u);
    }
}

// Rows built from the physics for F = 2,5 cm: d off the read-out, f = d F / (d - F) read off
// the ruler to 1 mm, then F and D worked out again from them as a pupil would. 2,525 is 1 %
// above 2,5 as typed, which extended arithmetic puts a hair beyond it.
TEST(FocuslabLesson, EachTrialChecked) {
    // F is compared with d f / (d + f), but D with 100 / F taken from the pupil's own F. With F
    // typed as 2,52 the expected D is 39,68, so 39,7 passes, while 40,4 is about 1,8 % off and
    // fails although it lies close to the lens's true 40.
    const char* wrongF = "F не следует из d и f";
    const char* wrongD = "D не следует из F";
    // clang-format off
    struct Case {
        const char* what;
        // The cells in table order: d, f and F in centimetres, then D in dioptres, as typed text.
        // A comma and a point are both accepted as the decimal mark.
        QStringList row;
        State state;
        const char* message;
    } cases[] = {
        {"right, d = 2F", {"5,00", "5,0", "2,50", "40,0"}, State::Right, ""},
        {"right, f rounded on the ruler", {"4,00", "6,7", "2,50", "40,0"}, State::Right, ""},
        {"right, candle far", {"7.50", "3.7", "2.48", "40.3"}, State::Right, ""},
        {"F exactly 1 % high", {"5,00", "5,0", "2,525", "39,6"}, State::Right, ""},
        {"F exactly 1 % low", {"5,00", "5,0", "2,475", "40,4"}, State::Right, ""},
        {"F past 1 %", {"5,00", "5,0", "2,526", "39,6"}, State::WrongCalc, wrongF},
        {"F 2 % off", {"5,00", "5,0", "2,55", "39,2"}, State::WrongCalc, wrongF},
        {"F as d + f", {"5,00", "5,0", "10", "10"}, State::WrongCalc, wrongF},
        {"D as 1/F in 1/cm", {"5,00", "5,0", "2,50", "0,4"}, State::WrongCalc, wrongD},
        {"D from the pupil's own F", {"5,00", "5,0", "2,52", "39,7"}, State::Right, ""},
        {"D near the true one, not from the pupil's F", {"5,00", "5,0", "2,52", "40,4"},
         State::WrongCalc, wrongD},
        {"d = 0", {"0", "5,0", "2,50", "40"}, State::Impossible, "d должно быть больше нуля"},
        {"d negative", {"-5", "5,0", "2,50", "40"}, State::Impossible, "d должно быть больше нуля"},
        {"f = 0", {"5", "0", "2,50", "40"}, State::Impossible, "f должно быть больше нуля"},
        {"a cell empty", {"5,00", "5,0", "", "40"}, State::Incomplete, "заполните все клетки"},
        {"a unit typed", {"5,00", "5 см", "2,50", "40"}, State::Unreadable, "«5 см» — не число"},
        {"blank", {"", "", "", ""}, State::Blank, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The check receives the row and no focal length, so it can judge only whether the four
        // cells agree with one another. Comparing with the hidden lens is left to Judge.
        const lesson::TrialCheck check = CheckTrial(c.row);
        EXPECT_EQ(check.state, c.state);
        // Right and blank rows must come back with an empty message, so the text is compared for
        // them too.
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
    }
}

// F = 2,5 cm, D = 40 дптр. The trials' own errors: ΔFᵢ 0,0138, 0,0089 and 0,0230 cm, ΔDᵢ 0,220,
// 0,143 and 0,374 дптр, so ΔF may be up to 0,0304 cm and ΔD up to 0,491 дптр.
const QStringList kTrial1 = {"5,00", "5,0", "2,50", "40,0"};
// f = 4 · 2,5 / 1,5 = 6,67 is read as 6,7, which gives back F = 26,8 / 10,7 = 2,505, typed as
// 2,50.
const QStringList kTrial2 = {"4,00", "6,7", "2,50", "40,0"};
// f = 3,75 is read as 3,7, so F = 27,75 / 11,2 = 2,478 and D = 100 / 2,48 = 40,3. The shortest f
// of the three makes this trial's errors the largest.
const QStringList kTrial3 = {"7,50", "3,7", "2,48", "40,3"};
const QList<QStringList> kTrials = {kTrial1, kTrial2, kTrial3};
const QStringList kBlank = {"", "", "", ""};

// The cases also fix which reason wins when several apply: too wide an interval comes before a
// value outside it, and F is named before D.
TEST(FocuslabLesson, AnswersJudged) {
    const char* outsideF = "Истинное значение F вне вашего интервала.";
    const char* outsideD = "Истинное значение D вне вашего интервала.";
    const char* notNumbers = "Ответ — числа: F, ΔF, D и ΔD.";
    const char* negative = "Погрешность не может быть отрицательной.";
    // The limit is twice the mean of the trials' errors: 2 · (0,0138 + 0,0089 + 0,0230) / 3 =
    // 0,0304, shown as 0,030. Hence 0,030 is accepted and 0,031 is refused.
    const char* wideF = "Интервал шире, чем позволяют приборы: ΔF не больше 0,030 см.";
    const char* wideD = "Интервал шире, чем позволяют приборы: ΔD не больше 0,49 дптр.";
    // In the order F, ΔF, D, ΔD. The ends of an interval belong to it, so 2,47 ± 0,03 still holds
    // 2,5, while 2,46 ± 0,03 stops at 2,49.
    const QStringList right = {"2,5", "0,03", "40", "0,4"};
    // clang-format off
    struct Case {
        const char* what;
        // Blank rows do not count towards the three trials, yet they keep their place in the
        // numbering: a mistake in the fourth row is reported as trial 4 even with a blank row
        // above it.
        QList<QStringList> rows;
        QStringList answers;
        const char* reason;  // "" when right
    } cases[] = {
        {"inside", kTrials, right, ""},
        {"F's upper end on the value", kTrials, {"2,47", "0,03", "40", "0,4"}, ""},
        {"F's lower end on the value", kTrials, {"2,53", "0,03", "40", "0,4"}, ""},
        {"D's upper end on the value", kTrials, {"2,5", "0,03", "39,6", "0,4"}, ""},
        {"D's lower end on the value", kTrials, {"2,5", "0,03", "40,4", "0,4"}, ""},
        {"typed decimals end on F", kTrials, {"2,475", "0,025", "40", "0,4"}, ""},
        {"typed decimals end on D", kTrials, {"2,5", "0,03", "39,8", "0,2"}, ""},
        {"F outside", kTrials, {"2,46", "0,03", "40", "0,4"}, outsideF},
        {"D outside", kTrials, {"2,5", "0,03", "39,5", "0,4"}, outsideD},
        {"both outside: F named", kTrials, {"2,6", "0,03", "38", "0,4"}, outsideF},
        {"ΔF too wide", kTrials, {"2,5", "0,031", "40", "0,4"}, wideF},
        {"ΔD too wide", kTrials, {"2,5", "0,03", "40", "0,5"}, wideD},
        {"too wide before outside", kTrials, {"3", "0,1", "40", "0,4"}, wideF},
        {"the limits as shown", kTrials, {"2,5", "0,030", "40", "0,49"}, ""},
        {"negative ΔF", kTrials, {"2,5", "-0,03", "40", "0,4"}, negative},
        {"negative ΔD", kTrials, {"2,5", "0,03", "40", "-0,4"}, negative},
        {"ΔD missing", kTrials, {"2,5", "0,03", "40"}, notNumbers},
        {"a unit typed", kTrials, {"2,5 см", "0,03", "40", "0,4"}, notNumbers},
        {"two trials", {kTrial1, kTrial2, kBlank}, right, "Нужно не меньше трёх опытов."},
        {"blank rows neither trials nor errors", {kBlank, kTrial1, kTrial2, kBlank, kTrial3},
         {"2,5", "0,030", "40", "0,49"}, ""},
        {"a wrong row, counted as the pupil sees it",
         {kTrial1, kBlank, kTrial2, {"7,50", "3,7", "2,48", "0,4"}}, right,
         "Ошибка в опыте 4: D не следует из F"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 25 is the hidden focal length in millimetres, that is F = 2,5 cm and D = 1000 / 25 = 40.
        const lesson::Verdict verdict = Judge(c.rows, c.answers, 25);
        EXPECT_EQ(verdict.reason, QString::fromUtf8(c.reason));
        // An answer is right exactly when no reason is given, so an empty expected reason doubles
        // as the expected verdict.
        EXPECT_EQ(verdict.right, *c.reason == '\0');
    }
}

TEST(FocuslabLesson, KeyListsEveryVariantsLens) {
    const QString code = QStringLiteral("ABC");
    const QStringList lines = LessonKeyText(code).split('\n');
    // Stops the test before the three heading lines are indexed below.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Оптическая сила линзы"));
    EXPECT_EQ(lines[1], QStringLiteral("Ключ урока ABC"));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("удвоенной"))) << lines[2].toStdString();

    // Captures the variant, F's whole centimetres and tenths, then D's whole part and hundredths.
    // The runs of spaces leave room for the padding that aligns the columns.
    const QRegularExpression pattern(
        QStringLiteral("^Вариант +(\\d+): F = (\\d),(\\d) см, D = +(\\d+),(\\d\\d) дптр$"));
    // Counts up with the lines matched, so a variant that is skipped, repeated or out of order
    // fails at its own line.
    int expected = lesson::kFirstVariant;
    qsizetype width = -1;
    for (const QString& line : lines) {
        if (!line.startsWith(QStringLiteral("Вариант"))) continue;
        SCOPED_TRACE(line.toStdString());
        const auto match = pattern.match(line);
        ASSERT_TRUE(match.hasMatch());
        EXPECT_EQ(match.captured(1).toInt(), expected);
        const std::int32_t mm = LessonFocusMm(code, expected);
        EXPECT_EQ(match.captured(2).toInt() * 10 + match.captured(3).toInt(), mm);
        // D in hundredths, rounded: 1000 / mm дптр.
        const int hundredths = match.captured(4).toInt() * 100 + match.captured(5).toInt();
        // Adding half the divisor makes the integer division round to nearest: for 23 mm, (100000
        // + 11) / 23 = 4348, that is 43,48.
        EXPECT_EQ(hundredths, (100000 + mm / 2) / mm);
        // The first variant line sets the width that the later ones must match.
        if (width < 0) width = line.size();
        EXPECT_EQ(line.size(), width) << "columns aligned";
        ++expected;
    }
    // Without this a key that ends early, or has no variant lines at all, would pass the loop
    // unnoticed.
    EXPECT_EQ(expected, lesson::kLastVariant + 1);
    // One line is compared literally to pin the padding, which the pattern leaves free.
    EXPECT_TRUE(lines.contains(QStringLiteral("Вариант  7: F = 2,3 см, D =  43,48 дптр")));
}

}  // namespace
}  // namespace focuslab
