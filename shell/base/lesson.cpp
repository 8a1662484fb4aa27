// The lesson's shared rules: the code, the numbers as pupils type them and the record.
#include "shell/base/lesson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/base/convert.h"

namespace lesson {
namespace {

// Turns a lesson code into a repeatable hash, reads and judges the numbers pupils type, and
// carries a lesson record to and from JSON. CodeHash takes the code exactly as given, so a typed
// code has to pass through NormalizeCode first; VariantIndex and CourseVariant then reduce the
// hash to a small range. ReadTrial settles one row of cells, and TableProblem gathers the row
// checks into a single message. Nothing is remembered between calls, so equal input gives equal
// results.
constexpr qsizetype kShortestCode = 3;
constexpr qsizetype kLongestCode = 16;
// ToJson writes this number and FromJson accepts no other, so raising it makes LoadRecord treat
// records already saved as damaged.
constexpr int kRecordFormat = 1;

// CodeHash, RecordKey and CourseVariant all rest on this result, so a change here moves variants
// and orphans saved records.
std::uint64_t Fnv1a(const QByteArray& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        // The cast matters for Cyrillic: where char is signed, a UTF-8 byte above 127 would be
        // sign-extended and disturb the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned multiplication wraps modulo 2^64, which the hash relies on.
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The Latin capital a Cyrillic capital is mistaken for on the board, or the letter itself.
char16_t LatinLookAlike(char16_t c) {
    // The two strings are paired by position and must stay equal in length and order; the
    // terminating zero ends the search.
    static constexpr char16_t kCyrillic[] = u"АВЕЁКМНОРСТУХ";
    static constexpr char16_t kLatin[] = u"ABEEKMHOPCTYX";
    for (std::size_t i = 0; kCyrillic[i] != 0; ++i) {
        if (c == kCyrillic[i]) return kLatin[i];
    }
    return c;
}

// Ё needs its own line because ё lies outside the contiguous range а..я.
char16_t Upper(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - u'a' + u'A';
    if (c >= u'а' && c <= u'я') return c - u'а' + u'А';
    if (c == u'ё') return u'Ё';
    return c;
}

// Expects a character already through Upper and LatinLookAlike: by then Ё has become E, so the
// range А..Я need not cover it.
bool IsCodeCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я');
}

// Names a pupil or a class as the key sees them: case and runs of spaces aside.
QString Folded(const QString& text) {
    return text.simplified().toLower();
}

// The text starts in lower case and has no full stop, because PutAside capitalises the first
// letter and adds the stop itself.
QString RecordDamaged(const QString& why) {
    return QStringLiteral("запись урока повреждена: ") + why;
}

// A JSON number that is a whole number within lo..hi.
std::optional<int> WholeNumber(const QJsonValue& value, int lo, int hi) {
    if (!value.isDouble()) return std::nullopt;
    const double v = value.toDouble();
    if (v != std::floor(v) || v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

// All or nothing: one cell that is not a string refuses the whole array, while an empty array
// gives an empty list.
std::optional<QStringList> Strings(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QStringList out;
    for (const QJsonValue& cell : value.toArray()) {
        if (!cell.isString()) return std::nullopt;
        out.append(cell.toString());
    }
    return out;
}

}  // namespace

std::optional<QString> NormalizeCode(const QString& typed) {
    QString code;
    for (const QChar ch : typed) {
        if (ch.isSpace() || ch == u'-' || ch == u'.') continue;
        // Upper has to come first, because the look-alike table holds capitals only: Cyrillic
        // "ав-12" becomes "АВ12" and then Latin "AB12".
        const char16_t c = LatinLookAlike(Upper(ch.unicode()));
        if (!IsCodeCharacter(c)) return std::nullopt;
        code.append(QChar(c));
    }
    // The length is measured after separators are dropped, so "a-1" counts as two characters and
    // is refused.
    if (code.size() < kShortestCode || code.size() > kLongestCode) return std::nullopt;
    return code;
}

std::uint64_t CodeHash(const QString& stand, const QString& code) {
    return Fnv1a((stand + QLatin1Char(':') + code).toUtf8());
}

// Formed in 64 bits with each factor reduced first, so that no variant or stride overflows,
// and kept non-negative for a negative variant.
int VariantIndex(std::uint64_t hash, int variant, int count, int stride) {
    if (count <= 0) return 0;
    const std::int64_t n = count;
    const std::int64_t start = static_cast<std::int64_t>(hash % static_cast<std::uint64_t>(n));
    const std::int64_t step = (variant % n) * (stride % n) % n;
    std::int64_t index = (start + step) % n;
    // The remainder takes the sign of the dividend: start 1 with variant -1, stride 3 and count 10
    // gives -2, which becomes 8.
    if (index < 0) index += n;
    return static_cast<int>(index);
}

// The text is checked here and rewritten with the comma for StrToFloat, which reads it in the
// "C" locale and rounds it correctly to extended precision.
std::optional<long double> ParseNumber(const QString& typed) {
    const QString text = typed.trimmed();
    QString canonical;
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'-') canonical.append(text[i++]);
    int whole = 0;
    int fraction = 0;
    bool comma = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            canonical.append(c);
            // Digits are counted separately on each side of the comma so that the test after the
            // loop can refuse "-", ",5" and "5,".
            ++(comma ? fraction : whole);
        } else if ((c == u',' || c == u'.') && !comma) {
            comma = true;
            canonical.append(QLatin1Char(','));
        } else {
            return std::nullopt;
        }
    }
    if (whole == 0 || (comma && fraction == 0)) return std::nullopt;
    try {
        return StrToFloat(canonical);
    } catch (const EConvertError&) {
        return std::nullopt;  // beyond the extended range
    }
}

QString NumberText(long double value, int decimals) {
    return FloatToStrF(value, ffFixed, 18, decimals);
}

// The relative nudge keeps a limit such as 1,5 that extended arithmetic leaves a hair below
// itself from being cut to 1,4.
QString LimitText(long double limit) {
    // Zero, negative, infinite and NaN limits leave here, since the logarithm below gives no
    // usable number of decimals for them.
    if (!(limit > 0) || !std::isfinite(limit)) return NumberText(limit, 0);
    // For 0,0456 the logarithm's floor is -2, giving 3 decimals, and 45,6 is cut to 45, shown as
    // 0,045. From 10 up the number of decimals is 0.
    const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(limit))));
    const long double scale = std::pow(10.0L, decimals);
    const long double cut = std::floor(limit * scale * (1 + 1e-12L)) / scale;
    return NumberText(cut, decimals);
}

TrialCheck ReadTrial(const QStringList& row, int count, QList<long double>* numbers) {
    TrialCheck check;
    int empty = 0;
    // Values gather here first, so the caller's list is replaced only when the row is Right and
    // keeps its old contents otherwise.
    QList<long double> read;
    // A text that is no number is said first, as soon as it is typed, before the row is whole.
    for (int i = 0; i < count; ++i) {
        // A row shorter than `count` is treated as if its missing cells were empty.
        if (i >= row.size() || row[i].trimmed().isEmpty()) {
            ++empty;
            continue;
        }
        const auto number = ParseNumber(row[i]);
        if (!number) {
            check.state = TrialCheck::State::Unreadable;
            check.message = QStringLiteral("«%1» — не число").arg(row[i].trimmed());
            return check;
        }
        read.append(*number);
    }
    if (empty == count) return check;
    if (empty > 0) {
        check.state = TrialCheck::State::Incomplete;
        check.message = QStringLiteral("заполните все клетки");
        return check;
    }
    check.state = TrialCheck::State::Right;
    if (numbers) *numbers = read;
    return check;
}

std::optional<QString> TableProblem(const QList<QStringList>& rows,
                                    const std::function<TrialCheck(const QStringList&)>& check) {
    QList<TrialCheck> checks;
    int complete = 0;
    for (const QStringList& row : rows) {
        checks.append(check(row));
        const auto state = checks.back().state;
        // Rows with wrong calculations count too, so three filled rows with one mistake report the
        // mistake and not a shortage of trials.
        if (state != TrialCheck::State::Blank && state != TrialCheck::State::Incomplete) ++complete;
    }
    if (complete < kLeastTrials) return QStringLiteral("Нужно не меньше трёх опытов.");
    for (qsizetype i = 0; i < checks.size(); ++i) {
        const auto state = checks[i].state;
        // Both markers are filled by one arg call, so a "%1" inside a message that quotes a
        // pupil's cell is not replaced. For Right, Blank, WrongCalc the place named is 3.
        if (state != TrialCheck::State::Right && state != TrialCheck::State::Blank)
            return QStringLiteral("Ошибка в опыте %1: %2")
                .arg(QString::number(i + 1), checks[i].message);
    }
    return std::nullopt;
}

// The key names are what saved files hold and FromJson looks up; "bench" and "class" differ from
// the fields `stand` and `group`, so renaming either side alone breaks reading.
QByteArray LessonRecord::ToJson() const {
    QJsonArray table;
    for (const QStringList& row : rows) table.append(QJsonArray::fromStringList(row));
    // QJsonObject writes its keys sorted, which is the fixed order.
    QJsonObject object;
    object[QStringLiteral("format")] = kRecordFormat;
    object[QStringLiteral("bench")] = stand;
    object[QStringLiteral("code")] = code;
    object[QStringLiteral("pupil")] = pupil;
    object[QStringLiteral("class")] = group;
    object[QStringLiteral("variant")] = variant;
    object[QStringLiteral("rows")] = table;
    object[QStringLiteral("answers")] = QJsonArray::fromStringList(answers);
    object[QStringLiteral("conclusion")] = conclusion;
    object[QStringLiteral("tries")] = tries;
    object[QStringLiteral("verdict")] = verdict;
    object[QStringLiteral("right")] = right;
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Each part is checked in turn and the first failure ends the reading, so a caller gets a fully
// filled record or none.
std::optional<LessonRecord> LessonRecord::FromJson(const QByteArray& json, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<LessonRecord> {
        if (error) *error = RecordDamaged(why);
        return std::nullopt;
    };
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) return fail(QStringLiteral("это не JSON"));
    if (!document.isObject()) return fail(QStringLiteral("это не объект JSON"));
    const QJsonObject object = document.object();

    // An absent or fractional format yields nullopt, which also compares unequal to the number.
    if (WholeNumber(object.value(QStringLiteral("format")), kRecordFormat, kRecordFormat) !=
        kRecordFormat)
        return fail(QStringLiteral("неизвестный формат"));

    LessonRecord record;
    const struct {
        const char* key;
        QString* field;
    } texts[] = {{"bench", &record.stand},           {"code", &record.code},
                 {"pupil", &record.pupil},           {"class", &record.group},
                 {"conclusion", &record.conclusion}, {"verdict", &record.verdict}};
    for (const auto& text : texts) {
        const QJsonValue value = object.value(QLatin1String(text.key));
        if (!value.isString())
            return fail(QStringLiteral("поле «%1» не текст").arg(QLatin1String(text.key)));
        *text.field = value.toString();
    }
    // This refuses both an invalid code and a valid one not in canonical form, such as "ab12",
    // because the hashes use the stored code unchanged.
    if (NormalizeCode(record.code) != record.code)
        return fail(QStringLiteral("код урока «%1» не годится").arg(record.code));

    const auto variant =
        WholeNumber(object.value(QStringLiteral("variant")), kFirstVariant, kLastVariant);
    // The message spells out the range, so it has to change along with kFirstVariant and
    // kLastVariant.
    if (!variant) return fail(QStringLiteral("вариант не число от 1 до 40"));
    record.variant = *variant;
    const auto tries =
        WholeNumber(object.value(QStringLiteral("tries")), 0, std::numeric_limits<int>::max());
    if (!tries) return fail(QStringLiteral("число проверок не целое неотрицательное"));
    record.tries = *tries;
    const QJsonValue right = object.value(QStringLiteral("right"));
    if (!right.isBool()) return fail(QStringLiteral("поле «right» не true и не false"));
    record.right = right.toBool();

    const QJsonValue table = object.value(QStringLiteral("rows"));
    if (!table.isArray()) return fail(QStringLiteral("нет таблицы опытов"));
    for (const QJsonValue& row : table.toArray()) {
        const auto cells = Strings(row);
        if (!cells)
            return fail(
                QStringLiteral("строка %1 таблицы не из текстов").arg(record.rows.size() + 1));
        record.rows.append(*cells);
    }
    const auto answers = Strings(object.value(QStringLiteral("answers")));
    if (!answers) return fail(QStringLiteral("ответы не из текстов"));
    record.answers = *answers;
    return record;
}

// LoadRecord recomputes this key from the record it read and sets the record aside on a mismatch,
// so any change to the recipe affects all stored work. The line breaks keep neighbouring parts
// from running together, and folding leaves none inside the pupil's name or class.
QString RecordKey(const QString& stand, const QString& code, const QString& pupil,
                  const QString& group, int variant) {
    const QString text = stand + QLatin1Char('\n') + code + QLatin1Char('\n') + Folded(pupil) +
                         QLatin1Char('\n') + Folded(group) + QLatin1Char('\n') +
                         QString::number(variant);
    // The hash is padded with zeros to 16 hex digits, so its length is constant.
    return stand + QLatin1Char('-') +
           QStringLiteral("%1").arg(Fnv1a(text.toUtf8()), 16, 16, QLatin1Char('0'));
}

// The tolerance scales with the target: for target 10 and relative 0,05 a value of 10,5 passes,
// while a target of zero demands an exact match.
bool Within(long double value, long double target, long double relative) {
    return std::fabs(value - target) <= (relative + kSlack) * std::fabs(target);
}

bool NoWiderThan(long double error, long double allowed) {
    return error <= allowed * (1 + kSlack);
}

// The slack follows the hidden value and not the error, so even a stated error of zero leaves room
// for rounding: mean 4,3 with error 0,1 holds 4,4.
bool Holds(long double mean, long double error, long double hidden) {
    return std::fabs(mean - hidden) <= error + kSlack * std::fabs(hidden);
}

int CourseVariant(const QString& stand, const QString& code, const QString& learnerId) {
    const std::uint64_t hash = CodeHash(stand, code + QLatin1Char(':') + learnerId);
    const auto count = static_cast<std::uint64_t>(kLastVariant - kFirstVariant + 1);
    // The remainder runs 0..39, so adding the first variant gives 1..40.
    return kFirstVariant + static_cast<int>(hash % count);
}

QString CourseLearnerName(const QString& given) {
    QString name = given;
    // A space replaces the comma so that "Иванова,Мария" does not become one word; simplified then
    // removes any doubled space.
    name.replace(QLatin1Char(','), QLatin1Char(' '));
    return name.simplified();
}

int CourseScore(bool right, bool tableReady, int tries) {
    // The first check scores 100, the third 80, and from the fifth on the score stays at 60; a
    // count of zero is treated like one.
    if (right) return std::max(60, 100 - 10 * std::max(0, tries - 1));
    return tableReady ? 30 : 0;
}

}  // namespace lesson
