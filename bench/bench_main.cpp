// Main of the benchmarks: one QApplication on the offscreen platform, set up as the programs set
// it up (title, style, icon) so that the scene benchmarks build their forms as the programs do,
// then Google Benchmark's own command line.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "shell/frame/labform.h"
#include "shell/platform/desktop.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PinLabFonts();
    QApplication app(argc, argv);
    InitLabApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
