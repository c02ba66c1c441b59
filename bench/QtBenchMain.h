#pragma once
// The whole main of a benchmark program that needs a QApplication, on the offscreen platform
// unless another one is asked for.
#include <QApplication>
#include <benchmark/benchmark.h>

namespace bench {

inline int RunWithQt(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
