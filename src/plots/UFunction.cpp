#include "plots/UFunction.h"

#include <rtl/Math.h>
#include <solver/Constants.h>
#include <solver/Maxima.h>

#include <QPainter>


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
    SetCount(100000);
    FXMin = -1;
    FXMax = 1;
    FYMin = -1;
    FYMax = 1;
}

TFunction::~TFunction() = default;

rtl::SampleBuffer &TFunction::OwnSamples()
{
    if (FValues != &FOwnValues) {
        FOwnValues.Assign(*FValues);
        FValues = &FOwnValues;
    }
    return FOwnValues;
}

void TFunction::SetCount(std::int32_t n) { OwnSamples().Resize(n); }

TPlotArea TFunction::Area() const { return {FXMin, FXMax, FYMin, FYMax, Width(), Height()}; }

void TFunction::WorldToPixel(long double x, long double y, std::int32_t &px, std::int32_t &py)
{
    const TPlotArea area = Area();
    px = area.Column(x);
    py = area.Row(y);
}

std::int32_t TFunction::Row(long double y) const { return Area().Row(y); }

// Drawing: Draw, DrawDecorations, DrawAxes, DrawScales, DrawMaximumMarkers.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace {

// Beyond this many ticks a scale part is drawn by the rules below instead
// of the running sum, which would take too long or never end.
constexpr long double kMaxTicks = 1000;

// Columns this far left of the bitmap cannot touch it, not even with the
// 2-pixel pen; more of them than this are skipped (see Draw).
constexpr std::int64_t kMaxHiddenColumns = 1 << 16;

// Pixel offsets next to a clamped coordinate must not wrap.
std::int32_t Shift(std::int32_t v, std::int64_t d)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v + d, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// 10^k as an exact integer power: binary powering, each product rounded
// to extended; a negative k takes the reciprocal.
long double PowerOfTen(std::int64_t k)
{
    std::uint64_t e = k < 0 ? static_cast<std::uint64_t>(-k) : static_cast<std::uint64_t>(k);
    long double base = 10;
    long double r = 1;
    while (e > 0) {
        while ((e & 1) == 0) {
            e >>= 1;
            base = fp::Mul(base, base);
        }
        --e;
        r = fp::Mul(r, base);
    }
    return k < 0 ? fp::Div(1, r) : r;
}

// A step between m/15 and m/3: a power of ten, its tenth, or a fifth of that.
long double Step(long double m)
{
    const std::int64_t k = fp::Trunc(fp::Log10(m));
    long double s = PowerOfTen(k);
    if (s > m)
        s = fp::Div(s, 10);
    if (m <= fp::Mul(3, s))
        s = fp::Div(s, 5);
    return s;
}

QString Label(long double v, int precision, int expDigits)
{
    return QString::fromStdString(rtl::FloatToStrGeneral(v, precision, expDigits));
}

// A positive value rounded to four significant digits as (digits, decimal
// exponent), where a quick scaling decides that safely: far from the
// halfway point and from the decade's ends, so the exact conversion cannot
// round otherwise. Equal keys mean equal labels; no key: write the label.
struct FourDigits {
    long double digits;
    int exponent;
    bool operator==(const FourDigits &) const = default;
};

// The decade of the last value looked at: 10^(k - 3) as std::pow gives it.
struct TDecade {
    int k = 0;
    long double scale = 0;
};

std::optional<FourDigits> QuickFourDigits(long double v, TDecade &decade)
{
    if (!(v > 0) || !rtl::fp::IsFinite(v))
        return std::nullopt;
    constexpr long double kMargin = 1e-6L;
    // The decade of the value before when v lies well inside it: then
    // floor(log10(v)) is that k too, and the scale the same number.
    long double s = decade.scale > 0 ? v / decade.scale : 0;
    if (!(s >= 1000 + kMargin && s <= 10000 - kMargin)) {
        const int k = static_cast<int>(std::floor(std::log10(v)));
        decade = {k, std::pow(10.0L, static_cast<long double>(k - 3))};
        s = v / decade.scale;
    }
    if (!(s >= 1000 + kMargin && s <= 10000 - kMargin))
        return std::nullopt;
    const long double whole = std::floor(s), f = s - whole;
    if (std::fabs(f - 0.5L) < kMargin)
        return std::nullopt;
    return FourDigits{f > 0.5L ? whole + 1 : whole, decade.k};
}

} // namespace

void TFunction::BeginDraw(const QString &title, vcl::TCanvas &canvas)
{
    FTitle = title;
    FAsDrawn = true;
    FDrawnValues = FValues;
    FDrawnVersion = FValues->Version();
    FDrawnSize = size();
    FDrawnPen = canvas.Pen();
    FDrawnBrush = canvas.Brush();
    FDrawnFont = canvas.Font();
}

// Every drawing starts by filling 0..Width x 0..Height opaquely (with the
// frame); over a bitmap no larger, nothing of a drawing before it shows.
void TFunction::DropCoveredDrawing()
{
    if (HasWaitingDrawing() && HasBitmap() && Width() >= Bitmap().width() && Height() >= Bitmap().height())
        DropWaitingDrawing();
}

void TFunction::Draw(const QString &title)
{
    DropCoveredDrawing();
    vcl::TCanvas &canvas = Canvas();
    BeginDraw(title, canvas);
    Paint(canvas);
}

void TFunction::DrawLater(const QString &title)
{
    DropCoveredDrawing();
    vcl::TCanvas &canvas = Canvas();
    if (canvas.Recording()) {
        BeginDraw(title, canvas);
        Paint(canvas);
        return;
    }
    BeginDraw(title, canvas);
    if (!FRecording)
        FRecording = std::make_unique<TRecordedDrawing>();
    TRecordedDrawing &recording = *FRecording;
    recording.Start(canvas);
    // Also when the drawing raises: what it drew up to there waits, and the
    // canvas is left as that drawing would have left it.
    struct Leave {
        TFunction &plot;
        vcl::TCanvas &canvas;
        ~Leave()
        {
            plot.FRecording->LeaveStateOn(canvas);
            plot.DrawWhenWanted([&plot = plot](vcl::TCanvas &c) { plot.FRecording->Replay(c); });
        }
    } leave{*this, canvas};
    Paint(recording);
}

const std::vector<std::int32_t> &TFunction::Maxima()
{
    if (FMaxima.samples != FValues || FMaxima.version != FValues->Version()) {
        std::vector<std::int32_t> at;
        const std::span<const long double> v = Samples();
        for (std::int32_t i = solver::NextMaximum(v, 2); i != solver::kNoMaximum; i = solver::NextMaximum(v, i + 1))
            at.push_back(i);
        FMaxima = {FValues, FValues->Version(), std::move(at), 0, {}};
    }
    return FMaxima.at;
}

void TFunction::Paint(vcl::TCustomCanvas &canvas)
{
    FCanvas = &canvas;
    struct Done {
        vcl::TCustomCanvas *&canvas;
        ~Done() { canvas = nullptr; }
    } done{FCanvas};
    // One repaint at the end, also when a step below raises: the picture
    // drawn so far is shown.
    const vcl::TCanvasBatch batch(canvas);
    canvas.Rectangle(0, 0, Width(), Height());
    if (OnDrawBackground)
        OnDrawBackground(canvas);
    const std::int32_t count = Count();
    const long double dx = fp::Div(FXMax, count);
    DrawDecorations(dx);

    canvas.Pen().Color = vcl::clRed;
    const long double *values = FValues->Samples().data();
    WorldToPixel(0, values[0], FPx, FPy);
    canvas.MoveTo(FPx, FPy);
    const std::int64_t c0 = FPx;
    const std::int64_t width = Width();
    const TColumnSamples columns{c0, width, count};
    const auto row = [&](std::int64_t t) { return Row(values[columns.At(t)]); };
    std::int64_t t = c0 + 1;
    // With world x = 0 far left of the picture (XMin > 0 over a narrow
    // range) the segments up to column -2 draw nothing; beyond
    // kMaxHiddenColumns of them the curve starts from column -2 instead,
    // and their samples are not read.
    if (-1 - t > kMaxHiddenColumns) {
        t = -1;
        FPy = row(t - 1);
        canvas.MoveTo(static_cast<int>(t - 1), FPy);
    }
    for (; t <= width; ++t) {
        FPy = row(t);
        canvas.LineTo(static_cast<int>(t), FPy);
    }
    canvas.Pen().Color = vcl::clBlack;
}

bool TFunction::DrawVector(QPainter &painter)
{
    if (!FAsDrawn || size() != FDrawnSize || FValues != FDrawnValues || FValues->Version() != FDrawnVersion)
        return false;
    // The plot's last mapped point stays that of the bitmap's drawing.
    const std::int32_t px = FPx, py = FPy;
    struct Keep {
        TFunction &plot;
        std::int32_t px, py;
        ~Keep() { plot.FPx = px, plot.FPy = py; }
    } keep{*this, px, py};
    vcl::TPainterCanvas canvas(painter, Bitmap().size());
    canvas.Pen() = FDrawnPen;
    canvas.Brush() = FDrawnBrush;
    canvas.Font() = FDrawnFont;
    try {
        Paint(canvas);
    } catch (const rtl::Exception &) {
        // The bitmap's Draw stopped at the same operation.
    }
    return true;
}

void TFunction::DrawDecorations(long double dx)
{
    vcl::TCustomCanvas &canvas = *FCanvas;
    std::optional<TTextPlaces> places;
    if (FProjectorLayout) {
        // The title goes first; it is drawn last, as always.
        places.emplace(canvas);
        const vcl::TFont font = canvas.Font();
        UseTitleFont(canvas.Font());
        places->Take(places->Box(kTitleAt.x(), kTitleAt.y(), FTitle));
        canvas.Font() = font;
    }
    FPlaces = places ? &*places : nullptr;
    struct Done {
        TTextPlaces *&places;
        ~Done() { places = nullptr; }
    } done{FPlaces};
    DrawAxes();
    DrawScales();
    DrawMaximumMarkers(dx);
    UseTitleFont(canvas.Font());
    canvas.TextOut(kTitleAt.x(), kTitleAt.y(), FTitle);
    UseTextFont(canvas.Font());
}

void TFunction::DrawAxes()
{
    vcl::TCustomCanvas &canvas = *FCanvas;
    WorldToPixel(FXMin, 0, FPx, FPy);
    canvas.MoveTo(FPx, FPy);
    WorldToPixel(FXMax, 0, FPx, FPy);
    canvas.LineTo(FPx, FPy);
    WorldToPixel(0, FYMin, FPx, FPy);
    canvas.MoveTo(FPx, FPy);
    WorldToPixel(0, FYMax, FPx, FPy);
    canvas.LineTo(FPx, FPy);
}

namespace {

// Maps as WorldToPixel does, keeping the last point in the scale.
QPoint Map(TScale &scale, const TPlotArea &area, long double x, long double y)
{
    scale.px = area.Column(x);
    scale.py = area.Row(y);
    return {*scale.px, *scale.py};
}

// Runs addTicks; a fault ends the scale with the ticks made so far.
template <class F>
TScale Collect(F addTicks)
{
    TScale scale;
    try {
        addTicks(scale);
    } catch (...) {
        scale.fault = std::current_exception();
    }
    return scale;
}

// A y tick: from a little right of the axis (positive ticks reach 3 pixels
// further) to its left, and the label at a fixed column.
void AddYTick(TScale &scale, const TPlotArea &a, long double y, int extraRight, int labelColumn)
{
    TTick tick;
    const QPoint right = Map(scale, a, fp::Div(fp::Mul(3, fp::Sub(a.xMax, a.xMin)), a.width), y);
    tick.from = QPoint(Shift(right.x(), extraRight), right.y());
    tick.to = Map(scale, a, fp::Div(fp::Mul(-3, fp::Sub(a.xMax, a.xMin)), a.height), y);
    tick.labelAt = QPoint(labelColumn, Shift(tick.to.y(), -5));
    scale.ticks.push_back(tick);
    scale.ticks.back().label = Label(y, 3, 2);
}

} // namespace

TScale XScale(const TPlotArea &a)
{
    return Collect([&](TScale &scale) {
        const long double c = Step(a.xMax);
        long double x = fp::Add(c, static_cast<long double>(fp::Trunc(a.xMin)));
        // Only an |XMin| of 1 or more against a far smaller XMax gives more
        // than kMaxTicks x ticks; they would lie closer than a pixel, and far
        // enough out x + c no longer moves. That scale is left out.
        if (!((a.xMax - x) / c <= kMaxTicks))
            return;
        do {
            const long double h = fp::Div(fp::Mul(4, fp::Sub(a.yMax, a.yMin)), a.width);
            TTick tick;
            const QPoint top = Map(scale, a, x, h);
            tick.from = QPoint(top.x(), Shift(top.y(), -5));
            const QPoint bottom = Map(scale, a, x, -h);
            tick.to = QPoint(bottom.x(), Shift(bottom.y(), 5));
            tick.labelAt = QPoint(Shift(bottom.x(), -10), Shift(bottom.y(), 5));
            // The line stands even when its label cannot be made.
            scale.ticks.push_back(tick);
            scale.ticks.back().label =
                Label(fp::Mul(x, solver::kMetresToPicometres), 15, 0) + QStringLiteral(" pm");
            x = fp::Add(x, c);
        } while (x < a.xMax);
    });
}

TScale YScaleAbove(const TPlotArea &a)
{
    return Collect([&](TScale &scale) {
        if (!(a.yMax > 0))
            return;
        const long double g = Step(a.yMax);
        long double y = g;
        while (y < a.yMax) {
            AddYTick(scale, a, y, 3, 10);
            y = fp::Add(y, g);
        }
    });
}

TScale YScaleBelow(const TPlotArea &a)
{
    return Collect([&](TScale &scale) {
        // Below zero the ticks keep the step g of the range above zero while
        // that gives at most kMaxTicks of them. With g = 0 (YMax <= 0) they
        // would never end, and against a YMin such as -1.3e14 they would
        // number about 1e14; then they take the step of M = -YMin instead,
        // 3 to 15 ticks.
        long double g = a.yMax > 0 ? Step(a.yMax) : 0;
        if (a.yMin < 0 && (g == 0 || -a.yMin / g > kMaxTicks))
            g = Step(-a.yMin);
        long double y = -g;
        while (y > a.yMin) {
            AddYTick(scale, a, y, 0, 5);
            y = fp::Sub(y, g);
        }
    });
}

void TFunction::DrawScale(const TScale &scale)
{
    vcl::TCustomCanvas &canvas = *FCanvas;
    for (const TTick &tick : scale.ticks) {
        canvas.MoveTo(tick.from.x(), tick.from.y());
        canvas.LineTo(tick.to.x(), tick.to.y());
        if (!tick.label.isEmpty())
            canvas.TextOut(tick.labelAt.x(), tick.labelAt.y(), tick.label);
    }
    if (scale.px)
        FPx = *scale.px;
    if (scale.py)
        FPy = *scale.py;
    if (scale.fault)
        std::rethrow_exception(scale.fault);
}

void TFunction::DrawScales()
{
    const TPlotArea area = Area();
    if (!FPlaces) {
        DrawScale(XScale(area));
        DrawScale(YScaleAbove(area));
        DrawScale(YScaleBelow(area));
        return;
    }
    TScale x = XScale(area);
    FPlaces->ThinXScale(x, area.width);
    DrawScale(x);
    TScale above = YScaleAbove(area);
    FPlaces->Thin(above);
    DrawScale(above);
    TScale below = YScaleBelow(area);
    FPlaces->Thin(below);
    DrawScale(below);
}

void TFunction::DrawMaximumMarkers(long double dx)
{
    vcl::TCustomCanvas &canvas = *FCanvas;
    canvas.Pen().Width = 1;
    canvas.Pen().Style = vcl::psDot;
    canvas.Pen().Color = vcl::clBlue;
    canvas.Font().Color = vcl::clBlue;

    const std::span<const long double> v = Samples();
    const TPlotArea area = Area();
    // The same mappings as WorldToPixel, each made once: the row of y = 0
    // is every marker's, and a marker's column is that of its x.
    std::optional<std::int32_t> axisRow;
    const int labelTop = MarkerLabelTop(area);
    // Neighbouring maxima mostly share their label: it is written once.
    // The labels follow from the indices and dx alone; a redraw of the same
    // run at the same spacing takes them as made before.
    const std::vector<std::int32_t> &at = Maxima();
    std::vector<QString> &labels = FMaxima.labels;
    const bool made = !labels.empty() && labels.size() == at.size() && FMaxima.labelsDx == dx && std::signbit(FMaxima.labelsDx) == std::signbit(dx);
    if (!made) {
        labels.clear();
        labels.reserve(at.size());
        FMaxima.labelsDx = dx;
    }
    QString label;
    std::optional<FourDigits> labelDigits;
    TDecade decade;
    for (std::size_t j = 0; j < at.size(); ++j) {
        const std::int32_t i = at[j];
        const long double x = fp::Mul(static_cast<long double>(i), dx);
        FPx = area.Column(x);
        if (!axisRow)
            axisRow = area.Row(0);
        FPy = *axisRow;
        const std::int32_t axisX = FPx, axisY = FPy;
        canvas.MoveTo(FPx, FPy);
        FPy = area.Row(v[i]);
        canvas.LineTo(FPx, FPy);
        FPx = axisX; // the axis point again, as mapped above
        FPy = axisY;
        if (!made) {
            const long double pm = fp::Mul(x, solver::kMetresToPicometres);
            const std::optional<FourDigits> digits = QuickFourDigits(pm, decade);
            if (!digits || digits != labelDigits)
                label = Label(pm, 4, 1) + QStringLiteral(" pm");
            labelDigits = digits;
            labels.push_back(label);
        }
        const int labelLeft = Shift(FPx, -20);
        if (!FPlaces)
            canvas.TextOut(labelLeft, labelTop, labels[j]);
        else if (const std::optional<int> top = FPlaces->PlaceMarkerLabel(labelLeft, labelTop, area.height, labels[j]))
            canvas.TextOut(labelLeft, *top, labels[j]);
    }

    canvas.Pen().Width = 2;
    canvas.Font().Color = vcl::clBlack;
    canvas.Pen().Color = vcl::clBlack;
    canvas.Pen().Style = vcl::psSolid;
}
