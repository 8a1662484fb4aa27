// The calculator on Windows: the system's own, through the shell.
#include <windows.h>
// shellapi.h needs the declarations of windows.h first.
#include <shellapi.h>

#include "shell/frame/calculator.h"

QStringList CalculatorCandidates() {
    return {QStringLiteral("calc.exe")};
}

bool LaunchCalculator() {
    // Windows' own calculator, found by the shell whatever PATH holds; values up to 32 are errors.
    auto r = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", L"calc.exe", nullptr, nullptr, SW_SHOWNORMAL));
    return r > 32;
}
