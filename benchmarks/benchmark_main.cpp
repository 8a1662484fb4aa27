// Main of the benchmarks: one QApplication on the offscreen platform, set up as the programs set
// it up (title, style, icon) so that the scene benchmarks build their forms as the programs do,
// then Google Benchmark's own command line. In a browser's page (LAB_BENCHMARKS_IN_PAGE) there is
// no command line: the page runs them all with JSON results in its console, then logs "end".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <vector>

#include "shell/frame/fonts.h"
#include "shell/frame/labform.h"

int main(int argc, char** argv) {
#ifdef LAB_BENCHMARKS_IN_PAGE
    // The page's only platform is the browser's; the options a command line would give.
    char format[] = "--benchmark_format=json";
    std::vector<char*> args{argv[0], format, nullptr};
    argc = 2;
    argv = args.data();
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    PinLabFonts();
    QApplication app(argc, argv);
    InitLabApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifdef LAB_BENCHMARKS_IN_PAGE
    std::printf("end\n");
    std::fflush(stdout);
#endif
    return 0;
}
