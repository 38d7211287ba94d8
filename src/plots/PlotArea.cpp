#include "plots/PlotArea.h"

#include <rtl/Math.h>

namespace fp = rtl::fp;

std::int32_t TPlotArea::Column(long double x) const
{
    return fp::RoundToPixel(fp::Mul(fp::Div(fp::Sub(x, xMin), fp::Sub(xMax, xMin)), width));
}

std::int32_t TPlotArea::Row(long double y) const
{
    return fp::RoundToPixel(fp::Mul(fp::Div(fp::Sub(yMax, y), fp::Sub(yMax, yMin)), height));
}
