// main() of the benchmarks that need a QApplication: offscreen, at Qt's
// default offscreen screen (800 x 800) or, with --large-screen, at
// 1600 x 1000 from the offscreen platform's config file.
#pragma once

#include <model/Calculation.h>
#include <rtl/SysUtils.h>

#include <QApplication>
#include <QByteArray>
#include <QObject>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

// Windows a benchmark keeps from one run to the next. Qt needs every widget
// gone before the QApplication: one destroyed after it (a static, or a
// global reset at the end of main) crashes at exit.
inline std::vector<std::unique_ptr<QObject>> &KeptObjects()
{
    static std::vector<std::unique_ptr<QObject>> kept;
    return kept;
}

template <class T>
T *KeepWhileAppRuns(std::unique_ptr<T> object)
{
    T *kept = object.get();
    KeptObjects().push_back(std::move(object));
    return kept;
}

// The model of the windows kept; made before them and gone after them.
inline model::Calculation &Calculation()
{
    static model::Calculation calculation;
    return calculation;
}

// Declared after the QApplication, so it runs before the application's
// destructor on every way out of main.
struct ReleaseKeptObjects {
    ReleaseKeptObjects() = default;
    ReleaseKeptObjects(const ReleaseKeptObjects &) = delete;
    ReleaseKeptObjects &operator=(const ReleaseKeptObjects &) = delete;
    ~ReleaseKeptObjects()
    {
        auto &kept = KeptObjects();
        while (!kept.empty())
            kept.pop_back(); // newest first
    }
};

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
    const ReleaseKeptObjects release;
    rtl::SetDecimalSeparator(',');
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
