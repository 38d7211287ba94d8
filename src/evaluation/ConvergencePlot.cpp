/*
 * Turns study rows into error series, one per range, and presents them as a double logarithmic
 * picture or as text. ConvergenceSeries groups the rows and drops those without a usable error;
 * PaintConvergence and DescribeConvergence both take its result. The painter first finds the span
 * of the errors, then fixes the scales, and only then draws the axes, the guide, the series and
 * the legend, because every position depends on those scales. It changes the canvas's pen, brush
 * and font as it goes and sets them again between steps.
 */
#include "evaluation/ConvergencePlot.h"
#include "plots/DrawnPicture.h"

#include <rtl/SysUtils.h>
#include <solver/Constants.h>

#include <algorithm>
#include <cmath>

#include <QCoreApplication>

namespace {

QString General(long double v, int precision) { return QString::fromStdString(rtl::FloatToStrGeneral(v, precision, 2)); }

// "10⁻³": a power of ten as text, so that SVG and PDF keep it selectable.
QString Decade(int k)
{
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString exponent;
    // The sign is written separately, so the digits come from the absolute value and each one
    // indexes the table: -12 gives "10⁻¹²".
    for (const QChar d : QString::number(std::abs(k)))
        exponent += QChar(digits[d.digitValue()]);
    return QStringLiteral("10") + (k < 0 ? QStringLiteral("⁻") : QString()) + exponent;
}

} // namespace

std::vector<TConvergenceSeries> ConvergenceSeries(const std::vector<solver::StudyRow> &rows, long double exact)
{
    std::vector<TConvergenceSeries> out;
    long double xmax = 0;
    for (const solver::StudyRow &r : rows) {
        // A new series starts whenever xmax differs from the row before, so rows of one range must
        // stand next to each other. The first series is red, later ones blue.
        if (out.empty() || r.xmax != xmax) {
            xmax = r.xmax;
            out.push_back({QStringLiteral("xmax = ") + General(r.xmax * solver::kMetresToPicometres, 15) +
                               QStringLiteral(" pm"),
                           out.empty() ? vcl::clRed : vcl::clBlue,
                           {}});
        }
        const long double error = std::fabs(r.energy - exact);
        // An error of exactly 0 has no logarithm and would spoil the scale, so such a row is left
        // out, as is one whose energy was not found. The series itself stays, possibly without
        // points.
        if (r.found && error > 0)
            out.back().points.emplace_back(r.steps, error);
    }
    return out;
}

void PaintConvergence(vcl::TCustomCanvas &canvas, QSize size, const std::vector<TConvergenceSeries> &series,
                      const QString &title)
{
    const int w = size.width(), h = size.height();
    int head = 5;
    if (!title.isEmpty()) {
        canvas.Font().Size = 16;
        canvas.Font().Style = vcl::Styles(vcl::fsUnderline);
        canvas.TextOut(10, head, title);
        head += canvas.TextExtent(title).height() + 4;
        canvas.Font().Size = 12;
        canvas.Font().Style = 0;
    }
    const int textHeight = canvas.TextExtent(QStringLiteral("Ag")).height();
    canvas.TextOut(10, head, QCoreApplication::translate("ConvergencePlot", "|E(N) - E exakt| in eV über der Schrittzahl N"));
    // Takes off the starting margin again: head is now 0 without a title, or the title's height
    // plus 4 with one, and is the shift for everything below.
    head -= 5;

    long double lo = 0, hi = 0;
    bool any = false;
    for (const TConvergenceSeries &s : series)
        for (const auto &[n, e] : s.points) {
            const long double l = std::log10(e);
            // The first value sets both bounds; starting from 0 would force the decade of 1 eV
            // into the axis.
            lo = any ? std::min(lo, l) : l;
            hi = any ? std::max(hi, l) : l;
            any = true;
        }
    // Leaving here also guarantees that guide below finds a series with points and is not null
    // when it is read.
    if (!any) {
        canvas.TextOut(10, head + 10 + 2 * textHeight, QCoreApplication::translate("ConvergencePlot", "Keine Werte."));
        return;
    }
    // Slope -1 half a decade under the first point of the last range, where
    // the range matters least: beside the points, not on them.
    const TConvergenceSeries *guide = nullptr;
    for (const TConvergenceSeries &s : series)
        if (!s.points.empty())
            guide = &s;
    // Points hold N and the error themselves, so both logarithms are taken here. A first point of
    // N = 1000 with error 0.1 gives guideX = 3 and guideY = -1.5, hence a guide from -1.5 at N =
    // 10³ down to -4.5 at 10⁶.
    const long double guideX = std::log10(static_cast<long double>(guide->points.front().first));
    const long double guideY = std::log10(guide->points.front().second) - 0.5L;
    const auto guideAt = [&](long double x) { return guideY - (x - guideX); };
    // Both ends of the guide count towards the range, so that it stays inside the axes even where
    // it runs below all errors.
    lo = std::min({lo, guideAt(3), guideAt(6)});
    hi = std::max({hi, guideAt(3), guideAt(6)});
    // Whole decades bound the axis. At least one decade is kept, since row divides by yHi - yLo:
    // errors from 0.1 with a guide down to -4.5 give -5 to -1.
    const int yLo = static_cast<int>(std::floor(lo)), yHi = std::max(static_cast<int>(std::ceil(hi)), yLo + 1);
    // The N axis is fixed, with 0.2 decades of room on either side of the ticks 10³ to 10⁶.
    const long double xLo = 2.8L, xHi = 6.2L;
    const int left = 70, right = w - 20, top = head + 15 + 2 * textHeight, bottom = h - 2 * textHeight - 10;
    const auto col = [&](long double lg) {
        // For a width of 770 the axis runs from 70 to 750, which is 200 pixels per decade: N =
        // 1000 falls on column 110, N = 10⁶ on 710.
        return left + static_cast<int>(std::lround(static_cast<double>((lg - xLo) / (xHi - xLo)) * (right - left)));
    };
    const auto row = [&](long double lg) {
        // Canvas rows grow downwards, so the value is subtracted from bottom and larger errors
        // stand higher.
        return bottom - static_cast<int>(std::lround(static_cast<double>((lg - yLo) / (yHi - yLo)) * (bottom - top)));
    };

    // Axes with a tick and label per decade.
    canvas.MoveTo(left, top);
    canvas.LineTo(left, bottom);
    canvas.LineTo(right, bottom);
    for (int k = 3; k <= 6; ++k) {
        const int x = col(k);
        canvas.MoveTo(x, bottom);
        canvas.LineTo(x, bottom + 6);
        canvas.TextOut(x - canvas.TextExtent(Decade(k)).width() / 2, bottom + 8, Decade(k));
    }
    canvas.TextOut(right - canvas.TextExtent(QStringLiteral("N")).width(), bottom + 8 + textHeight, QStringLiteral("N"));
    for (int k = yLo; k <= yHi; ++k) {
        const int y = row(k);
        canvas.MoveTo(left - 6, y);
        canvas.LineTo(left, y);
        canvas.TextOut(left - 10 - canvas.TextExtent(Decade(k)).width(), y - textHeight / 2, Decade(k));
    }

    {
        canvas.Pen().Color = 0x808080;
        canvas.Pen().Width = 1;
        const long double xa = 3, xb = 6;
        const int steps = 24;
        // The three decades are cut into 24 pieces and every second one is drawn, giving 12
        // dashes. Each dash computes its own ends, as the line slopes.
        for (int i = 0; i < steps; i += 2) {
            const long double a = xa + (xb - xa) * i / steps, b = xa + (xb - xa) * (i + 1) / steps;
            canvas.MoveTo(col(a), row(guideAt(a)));
            canvas.LineTo(col(b), row(guideAt(b)));
        }
        canvas.Pen().Width = 2;
    }

    int legendX = left + 10;
    for (const TConvergenceSeries &s : series) {
        canvas.Pen().Color = s.color;
        bool first = true;
        // The line is drawn completely before the markers, so the squares lie on top of it.
        for (const auto &[n, e] : s.points) {
            const int x = col(std::log10(static_cast<long double>(n))), y = row(std::log10(e));
            if (first)
                canvas.MoveTo(x, y);
            else
                canvas.LineTo(x, y);
            first = false;
        }
        canvas.Brush().Color = s.color;
        for (const auto &[n, e] : s.points) {
            const int x = col(std::log10(static_cast<long double>(n))), y = row(std::log10(e));
            canvas.Rectangle(x - 3, y - 3, x + 4, y + 4);
        }
        // The series colour must not stay in the brush when the label is written.
        canvas.Brush().Color = vcl::clWhite;
        const int ly = top - textHeight - 2;
        canvas.MoveTo(legendX, ly + textHeight / 2);
        canvas.LineTo(legendX + 24, ly + textHeight / 2);
        canvas.Pen().Color = vcl::clBlack;
        canvas.TextOut(legendX + 30, ly, s.label);
        // The next entry begins 20 pixels after the pen's position once the label is written, so
        // entries follow the labels' real widths.
        legendX = canvas.PenPos().x() + 20;
    }
    {
        const int ly = top - textHeight - 2;
        canvas.Pen().Color = 0x808080;
        canvas.Pen().Width = 1;
        DashedLine(canvas, legendX, legendX + 24, ly + textHeight / 2, 4, 3);
        canvas.Pen().Width = 2;
        canvas.Pen().Color = vcl::clBlack;
        canvas.TextOut(legendX + 30, ly, QCoreApplication::translate("ConvergencePlot", "Steigung -1"));
    }
    canvas.Pen().Color = vcl::clBlack;
}

QString DescribeConvergence(const std::vector<TConvergenceSeries> &series)
{
    // States the axes and the guide first, as these are known without any data; a series without
    // points still gets its sentence.
    QStringList parts{QCoreApplication::translate("ConvergencePlot", "Fehler |E(N) - E exakt| über N, doppelt logarithmisch, mit einer Hilfslinie der Steigung -1.")};
    for (const TConvergenceSeries &s : series) {
        QStringList points;
        for (const auto &[n, e] : s.points)
            points << QStringLiteral("N = %1: %2 eV").arg(n).arg(General(e, 3));
        parts << s.label + QStringLiteral(": ") + (points.isEmpty() ? QCoreApplication::translate("ConvergencePlot", "keine Werte") : points.join(QStringLiteral(", "))) +
                     QLatin1Char('.');
    }
    return parts.join(QLatin1Char(' '));
}
