#pragma once
// The lesson a teacher sets: the code written on the board, the pupil's variant, and the rules
// both stands share to turn them into a hidden value, to read the pupil's numbers and to keep
// the pupil's work (LessonRecord). QtCore only: every platform computes the same.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace lesson {

inline constexpr int kFirstVariant = 1;
inline constexpr int kLastVariant = 40;
// A trial table needs this many complete rows before an answer is judged.
inline constexpr int kLeastTrials = 3;

// The lesson code as the teacher wrote it, in its one canonical form: spaces, hyphens and dots
// dropped, letters upper-cased, the Cyrillic letters that look like Latin ones (А В Е К М Н О Р
// С Т У Х, and Ё) read as those Latin letters, so that a code copied off the board gives the same
// unknowns whichever keyboard layout typed it. Only Latin and Russian letters, digits and those
// separators may be typed, and 3 to 16 letters and digits must remain; nullopt otherwise.
std::optional<QString> NormalizeCode(const QString& typed);

// 64-bit FNV-1a of the UTF-8 bytes of "<stand>:<code>": the same number on every platform.
std::uint64_t CodeHash(const QString& stand, const QString& code);

// The index 0..count-1 of a variant's value in a stand's list of possible values:
// (hash mod count + variant * stride) mod count. With a stride coprime with count, variants
// 1..count all differ and neighbouring variants lie `stride` places apart.
int VariantIndex(std::uint64_t hash, int variant, int count, int stride);

// A number as a pupil types it: an optional minus, digits with at most one decimal comma (a
// point is read as a comma) that has digits on both sides, surrounding spaces ignored; no plus,
// no exponent, no thousands separators. nullopt for anything else ("", ",5", "5,", "+1", "1e3"),
// and for a number too large to hold. The reading does not depend on the process's locale.
std::optional<long double> ParseNumber(const QString& typed);

// A number as the program writes it for the pupil: `decimals` places, the decimal comma.
QString NumberText(long double value, int decimals);

// A limit the pupil's number must not pass, as the program names it: two significant digits,
// cut towards zero, so that a pupil who types the number shown keeps within the limit.
QString LimitText(long double limit);

// Typed decimals reach the rules a few extended units off their value (4,3 is not exactly
// 4,3): a number the rule allows exactly must not fail by those units, so every comparison of
// the rules allows this much more, relative to the value compared with.
inline constexpr long double kSlack = 1e-9L;
// |value - target| within `relative` of |target|.
bool Within(long double value, long double target, long double relative);
// An error stated by the pupil no larger than the allowed one.
bool NoWiderThan(long double error, long double allowed);
// `hidden` inside mean ± error, both ends included.
bool Holds(long double mean, long double error, long double hidden);

// What the check says of one row of the pupil's table.
struct TrialCheck {
    enum class State {
        Blank,       // nothing typed: the row is not a trial
        Incomplete,  // some cells empty
        Unreadable,  // a cell is not a number
        Impossible,  // the numbers cannot be a trial (k = 0, a distance not above zero, ...)
        WrongCalc,   // the calculated columns do not follow from the measured ones
        Right,
    };
    State state = State::Blank;
    QString message;  // one short Russian line for the row; empty when Right or Blank
};

// The checks every stand's row starts with: Blank when its first `count` cells are all empty,
// Incomplete when some are, Unreadable naming the first cell that is not a number; otherwise
// Right, with `numbers` holding those cells read. Cells beyond `count` are not looked at.
TrialCheck ReadTrial(const QStringList& row, int count, QList<long double>* numbers);

// The first reason a table of trials is not ready for its answer to be judged: fewer than
// kLeastTrials rows with every cell typed, or the first row whose check is neither Right nor
// Blank, named by its place in the table (blank rows count in that place). nullopt when ready.
std::optional<QString> TableProblem(const QList<QStringList>& rows,
                                    const std::function<TrialCheck(const QStringList&)>& check);

// The verdict on the pupil's answer.
struct Verdict {
    bool right = false;
    QString reason;  // one short Russian line; empty when right
};

// Everything of one pupil's lesson that must survive closing the window: who, which lesson,
// the table and the answers exactly as typed, the count of checks. Never the hidden value.
struct LessonRecord {
    QString stand;            // the program's name, "spectrolab"
    QString code;             // canonical lesson code
    QString pupil;            // name as typed (trimmed)
    QString group;            // class, "9Б"
    int variant = 0;          // 1..40
    QList<QStringList> rows;  // the trials, each cell as typed
    QStringList answers;      // the answer fields as typed, in the stand's order
    QString conclusion;       // the pupil's conclusion line, may be empty
    int tries = 0;            // presses of «Проверить»
    QString verdict;          // the last verdict's line as shown, empty before the first check
    bool right = false;       // the last verdict

    bool operator==(const LessonRecord&) const = default;

    // A stable text form: JSON, UTF-8, keys in a fixed order.
    QByteArray ToJson() const;
    // nullopt with a Russian `error` for text that is not such a record.
    static std::optional<LessonRecord> FromJson(const QByteArray& json, QString* error);
};

// The name under which a record is kept: the same stand, code, pupil (case and spaces aside),
// class and variant find the same record; lowercase hex, safe as a file name and a storage key.
QString RecordKey(const QString& stand, const QString& code, const QString& pupil,
                  const QString& group, int variant);

// A lesson started from a course system (SCORM): the course gives the learner's name and id,
// the teacher's lesson code rides in the package's launch data, and nobody types a variant.

// The learner's variant: 1 + (FNV-1a of the UTF-8 of "<stand>:<code>:<learner id>") mod 40, the
// same for the same learner at every launch and on every platform.
int CourseVariant(const QString& stand, const QString& code, const QString& learnerId);

// The learner's name as a course system writes it ("Иванова, Мария": surname, comma, name) as
// the start form has it ("Иванова Мария"): the comma dropped, runs of spaces made one.
QString CourseLearnerName(const QString& given);

// The score a course system receives at a check, out of 100: a right answer 100 less 10 for
// every check before it, never below 60; a wrong one 30 when its table was ready to be judged
// (TableProblem found nothing: the trials are there and their calculations right), 0 when not.
int CourseScore(bool right, bool tableReady, int tries);

}  // namespace lesson
