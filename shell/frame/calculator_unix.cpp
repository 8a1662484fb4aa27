// The calculator on Linux: the first of the desktops' calculators found on the PATH.
#include <QProcess>
#include <QStandardPaths>

#include "shell/frame/calculator.h"

QStringList CalculatorCandidates() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("qalculate-qt"),
            QStringLiteral("speedcrunch"),      QStringLiteral("xcalc")};
}

bool LaunchCalculator() {
    // Each press starts one more calculator; the stand neither waits for nor tracks it.
    for (const QString& name : CalculatorCandidates()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return QProcess::startDetached(path, {});
    }
    return false;
}
