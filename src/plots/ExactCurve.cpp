/*
 * Draws the exact curve in dashes when the options show it and its range and step count equal the
 * plot's. The plot's area gives the column of x = 0, TColumnSamples picks the sample for each
 * column from there, and SafeRow maps its value to a row without raising.
 */
#include "plots/ExactCurve.h"

#include "plots/PlotArea.h"
#include "plots/UFunction.h"

#include <solver/ExactStates.h>

#include <algorithm>
#include <optional>

void PaintExactCurve(vcl::TCustomCanvas &canvas, const TFunction &plot, const model::Calculation &calculation,
                     model::TQuantity quantity)
{
    if (!calculation.Options().ExactSolutionShown())
        return;
    const solver::ExactCurve *curve = calculation.Evaluation().ExactCurveOfRun();
    if (!curve || curve->XMax() != plot.XMax() || curve->Steps() != plot.Count())
        return;
    const TPlotArea area = plot.Area();
    const std::optional<std::int32_t> column0 = area.SafeColumn(0);
    if (!column0)
        return;
    const std::int64_t c0 = *column0;
    const std::int64_t width = area.width;
    // TColumnSamples divides by width - c0, so c0 must stay below width.
    if (c0 >= width || c0 < -1)
        return;
    canvas.Pen().Color = kExactColor;
    const TColumnSamples columns{c0, width, plot.Count()};
    // Only inside what Draw clears: the bitmap can be larger than the
    // control, and what lies outside would stay after the box is off.
    const int lastColumn = area.width - 2, lastRow = area.height - 2;
    bool drawing = false;
    // Dashes of 6 columns with gaps of 4.
    for (std::int64_t t = std::max<std::int64_t>(c0, 0); t <= lastColumn; ++t) {
        // The pattern counts from c0: with c0 = 0, columns 0 to 5 are joined, 6 to 9 are skipped
        // and 10 starts the next dash.
        const bool on = (t - c0) % 10 < 6;
        const auto k = static_cast<std::int32_t>(columns.At(t));
        const std::optional<std::int32_t> row =
            on ? area.SafeRow(quantity == model::TQuantity::Psi ? curve->Psi(k) : curve->W(k)) : std::nullopt;
        // Leaving the picture lifts the pen as a gap does, so the next row inside starts with
        // MoveTo and no line bridges the break.
        if (!row || *row < 0 || *row > lastRow) {
            drawing = false;
            continue;
        }
        if (drawing)
            canvas.LineTo(static_cast<int>(t), *row);
        else
            canvas.MoveTo(static_cast<int>(t), *row);
        drawing = true;
    }
    canvas.Pen().Color = vcl::clBlack;
}
