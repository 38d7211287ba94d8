// main() of the benchmarks that need a QApplication: offscreen, at Qt's
// default offscreen screen (800 x 800) or, with --large-screen, at
// 1600 x 1000 from the offscreen platform's config file.
#pragma once

#include <rtl/SysUtils.h>

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstring>

// Picks the offscreen platform and screen for the QApplication to come.
inline void ChooseScreen(int &argc, char **argv)
{
    QByteArray platform("offscreen");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--large-screen") == 0) {
            platform += ":configfile=" LARGE_SCREEN_CONFIG;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    qputenv("QT_QPA_PLATFORM", platform);
}

inline int RunQtBenchmarks(int argc, char **argv)
{
    ChooseScreen(argc, argv);
    QApplication app(argc, argv);
    rtl::SetDecimalSeparator(',');
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
