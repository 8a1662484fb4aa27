// The lesson's shared rules: the code off the board, its hash and the variants' places, the
// numbers as pupils type them, the record's text form and the key it is kept under.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>

#include "shell/base/lesson.h"

namespace lesson {
namespace {

// Only letters and digits count towards the length, and it is counted after the separators are
// dropped: "1234-5678-9012-3456" is 19 characters as typed but passes with 16, while "A B" leaves
// 2 and is refused. A character outside the accepted alphabet refuses the whole code rather than
// being skipped.
TEST(LessonCode, NormalizedToOneFormWhateverTheLayoutAndSeparators) {
    struct Case {
        const char* what;
        const char* typed;
        const char* code;  // nullptr: refused
    } cases[] = {
        {"Latin lower case", "abc", "ABC"},
        {"Cyrillic look-alikes read as Latin", "АВЕКМНОРСТУХ", "ABEKMHOPCTYX"},
        {"lower-case look-alikes", "авекмнорстух", "ABEKMHOPCTYX"},
        {"Ё and ё read as E", "ёЁ1", "EE1"},
        {"other Russian letters kept, upper-cased", "9б-2024", "9Б2024"},
        {"spaces, hyphens and dots dropped", " физ.7 - а\t", "ФИЗ7A"},
        {"16 letters and digits", "1234-5678-9012-3456", "1234567890123456"},
        {"3 letters and digits", "a.b.c", "ABC"},
        {"17 letters and digits", "1234567890123456A", nullptr},
        {"2 letters and digits", "A B", nullptr},
        {"separators only", " - . ", nullptr},
        {"empty", "", nullptr},
        {"underscore", "AB_C", nullptr},
        {"slash", "AB/C", nullptr},
        {"exclamation mark", "ABC!", nullptr},
        {"Latin letter with a diaeresis", "ÄBC", nullptr},
        {"Ukrainian і", "ABіC", nullptr},
        {"Arabic-Indic digit", "AB١C", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto code = NormalizeCode(QString::fromUtf8(c.typed));
        if (c.code) {
            // ASSERT ends the test here on a refusal, since reading an empty optional on the next
            // line would be undefined.
            ASSERT_TRUE(code.has_value());
            EXPECT_EQ(*code, QString::fromUtf8(c.code));
        } else {
            // The streamed text is evaluated only when the expectation fails, that is, when a code
            // came back, so the dereference never meets an empty optional.
            EXPECT_FALSE(code.has_value()) << code->toStdString();
        }
    }
    // Look-alikes, case and the separator meet in one pair: both spellings come to CO2A.
    EXPECT_EQ(NormalizeCode(QStringLiteral("СО2А")), NormalizeCode(QStringLiteral("co-2a")))
        << "Cyrillic С, О, А typed for the Latin code";
}

// The expected numbers come from an independent FNV-1a (python3) that gives the published
// values for "" (cbf29ce484222325) and "a" (af63dc4c8601ec8c).
TEST(LessonCode, HashIsFnv1aOfTheUtf8OfStandColonCode) {
    struct Case {
        const char* stand;
        const char* code;
        std::uint64_t hash;
    } cases[] = {
        {"", "", 0xaf63b74c8601adadULL},   // ":"
        {"a", "", 0x089c0c07b5453942ULL},  // "a:"
        {"spectrolab", "ABC", 0x6cc9d3c513505a7aULL},
        {"focuslab", "ФИЗИКА7", 0x22f8b4548c0b2024ULL},  // two bytes a Cyrillic letter
    };
    // The values are pinned to the last bit because VariantIndex works from the hash: another hash
    // for the same stand and code would move every variant to other places in the list.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stand) + ":" + c.code);
        EXPECT_EQ(CodeHash(QString::fromUtf8(c.stand), QString::fromUtf8(c.code)), c.hash);
    }
}

TEST(LessonCode, VariantsTakeDistinctPlacesStrideApart) {
    // In each pair the count and the stride share no factor (301 is 7*43, 115 is 5*23), so a walk
    // by the stride meets every place once before it repeats. With 7/3 and hash 0, variants 1 to 7
    // take places 3, 6, 2, 5, 1, 4, 0.
    const struct { int count, stride; } lists[] = {{301, 115}, {41, 16}, {7, 3}};
    // The largest hash leaves remainder 1 for a list of 7, so with stride 3 variant 1 belongs at
    // place 4. Adding the stride to the hash before taking the remainder would wrap in 64 bits to
    // 2.
    const std::uint64_t hashes[] = {0, 1, 0x6cc9d3c513505a7aULL,
                                    std::numeric_limits<std::uint64_t>::max()};
    for (const auto& list : lists) {
        for (const std::uint64_t hash : hashes) {
            SCOPED_TRACE(testing::Message() << list.count << "/" << list.stride << " " << hash);
            // Variant 0 would sit at the hash's own place: the variants count from there.
            EXPECT_EQ(VariantIndex(hash, 0, list.count, list.stride),
                      static_cast<int>(hash % static_cast<std::uint64_t>(list.count)));
            std::set<int> places;
            for (int v = 1; v <= list.count; ++v) {
                const int place = VariantIndex(hash, v, list.count, list.stride);
                ASSERT_GE(place, 0);
                ASSERT_LT(place, list.count);
                places.insert(place);
                // On the last round this asks for variant count + 1, so the step is checked across
                // the end of the list too, where the walk returns to the place of variant 1.
                const int next = VariantIndex(hash, v + 1, list.count, list.stride);
                // The count is added first because a C++ remainder keeps the sign of its dividend:
                // from place 6 to place 2 in a list of 7, 2 - 6 + 7 gives the stride 3, where 2 -
                // 6 alone would give -4.
                EXPECT_EQ((next - place + list.count) % list.count, list.stride) << v;
            }
            // The set drops duplicates, so a full size, with all places in range, means that every
            // place is taken exactly once.
            EXPECT_EQ(static_cast<int>(places.size()), list.count);
            // A negative variant must still give a usable index. With 7/3 and hash 0, a plain -15
            // % 7 would be -1, outside the list.
            const int negative = VariantIndex(hash, -5, list.count, list.stride);
            EXPECT_GE(negative, 0);
            EXPECT_LT(negative, list.count);
        }
    }
}

// The accepted form is an optional minus, at least one digit and, if there is a comma or a point,
// at least one digit after it. Blanks around the number are dropped, the no-break space included,
// but a blank inside refuses it, so "1 000" is not read as a thousand.
TEST(LessonNumbers, ReadAsPupilsTypeThem) {
    struct Case {
        const char* typed;
        bool read;
        long double value;
    } cases[] = {
        {"550", true, 550},    {"-2", true, -2},    {"2,75", true, 2.75L},
        {"2.75", true, 2.75L}, {" 3,0 ", true, 3},  {"\t0,005\u00a0", true, 0.005L},
        {"-0,5", true, -0.5L}, {"007", true, 7},    {"", false, 0},
        {"   ", false, 0},     {",5", false, 0},    {"5,", false, 0},
        {"-", false, 0},       {"1e3", false, 0},   {"1,2,3", false, 0},
        {"1.2,3", false, 0},   {"--1", false, 0},   {"+1", false, 0},
        {"- 1", false, 0},     {"1 000", false, 0}, {"1-", false, 0},
        {"0x10", false, 0},    {"inf", false, 0},   {"nan", false, 0},
        {"пять", false, 0},    {"1,5а", false, 0},  {"٣", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto value = ParseNumber(QString::fromUtf8(c.typed));
        ASSERT_EQ(value.has_value(), c.read);
        if (c.read) {
            // Exact equality works because the expected fractions are long double literals. A
            // plain 0.005 would be rounded to double first and could differ wherever long double
            // is wider.
            EXPECT_EQ(*value, c.value);
        }
    }
    // Ten to the power 6000 has the right form but no finite value (extended precision ends near
    // 1.2e4932), so it must be refused and not come back as infinity.
    EXPECT_FALSE(ParseNumber(QStringLiteral("1") + QString(6000, u'0')).has_value())
        << "beyond the extended range";
}

// Trailing zeros are kept to the asked number of decimals. The value -0.125 is exact in binary and
// therefore a true tie, which goes away from zero to -0,13; rounding half to even would write
// -0,12.
TEST(LessonNumbers, WrittenWithTheDecimalComma) {
    struct Case {
        long double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5L, 2, "2,50"},     {538, 0, "538"},     {3.4L, 1, "3,4"},
        {-0.125L, 2, "-0,13"}, {0.001L, 2, "0,00"}, {100.0L / 3.4L, 2, "29,41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText(c.value, c.decimals), QString::fromUtf8(c.text));
    }
}

// The two digits count from the first non-zero one, so 0.0304431 gives 0,030 and 12.7 gives 12.
// Cutting keeps a limit from looking wider than it is: 0.999 rounded would read 1,0.
TEST(LessonNumbers, LimitsShownCutDownToTwoDigits) {
    struct Case {
        const char* what;
        long double limit;
        const char* text;
    } cases[] = {
        {"cut, not rounded", 0.999L, "0,99"},
        {"thirds", 7.0L / 3, "2,3"},
        {"a whole number keeps one decimal", 2, "2,0"},
        {"a hair below 1,5 still shows 1,5", std::nextafter(1.5L, 0.0L), "1,5"},
        {"small", 0.0304431L, "0,030"},
        {"two whole digits", 12.7L, "12"},
    };
    // The nextafter row stands for a limit whose calculation ended one floating-point step too
    // low. Cutting it strictly would show 1,4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LimitText(c.limit), QString::fromUtf8(c.text));
    }
}

LessonRecord SampleRecord() {
    LessonRecord r;
    r.stand = QStringLiteral("spectrolab");
    // This is already the form NormalizeCode gives, with a Latin A at the end; FromJson refuses a
    // record whose code is spelled otherwise.
    r.code = QStringLiteral("ФИЗ7A");
    r.pupil = QStringLiteral("Иванов Иван");
    r.group = QStringLiteral("9Б");
    r.variant = 7;
    // Cells are text, so "538,0" must not turn into "538". A row of four blank cells and a row
    // without cells are different values and have to stay so through the JSON.
    r.rows = {{"1,5", "1", "1,79", "537"}, {"", "", "", ""}, {}, {"2", "-2", "2,69", "538,0"}};
    r.answers = {"538", "2,5"};
    // The line break and the straight quotes need escaping in JSON, and the rest is outside ASCII.
    r.conclusion = QStringLiteral("Длина волны «зелёная»,\n\"в пределах\" погрешности.");
    r.tries = 3;
    r.verdict = QStringLiteral("Истинное значение вне вашего интервала.");
    r.right = false;
    return r;
}

TEST(LessonRecordText, RoundTripKeepsEveryFieldAsTyped) {
    // The second record takes the other end of each field: empty lists and texts, no tries yet and
    // a right answer. An empty field must come back empty and not count as missing.
    const LessonRecord records[] = {SampleRecord(), [] {
                                        LessonRecord r = SampleRecord();
                                        r.rows.clear();
                                        r.answers.clear();
                                        r.conclusion.clear();
                                        r.verdict.clear();
                                        r.tries = 0;
                                        r.right = true;
                                        return r;
                                    }()};
    for (const LessonRecord& record : records) {
        SCOPED_TRACE(record.rows.size());
        const QByteArray json = record.ToJson();
        QString error;
        const auto back = LessonRecord::FromJson(json, &error);
        ASSERT_TRUE(back.has_value()) << error.toStdString();
        EXPECT_EQ(*back, record);
        // Writing the loaded record again must give the same bytes, which comparing the fields
        // alone would not show.
        EXPECT_EQ(back->ToJson(), json);
        EXPECT_TRUE(json.contains(QStringLiteral("Иванов").toUtf8())) << "readable UTF-8";
        EXPECT_EQ(QJsonDocument::fromJson(json).object().value("format").toInt(), 1);
    }
}

TEST(LessonRecordText, DamagedTextsRefusedWithAReason) {
    // Most cases change one field of this good record, so the refusal can only come from that
    // field.
    const QJsonObject good = QJsonDocument::fromJson(SampleRecord().ToJson()).object();
    const auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject o = good;
        // An undefined value means that the key is taken out altogether, which differs from a key
        // holding null.
        if (value.isUndefined())
            o.remove(QLatin1String(key));
        else
            o[QLatin1String(key)] = value;
        return QJsonDocument(o).toJson();
    };
    const QJsonValue kMissing(QJsonValue::Undefined);
    // Values are not converted to fit: a number written as text, a fraction where a whole number
    // is needed, or a number in place of a text is refused. Variants 0 and 41 lie outside the
    // accepted range.
    struct Case {
        const char* what;
        QByteArray json;
    } cases[] = {
        {"empty", ""},
        {"cut short", SampleRecord().ToJson().left(40)},
        {"an array", "[1, 2]"},
        {"a string", "\"record\""},
        {"format 2", with("format", 2)},
        {"format as text", with("format", "1")},
        {"no format", with("format", kMissing)},
        {"no pupil", with("pupil", kMissing)},
        {"pupil a number", with("pupil", 5)},
        {"class missing", with("class", kMissing)},
        {"code not canonical", with("code", "физ7а")},
        {"variant 0", with("variant", 0)},
        {"variant 41", with("variant", 41)},
        {"variant 1,5", with("variant", 1.5)},
        {"variant as text", with("variant", "7")},
        {"tries -1", with("tries", -1)},
        {"tries 2,5", with("tries", 2.5)},
        {"right as text", with("right", "yes")},
        {"rows not a list", with("rows", "1;2;3")},
        {"a row a text", with("rows", QJsonArray{QJsonArray{"1"}, "2"})},
        {"a cell a number", with("rows", QJsonArray{QJsonArray{"1", 2}})},
        {"an answer null", with("answers", QJsonArray{"538", QJsonValue::Null})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(LessonRecord::FromJson(c.json, &error).has_value());
        EXPECT_TRUE(error.startsWith(QStringLiteral("запись урока повреждена: ")))
            << error.toStdString();
        // The message must be longer than its fixed beginning, so an actual reason follows the
        // colon.
        EXPECT_GT(error.size(), QStringLiteral("запись урока повреждена: ").size());
        // A caller that needs no reason may pass a null pointer.
        EXPECT_FALSE(LessonRecord::FromJson(c.json, nullptr).has_value());
    }
    QString error;
    // The bad cell is in the second row, index 1, and the message counts rows from 1 as pupils do.
    LessonRecord::FromJson(with("rows", QJsonArray{QJsonArray{"1"}, QJsonArray{"2", 3}}), &error);
    EXPECT_TRUE(error.contains(QStringLiteral("строка 2"))) << error.toStdString();
}

TEST(LessonRecordKey, SamePupilWhateverTheCaseAndSpaces) {
    const QString stand = QStringLiteral("spectrolab");
    const QString code = QStringLiteral("ABC");
    const QString key =
        RecordKey(stand, code, QStringLiteral("иванов иван"), QStringLiteral("9б"), 7);
    // From an independent FNV-1a of "spectrolab\nABC\nиванов иван\n9б\n7".
    EXPECT_EQ(key, QStringLiteral("spectrolab-149b590f79494813"));
    // Case is folded, outer blanks are dropped and inner runs shrink to one space before hashing,
    // so a pupil who types the name differently next time still finds the same record.
    EXPECT_EQ(RecordKey(stand, code, QStringLiteral("  Иванов   Иван "), QStringLiteral(" 9Б"), 7),
              key);
    EXPECT_EQ(RecordKey(stand, code, QStringLiteral("Иванов\tИван"), QStringLiteral("9Б"), 7), key);

    // Each row must lead to another key. The last one puts the separator into the name and leaves
    // the class empty: even taken literally it ends in "9б\n\n7" and not "9б\n7", so the parts
    // cannot run into each other.
    struct Case {
        const char* what;
        QString stand, code, pupil, group;
        int variant;
    } others[] = {
        {"another variant", stand, code, "Иванов Иван", "9Б", 8},
        {"another class", stand, code, "Иванов Иван", "9А", 7},
        {"another pupil", stand, code, "Иванова Ивана", "9Б", 7},
        {"another lesson", stand, "ABD", "Иванов Иван", "9Б", 7},
        {"another stand", "focuslab", code, "Иванов Иван", "9Б", 7},
        {"name and class run together", stand, code, "Иванов Иван\n9Б", "", 7},
    };
    for (const auto& c : others) {
        SCOPED_TRACE(c.what);
        const QString other = RecordKey(c.stand, c.code, c.pupil, c.group, c.variant);
        EXPECT_NE(other, key);
        EXPECT_TRUE(other.startsWith(c.stand + "-"));
        // The 17 characters are the hyphen and 16 hexadecimal digits, so leading zeros of the hash
        // have to be written. For "spectrolab" that makes 27.
        EXPECT_EQ(other.size(), c.stand.size() + 17);
    }
}

// A course's learner: the variant from the learner's id (values from an independent FNV-1a of
// "<stand>:<code>:<id>"), the name as the start form writes it, the score at a check.
TEST(CourseLearner, VariantNameAndScore) {
    struct VariantCase {
        const char* stand;
        const char* code;
        const char* id;
        int variant;
    } variants[] = {
        {"spectrolab", "LAB1", "s-1042", 14},
        {"focuslab", "LAB1", "s-1042", 20},
        {"spectrolab", "LAB1", "s-1043", 3},
        {"spectrolab", "9БOПT", "ученик 7", 16},
    };
    for (const auto& c : variants) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CourseVariant(QString::fromUtf8(c.stand), QString::fromUtf8(c.code),
                                QString::fromUtf8(c.id)),
                  c.variant);
    }
    // Every id gets a variant of the lesson's range, and a class's ids spread over it.
    QSet<int> seen;
    // The ids are fixed, so the spread is the same on every run and the check below cannot fail by
    // chance.
    for (int i = 0; i < 400; ++i) {
        const int v = CourseVariant(QStringLiteral("spectrolab"), QStringLiteral("LAB1"),
                                    QStringLiteral("s-%1").arg(i));
        ASSERT_GE(v, kFirstVariant);
        ASSERT_LE(v, kLastVariant);
        seen.insert(v);
    }
    // With every value inside the range, as many distinct values as the range is wide means that
    // no variant was left out.
    EXPECT_EQ(seen.size(), kLastVariant - kFirstVariant + 1);

    struct NameCase {
        const char* given;
        const char* name;
    } names[] = {
        {"Иванова, Мария", "Иванова Мария"},
        {"  Иванова ,  Мария  ", "Иванова Мария"},
        {"Petrov", "Petrov"},
        {"Иванова,Мария", "Иванова Мария"},
        {"", ""},
    };
    // The comma between family and given name becomes one space whatever blanks surround it, and a
    // name without a comma stays as it is.
    for (const auto& c : names)
        EXPECT_EQ(CourseLearnerName(QString::fromUtf8(c.given)), QString::fromUtf8(c.name))
            << c.given;

    // A right answer starts at 100 and loses 10 for each try after the first, but not below 60: 2
    // tries give 90, 5 give 60, and 9 still give 60 instead of 20. A wrong one gets 30 if ready
    // and 0 if not, whatever the tries.
    struct ScoreCase {
        bool right, ready;
        int tries, score;
    } scores[] = {
        {true, true, 1, 100}, {true, true, 2, 90},  {true, true, 5, 60},  {true, true, 9, 60},
        {false, true, 1, 30}, {false, true, 7, 30}, {false, false, 1, 0}, {false, false, 3, 0},
    };
    for (const auto& c : scores)
        EXPECT_EQ(CourseScore(c.right, c.ready, c.tries), c.score)
            << c.right << " " << c.ready << " " << c.tries;
}

}  // namespace
}  // namespace lesson
