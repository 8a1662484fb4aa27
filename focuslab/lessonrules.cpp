// The lens stand's lesson: hidden focal lengths, the row check and the verdict.
#include "focuslab/lessonrules.h"
#include "focuslab/stand.h"

#include <cmath>

namespace focuslab {
namespace {

// Both ends of the range count, hence the + 1: one choice for each whole millimetre.
constexpr int kFocusCount = kLessonLongestFocusMm - kLessonShortestFocusMm + 1;
constexpr int kFocusStride = 16;
// Δ(1/F) of a trial, 1/cm: the errors of d and f carried through 1/F = 1/d + 1/f.
long double InverseError(long double d, long double f) {
    // The derivative of 1/d is -1/d², and the signs are dropped so that the two errors add up as
    // in the worst case. With errors of 0.005 and 0.05 cm, d = 10 and f = 5 give 0.00005 + 0.002 =
    // 0.00205.
    return kDistanceError / (d * d) + kRulerError / (f * f);
}

lesson::TrialCheck Impossible(const QString& why) {
    return {lesson::TrialCheck::State::Impossible, why};
}

lesson::TrialCheck WrongCalc(const QString& why) {
    return {lesson::TrialCheck::State::WrongCalc, why};
}

}  // namespace

std::int32_t LessonFocusMm(const QString& code, int variant) {
    // The same code and variant must give the same length on each call, since Judge is handed this
    // value and LessonKeyText prints it.
    return kLessonShortestFocusMm +
           lesson::VariantIndex(lesson::CodeHash(QString::fromUtf8(kStandName), code), variant,
                                kFocusCount, kFocusStride);
}

lesson::TrialCheck CheckTrial(const QStringList& row) {
    QList<long double> n;
    // The cells in n are used only once the row has been read as Right; otherwise the reader's own
    // state and message go back unchanged.
    lesson::TrialCheck check = lesson::ReadTrial(row, 4, &n);
    if (check.state != lesson::TrialCheck::State::Right) return check;
    const long double d = n[0], f = n[1], focus = n[2], power = n[3];
    // Positive d and f keep the sum d + f from being zero and make the expected F positive, which
    // the checks below need.
    if (d <= 0) return Impossible(QStringLiteral("d должно быть больше нуля"));
    if (f <= 0) return Impossible(QStringLiteral("f должно быть больше нуля"));
    // D is checked against the pupil's own F, not against d and f, so rounding F is not counted
    // twice: for d = 10 and f = 5 an F of 3.33 passes, and D is then compared with 30.03.
    if (!lesson::Within(focus, d * f / (d + f), 0.01L))
        return WrongCalc(QStringLiteral("F не следует из d и f"));
    // focus > 0 here, being within 1 % of a positive F.
    if (!lesson::Within(power, 100 / focus, 0.01L))
        return WrongCalc(QStringLiteral("D не следует из F"));
    return check;
}

lesson::Verdict Judge(const QList<QStringList>& rows, const QStringList& answers,
                      std::int32_t hiddenFocusMm) {
    // The means below divide by the number of right rows, so a table without one has to be turned
    // away here.
    if (const auto problem = lesson::TableProblem(rows, &CheckTrial)) return {false, *problem};
    std::optional<long double> a[4];
    // value(i) yields a default string for a missing answer instead of reading past the end of a
    // short list.
    for (int i = 0; i < 4; ++i) a[i] = lesson::ParseNumber(answers.value(i));
    if (!a[0] || !a[1] || !a[2] || !a[3])
        return {false, QStringLiteral("Ответ — числа: F, ΔF, D и ΔD.")};
    const long double focus = *a[0], focusError = *a[1], power = *a[2], powerError = *a[3];
    if (focusError < 0 || powerError < 0)
        return {false, QStringLiteral("Погрешность не может быть отрицательной.")};

    long double focusSum = 0, powerSum = 0;
    int trials = 0;
    for (const QStringList& row : rows) {
        QList<long double> n;
        if (lesson::ReadTrial(row, 4, &n).state != lesson::TrialCheck::State::Right) continue;
        const long double d = n[0], f = n[1];
        // F is computed again from d and f, so the pupil's rounding in the F column does not shift
        // the limits.
        const long double trialFocus = d * f / (d + f);
        // As F is the inverse of 1/F, its error is F² times that of 1/F, and the error of D is 100
        // times it. The trial with 0.00205 above gives 0.023 cm and 0.205 dioptres.
        focusSum += trialFocus * trialFocus * InverseError(d, f);
        powerSum += 100 * InverseError(d, f);
        ++trials;
    }
    // Twice the mean error of the trials; that one trial alone would allow about 0.046 cm and 0.41
    // dioptres.
    const long double focusAllowed = 2 * focusSum / trials;
    const long double powerAllowed = 2 * powerSum / trials;
    // The width is judged before the position, otherwise a very wide interval would pass by
    // containing nearly anything.
    if (!lesson::NoWiderThan(focusError, focusAllowed)) {
        return {false, QStringLiteral("Интервал шире, чем позволяют приборы: ΔF не больше %1 см.")
                           .arg(lesson::LimitText(focusAllowed))};
    }
    if (!lesson::NoWiderThan(powerError, powerAllowed)) {
        return {false, QStringLiteral("Интервал шире, чем позволяют приборы: ΔD не больше %1 дптр.")
                           .arg(lesson::LimitText(powerAllowed))};
    }
    // Millimetres become centimetres and dioptres: 35 mm would be 3.5 cm and 28.57 dioptres.
    const long double hiddenFocus = hiddenFocusMm / 10.0L;
    const long double hiddenPower = 1000.0L / hiddenFocusMm;
    if (!lesson::Holds(focus, focusError, hiddenFocus))
        return {false, QStringLiteral("Истинное значение F вне вашего интервала.")};
    if (!lesson::Holds(power, powerError, hiddenPower))
        return {false, QStringLiteral("Истинное значение D вне вашего интервала.")};
    return {true, QString()};
}

QString LessonKeyText(const QString& code) {
    // One arg call with all three strings replaces the places in a single pass, so a percent sign
    // in the code is not taken for a place.
    QString text =
        QString::fromUtf8(kStandTitle) +
        QStringLiteral(
            "\n"
            "Ключ урока %1\n"
            "Ответы F ± ΔF и D ± ΔD верны, если каждый интервал содержит значение "
            "варианта, а каждая погрешность не больше удвоенной средней погрешности "
            "опытов: Δd = %2 см, Δf = %3 см.\n\n")
            .arg(code, lesson::NumberText(kDistanceError, 3), lesson::NumberText(kRulerError, 2));
    for (int variant = lesson::kFirstVariant; variant <= lesson::kLastVariant; ++variant) {
        const std::int32_t mm = LessonFocusMm(code, variant);
        text += QStringLiteral("Вариант %1: F = %2 см, D = %3 дптр\n")
                    .arg(variant, 2)
                    .arg(lesson::NumberText(mm / 10.0L, 1))
                    .arg(lesson::NumberText(1000.0L / mm, 2), 6);
    }
    return text;
}

}  // namespace focuslab
