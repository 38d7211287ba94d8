// What a plot shows, as text for a screen reader: the title, the range, the
// marked maxima, the nodes, how the curve ends and what else is drawn. Made
// from the run's analysis, the same facts the Protokoll lists.
#pragma once

#include <model/EarlierRuns.h>
#include <solver/RunAnalysis.h>

#include <QString>

// Of the maxima a description names so many; it says how many there are.
inline constexpr int kDescribedMaxima = 5;

struct TPlotFacts {
    model::TQuantity quantity = model::TQuantity::Probability;
    bool drawn = false;  // the picture is still the blank one otherwise
    QString title;       // as drawn
    long double xmax = 0; // m, the plot's right end
    bool ran = false;     // the plot holds a run's samples
    // Of the run the plot shows; null before the first run and while a run
    // is not analysed (one that failed on its way).
    const solver::RunAnalysis *analysis = nullptr;
    int earlierCurves = 0; // grey curves drawn under the plot's own
    bool exactCurve = false;
};

// "Diagramm W(r)", "Diagramm Psi(r)".
QString PlotName(model::TQuantity quantity);

// For instance "H:  -13,6057 eV. r von 0 bis 390 pm. 1 Maximum: 52,92 pm.
// 0 Knoten. Die Kurve klingt ab."
QString DescribePlot(const TPlotFacts &facts);
