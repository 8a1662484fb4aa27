/*
 * Fills one record with the lens stand's texts, table columns and two callbacks, through which the
 * lesson layer checks a row or a whole table. The callbacks forward to CheckTrial and Judge, which
 * hold the rules.
 */
#include "focuslab/lesson.h"

#include "focuslab/lessonrules.h"
#include "focuslab/stand.h"

namespace focuslab {

LessonStand Lesson() {
    LessonStand b;
    b.stand = QString::fromUtf8(kStandName);
    b.goal = QStringLiteral(
        "Определить фокусное расстояние и оптическую силу собирающей линзы по формуле тонкой "
        "линзы.");
    b.equipment = QStringLiteral(
        "Свеча, собирающая линза «X» на главной оптической оси, шкала расстояния от свечи "
        "до линзы и линейка с миллиметровыми делениями.");
    // CheckTrial and Judge read the cells of a row by index in this order, d, f, F, D, so a column
    // moved here must move there too.
    b.columns = {
        {QStringLiteral("d, см"), QStringLiteral("Расстояние от свечи до линзы d, см")},
        {QStringLiteral("f, см"), QStringLiteral("Расстояние от линзы до изображения f, см")},
        {QStringLiteral("F, см"), QStringLiteral("Фокусное расстояние F, см")},
        {QStringLiteral("D, дптр"), QStringLiteral("Оптическая сила D, дптр")},
    };
    // These figures are plain text, while the limits are computed from kDistanceError and
    // kRulerError; change them together.
    b.instrumentErrors = {
        QStringLiteral("Δd = 0,005 см (половина последнего разряда отсчёта d)"),
        QStringLiteral("Δf = 0,05 см (половина цены деления линейки, 1 мм)"),
    };
    b.formula = QStringLiteral(
        "1/F = 1/d + 1/f, F = d·f / (d + f), D = 100 / F (F в см); "
        "ΔF = F²·(Δd/d² + Δf/f²), ΔD = D·ΔF / F");
    b.answers = {
        {QStringLiteral("F"), QStringLiteral("см"), QStringLiteral("Фокусное расстояние")},
        {QStringLiteral("D"), QStringLiteral("дптр"), QStringLiteral("Оптическая сила")},
    };
    b.checkTrial = [](const QStringList& row) { return CheckTrial(row); };
    // The hidden focal length is derived anew at each judging, so the record itself never holds
    // it.
    b.judge = [](const QString& code, int variant, const QList<QStringList>& rows,
                 const QStringList& answers) {
        return Judge(rows, answers, LessonFocusMm(code, variant));
    };
    return b;
}

}  // namespace focuslab
