/*
 * Keeps a plot's samples and its world window, and maps world points to pixels of the current
 * widget size. A step count n goes with n + 1 samples, so both ends of the range have one.
 */
#include "UFunction.h"

#include <Math.h>

namespace fp = rtl::fp;

TFunction::TFunction(QWidget *parent, int left, int top, int height, int width) : vcl::TImage(nullptr)
{
    setParent(parent);
    SetLeft(left);
    SetTop(top);
    SetHeight(height);
    SetWidth(width);
    Canvas().Pen().Width = 2; // first canvas use: the bitmap gets this size
    Canvas().Font().Size = 12;
    FCount = 100000;
    FValues.assign(100001, 0.0L);
    FXMin = -1;
    FXMax = 1;
    FYMin = -1;
    FYMax = 1;
}

void TFunction::SetCount(std::int32_t n)
{
    FCount = std::max(n, 0);
    FValues.resize(static_cast<std::size_t>(FCount) + 1, 0.0L);
}

void TFunction::WorldToPixel(long double x, long double y, std::int32_t &px, std::int32_t &py)
{
    px = fp::RoundToPixel(fp::Mul(fp::Div(fp::Sub(x, FXMin), fp::Sub(FXMax, FXMin)), Width()));
    // Pixel rows count downwards, so y is measured from FYMax: in a window of -1 to 1 that is 400
    // pixels high, y = 0.5 gives row 100.
    py = fp::RoundToPixel(fp::Mul(fp::Div(fp::Sub(FYMax, y), fp::Sub(FYMax, FYMin)), Height()));
}

// Drawing: Draw, DrawDecorations, DrawAxes, DrawScales, DrawMaximumMarkers.
void TFunction::Draw(const QString &title)
{
    FTitle = title;
}
void TFunction::DrawDecorations(long double) {}
void TFunction::DrawAxes() {}
void TFunction::DrawScales() {}
void TFunction::DrawMaximumMarkers(long double) {}
