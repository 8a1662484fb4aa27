/*
 * Fills the record through which the lesson layer presents this stand: texts, table columns and
 * two callbacks. The callbacks hand each row and the finished table to the rules shared with the
 * answer key, and the hidden wavelength is worked out only when an answer is judged.
 */
#include "spectrolab/lesson.h"

#include "spectrolab/lessonrules.h"
#include "spectrolab/stand.h"

namespace spectrolab {

LessonStand Lesson() {
    LessonStand b;
    b.stand = QString::fromUtf8(kStandName);
    b.goal = QStringLiteral("Измерить длину световой волны с помощью дифракционной решётки.");
    b.equipment = QStringLiteral(
        "Источник света, дифракционная решётка с постоянной d, линза с фокусным расстоянием "
        "F = 50 см и экран со шкалой в её фокальной плоскости.");
    // The order is a contract: CheckTrial and Judge read the typed cells by position, as d, k, y,
    // λ.
    b.columns = {
        {QStringLiteral("d·10⁵, м"),
         QStringLiteral("Постоянная решетки d, в единицах 10 в степени минус 5 метра")},
        {QStringLiteral("k"), QStringLiteral("Порядок максимума k")},
        {QStringLiteral("y, см"), QStringLiteral("Координата максимума y, см")},
        {QStringLiteral("λ, нм"), QStringLiteral("Длина волны λ, нм")},
    };
    b.instrumentErrors = {
        QStringLiteral("Δy = 0,005 см (половина последнего разряда отсчёта y)"),
        QStringLiteral("d и k заданы точно"),
    };
    b.formula = QStringLiteral(
        "λ = y·d / (k·F), F = 50 см; в нанометрах λ = 200·y·d / k; "
        "погрешность опыта Δλ = λ·Δy / y");
    b.answers = {{QStringLiteral("λ"), QStringLiteral("нм"), QStringLiteral("Длина волны")}};
    b.checkTrial = [](const QStringList& row) { return CheckTrial(row); };
    // The wavelength is derived afresh from code and variant, so nothing here has to store it.
    b.judge = [](const QString& code, int variant, const QList<QStringList>& rows,
                 const QStringList& answers) {
        return Judge(rows, answers, LessonWavelength(code, variant));
    };
    return b;
}

}  // namespace spectrolab
