// The grating stand's lesson: hidden wavelengths, the row check and the verdict.
#include "spectrolab/lessonrules.h"
#include "spectrolab/stand.h"

#include <cmath>

namespace spectrolab {
namespace {

constexpr int kWaveCount = kLessonLongestWave - kLessonShortestWave + 1;
// 115 = 5·23 shares no factor with 301 = 7·43, so steps of 115 taken modulo 301 meet every index
// before one repeats.
constexpr int kWaveStride = 115;
// λ in nm from a row's d (10⁻⁵ м), k and y (cm).
long double WaveOf(long double d, long double k, long double y) {
    // The 200 gathers the units: 10⁻² m · 10⁻⁵ m / 0.5 m = 200 nm. With d = 1, k = -2, y = 5.5 the
    // result is 550; k must not be zero.
    return 200 * std::fabs(y) * d / std::fabs(k);
}

// Δλᵢ in nm: y's read-out error carried through λ = 200 y d / |k|.
long double TrialError(long double d, long double k) {
    // y cancels out, so only d and k matter: d = 1, k = 2 gives 0.5 nm.
    return 200 * d * kReadOutError / std::fabs(k);
}

lesson::TrialCheck Impossible(const QString& why) {
    return {lesson::TrialCheck::State::Impossible, why};
}

}  // namespace

int LessonWavelength(const QString& code, int variant) {
    // Nothing is random here: Judge's hidden value and the teacher's key agree because both come
    // from this call. Changing the name, range or stride changes the wavelengths of lessons
    // already handed out.
    return kLessonShortestWave +
           lesson::VariantIndex(lesson::CodeHash(QString::fromUtf8(kStandName), code), variant,
                                kWaveCount, kWaveStride);
}

lesson::TrialCheck CheckTrial(const QStringList& row) {
    QList<long double> n;
    lesson::TrialCheck check = lesson::ReadTrial(row, 4, &n);
    // The numbers in n are used only after a Right reading; other states go back unchanged.
    if (check.state != lesson::TrialCheck::State::Right) return check;
    const long double d = n[0], k = n[1], y = n[2], wave = n[3];
    if (d <= 0) return Impossible(QStringLiteral("d должно быть больше нуля"));
    if (k != std::trunc(k)) return Impossible(QStringLiteral("порядок k — целое число"));
    // Must precede WaveOf, which divides by |k|.
    if (k == 0) return Impossible(QStringLiteral("при k = 0 длину волны не найти"));
    if (y == 0) return Impossible(QStringLiteral("y не может быть нулём"));
    if (!lesson::Within(wave, WaveOf(d, k, y), 0.01L))
        return {lesson::TrialCheck::State::WrongCalc, QStringLiteral("λ не следует из d, k и y")};
    return check;
}

lesson::Verdict Judge(const QList<QStringList>& rows, const QStringList& answers, int hidden) {
    if (const auto problem = lesson::TableProblem(rows, &CheckTrial)) return {false, *problem};
    // value() yields an empty string when the list is too short, where indexing would go out of
    // range.
    const auto wave = lesson::ParseNumber(answers.value(0));
    const auto error = lesson::ParseNumber(answers.value(1));
    if (!wave || !error) return {false, QStringLiteral("Ответ — числа: λ и Δλ.")};
    if (*error < 0) return {false, QStringLiteral("Погрешность не может быть отрицательной.")};

    long double sum = 0;
    int trials = 0;
    for (const QStringList& row : rows) {
        QList<long double> n;
        if (lesson::ReadTrial(row, 4, &n).state != lesson::TrialCheck::State::Right) continue;
        sum += TrialError(n[0], n[1]);
        ++trials;
    }
    // Orders 1, 2, 2 at d = 1 have errors 1, 0.5, 0.5, so 2 · 2 / 3 ≈ 1.33 nm is allowed. The
    // division needs at least one counted row, hence the table check first.
    const long double allowed = 2 * sum / trials;
    // Width is tested before the hit, so a huge Δλ cannot win by covering the whole range.
    if (!lesson::NoWiderThan(*error, allowed)) {
        return {false, QStringLiteral("Интервал шире, чем позволяют приборы: Δλ не больше %1 нм.")
                           .arg(lesson::LimitText(allowed))};
    }
    if (!lesson::Holds(*wave, *error, hidden))
        return {false, QStringLiteral("Истинное значение вне вашего интервала.")};
    return {true, QString()};
}

QString LessonKeyText(const QString& code) {
    // The two-argument arg() fills both places in one pass, so a percent sign in the code is not
    // taken for a place marker.
    QString text = QString::fromUtf8(kStandTitle) +
                   QStringLiteral(
                       "\n"
                       "Ключ урока %1\n"
                       "Ответ λ ± Δλ верен, если интервал содержит длину волны варианта, а Δλ не "
                       "больше удвоенной средней погрешности опытов: Δλᵢ = 200·d·Δy/|k| нм, "
                       "Δy = %2 см.\n\n")
                       .arg(code, lesson::NumberText(kReadOutError, 3));
    // Both end variants are included; the width of 2 pads single digits to keep the lines aligned.
    for (int variant = lesson::kFirstVariant; variant <= lesson::kLastVariant; ++variant) {
        text += QStringLiteral("Вариант %1: λ = %2 нм\n")
                    .arg(variant, 2)
                    .arg(LessonWavelength(code, variant));
    }
    return text;
}

}  // namespace spectrolab
