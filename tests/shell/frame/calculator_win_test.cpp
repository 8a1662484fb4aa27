// «Калькулятор» on Windows: Windows' own calculator, which the shell always finds.
#include <gtest/gtest.h>

#include <QProcess>

#include "shell/frame/calculator.h"
#include "shell/frame/probe_form.h"

namespace {

TEST(LabForm, CalculatorIsWindowsOwnThroughTheShell) {
    // The shell finds calc.exe in Windows' own folders, not on PATH.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", "C:\\nonexistent-dir-for-lab-tests");
    EXPECT_TRUE(LaunchCalculator());
    qputenv("PATH", oldPath);
    QProcess::execute(QStringLiteral("taskkill"),
                      {QStringLiteral("/f"), QStringLiteral("/im"), QStringLiteral("calc.exe")});
}

}  // namespace
