/*
 * Maps world points to pixels by linear scaling over the window, and sets the two text fonts. The
 * safe variants return no value where a point has no usable pixel.
 */
#include "plots/PlotArea.h"

#include <rtl/Math.h>
#include <vcl/Graphics.h>

#include <algorithm>
#include <cmath>

namespace fp = rtl::fp;

std::int32_t TPlotArea::Column(long double x) const
{
    return fp::RoundToPixel(fp::Mul(fp::Div(fp::Sub(x, xMin), fp::Sub(xMax, xMin)), width));
}

std::int32_t TPlotArea::Row(long double y) const
{
    // Measured down from yMax, since rows grow downwards: for -1 to 1 on 200 rows, y = 0.5 gives
    // row 50.
    return fp::RoundToPixel(fp::Mul(fp::Div(fp::Sub(yMax, y), fp::Sub(yMax, yMin)), height));
}

std::optional<std::int32_t> TPlotArea::SafeColumn(long double x) const
{
    try {
        return Column(x);
    } catch (const rtl::Exception &) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> TPlotArea::SafeRow(long double y) const
{
    const long double r = (yMax - y) / (yMax - yMin) * height;
    if (std::isnan(r))
        return std::nullopt;
    // Clamping comes before the cast, because converting an out-of-range value to an integer is
    // undefined.
    return static_cast<std::int32_t>(std::rint(std::clamp(r, -1e9L, 1e9L)));
}

void UseTitleFont(vcl::TFont &font)
{
    font.Size = 16;
    font.Style = vcl::Styles(vcl::fsUnderline);
}

void UseTextFont(vcl::TFont &font)
{
    font.Style = 0;
    font.Size = 12;
}
