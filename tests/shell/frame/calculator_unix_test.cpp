// «Калькулятор» on Linux: the first desktop calculator on the PATH; with none, nothing happens.
#include <gtest/gtest.h>

#include "shell/frame/calculator.h"
#include "shell/frame/probe_form.h"

namespace {

TEST(LabForm, CalculatorMissingChangesNothing) {
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", "/nonexistent-dir-for-lab-tests");
    EXPECT_FALSE(LaunchCalculator());
    ProbeForm form;
    form.Button3Click();  // must neither throw nor show anything
    qputenv("PATH", oldPath);
    EXPECT_FALSE(CalculatorCandidates().isEmpty());
}

}  // namespace
