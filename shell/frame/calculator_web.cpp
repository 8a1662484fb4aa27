// The calculator in a browser: the lab's own.
#include "shell/frame/calculator.h"

QStringList CalculatorCandidates() {
    return {};
}

// A page cannot start a program of the machine's: the lab's own calculator opens instead.
bool LaunchCalculator() {
    TLabCalculator::Open();
    return true;
}
