// The error of the study's E(N) over N, both on logarithmic axes: one line
// per range and a guide of slope -1, the first order of the Euler scheme.
#pragma once

#include <solver/ConvergenceStudy.h>
#include <vcl/Graphics.h>

#include <QSize>
#include <QString>

#include <vector>

struct TConvergenceSeries {
    QString label; // "xmax = 390 pm"
    vcl::TColor color;
    std::vector<std::pair<std::int32_t, long double>> points; // N, |E(N) - E exact| > 0
};

// The two ranges of a study's rows against the exact level.
std::vector<TConvergenceSeries> ConvergenceSeries(const std::vector<solver::StudyRow> &rows, long double exact);

// title: over the rest, e.g. "Konvergenz für H, 1s"; none leaves it out.
void PaintConvergence(vcl::TCustomCanvas &canvas, QSize size, const std::vector<TConvergenceSeries> &series,
                      const QString &title = {});

QString DescribeConvergence(const std::vector<TConvergenceSeries> &series);
