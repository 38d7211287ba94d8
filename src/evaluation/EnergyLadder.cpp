#include "evaluation/EnergyLadder.h"
#include "plots/DrawnPicture.h"
#include "texts/Texts.h"

#include <rtl/SysUtils.h>
#include <solver/ExactStates.h>

#include <algorithm>
#include <cmath>

namespace {

QString General(long double v, int precision) { return QString::fromStdString(rtl::FloatToStrGeneral(v, precision, 2)); }

// A tick step of 1, 2 or 5 times a power of ten giving 4 to 10 ticks over span.
long double TickStep(long double span)
{
    const long double raw = span / 6;
    const long double decade = std::pow(10.0L, std::floor(std::log10(raw)));
    for (const long double f : {1.0L, 2.0L, 5.0L})
        if (raw <= f * decade)
            return f * decade;
    return 10 * decade;
}

// Label rows from the wanted ones (in drawing order) so that none overlap,
// kept inside [top, bottom - height].
std::vector<int> SpreadRows(std::vector<int> wanted, int height, int top, int bottom)
{
    std::vector<std::size_t> order(wanted.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return wanted[a] < wanted[b]; });
    std::vector<int> rows(wanted.size());
    int next = top;
    for (std::size_t i : order) {
        rows[i] = std::max(wanted[i], next);
        next = rows[i] + height;
    }
    // Pushed past the bottom: back up from there.
    int limit = bottom - height;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        rows[*it] = std::min(rows[*it], limit);
        limit = rows[*it] - height;
    }
    return rows;
}

} // namespace

QString LevelLabel(int z, int n)
{
    return QStringLiteral("n = %1: %2 eV").arg(n).arg(General(solver::ExactLevel(z, n), 6));
}

TLadder MakeLadder(const std::vector<model::TrialEntry> &entries, const std::vector<model::Bracket> &brackets,
                   int z, const QString &element, bool exactLevels)
{
    TLadder l;
    l.element = element;
    for (const model::TrialEntry &e : entries)
        if (e.z == z && e.energy < 0) {
            l.marks.push_back({e.energy, e.analysis.endSign});
            l.bottom = std::min(l.bottom, e.energy);
        }
    l.bottom *= 1.05L;
    for (const model::Bracket &b : brackets)
        if (b.z == z)
            l.bands.push_back({b.lower, b.upper, texts::StatesText(b)});
    if (exactLevels)
        for (int n = 1; n <= kLadderLevels; ++n)
            l.levels.push_back({n, solver::ExactLevel(z, n), LevelLabel(z, n)});
    return l;
}

void PaintLadder(vcl::TCustomCanvas &canvas, QSize size, const TLadder &l)
{
    const int w = size.width(), h = size.height();
    canvas.Font().Size = 16;
    canvas.Font().Style = vcl::Styles(vcl::fsUnderline);
    canvas.TextOut(10, 5, QStringLiteral("Energieleiter: ") + l.element);
    canvas.Font().Size = 12;
    canvas.Font().Style = 0;
    const int textHeight = canvas.TextExtent(QStringLiteral("Ag")).height();

    // Legend under the title, in as many rows as the width needs.
    int x = 10;
    int legendRow = 36;
    enum class Key { Line, Dashed, Band };
    const auto legend = [&](Key key, vcl::TColor color, const QString &text) {
        if (x > 10 && x + 36 + canvas.TextExtent(text).width() > w - 10) {
            x = 10;
            legendRow += textHeight + 4;
        }
        const int y = legendRow + textHeight / 2;
        canvas.Pen().Color = color;
        if (key == Key::Dashed) {
            DashedLine(canvas, x, x + 30, y, 6, 4);
        } else if (key == Key::Band) {
            canvas.Brush().Color = color;
            canvas.Rectangle(x, legendRow + 2, x + 30, legendRow + textHeight - 2);
            canvas.Brush().Color = vcl::clWhite;
        } else {
            canvas.MoveTo(x, y);
            canvas.LineTo(x + 30, y);
        }
        canvas.Pen().Color = vcl::clBlack;
        canvas.TextOut(x + 36, legendRow, text);
        x = canvas.PenPos().x() + 20;
    };
    legend(Key::Line, kPsiEndsUp, QStringLiteral("Psi am Ende +"));
    legend(Key::Line, kPsiEndsDown, QStringLiteral("Psi am Ende -"));
    legend(Key::Band, kBandColor, QStringLiteral("eingegrenzt"));
    if (!l.levels.empty())
        legend(Key::Dashed, kExactColor, QStringLiteral("exakt"));

    if (!(l.bottom < 0)) {
        canvas.TextOut(10, legendRow + 2 * textHeight, QStringLiteral("Noch keine Energie unter 0 eV versucht."));
        return;
    }

    const int top = legendRow + 3 * textHeight + 6;
    const int bottom = h - textHeight - 10;
    const int axisX = 90;
    const int bandRight = std::max(axisX + 60, w - 250);
    const auto row = [&](long double e) {
        return top + static_cast<int>(std::lround(static_cast<double>(e / l.bottom) * (bottom - top)));
    };

    // Axis with ticks: 0 at the top, the lowest try at the bottom.
    canvas.MoveTo(axisX, top - 5);
    canvas.LineTo(axisX, bottom + 1);
    canvas.TextOut(axisX + 8, top - textHeight - 4, QStringLiteral("E in eV"));
    const long double step = TickStep(-l.bottom);
    for (int k = 0;; ++k) {
        const long double e = -step * k;
        if (e < l.bottom)
            break;
        const int y = row(e);
        canvas.MoveTo(axisX - 6, y);
        canvas.LineTo(axisX + 1, y);
        const QString label = General(e, 6);
        canvas.TextOut(axisX - 10 - canvas.TextExtent(label).width(), y - textHeight / 2, label);
    }

    // Bands under the marks, at least 3 pixels high.
    std::vector<int> bandRows;
    for (const TLadder::Band &b : l.bands) {
        int y1 = row(b.upper), y2 = row(b.lower);
        if (y2 - y1 < 3) {
            y1 = (y1 + y2) / 2 - 1;
            y2 = y1 + 3;
        }
        canvas.Pen().Color = kBandColor;
        canvas.Pen().Width = 1;
        canvas.Brush().Color = kBandColor;
        canvas.Rectangle(axisX + 2, y1, bandRight, y2 + 1);
        bandRows.push_back((y1 + y2) / 2 - textHeight / 2);
    }
    canvas.Brush().Color = vcl::clWhite;
    canvas.Pen().Color = vcl::clBlack;
    canvas.Pen().Width = 2;

    // Exact levels: dashed lines over the bands, labels further right.
    std::vector<int> levelRows;
    std::vector<const TLadder::Level *> shown;
    for (const TLadder::Level &lv : l.levels)
        if (lv.energy >= l.bottom) {
            shown.push_back(&lv);
            levelRows.push_back(row(lv.energy) - textHeight / 2);
        }
    const std::vector<int> labelRows = SpreadRows(levelRows, textHeight, top - textHeight / 2, h - 2);
    const int levelLabelX = bandRight + 70;
    canvas.Pen().Color = kExactColor;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int y = row(shown[i]->energy);
        DashedLine(canvas, axisX + 2, bandRight, y);
        canvas.MoveTo(bandRight + 2, y);
        canvas.LineTo(levelLabelX - 4, labelRows[i] + textHeight / 2);
    }
    canvas.Pen().Color = vcl::clBlack;
    canvas.Font().Color = kExactColor;
    for (std::size_t i = 0; i < shown.size(); ++i)
        canvas.TextOut(levelLabelX, labelRows[i], shown[i]->label);
    canvas.Font().Color = vcl::clBlack;
    // The bands' names over the levels' leader lines.
    const std::vector<int> bandLabelRows = SpreadRows(bandRows, textHeight, top - textHeight / 2, h - 2);
    for (std::size_t i = 0; i < l.bands.size(); ++i)
        canvas.TextOut(bandRight + 6, bandLabelRows[i], l.bands[i].states);

    // The tries as short marks across the axis, last so they stay visible.
    for (const TLadder::Mark &m : l.marks) {
        canvas.Pen().Color = m.endSign > 0 ? kPsiEndsUp : (m.endSign < 0 ? kPsiEndsDown : kPsiEndsOnAxis);
        const int y = row(m.energy);
        canvas.MoveTo(axisX - 14, y);
        canvas.LineTo(axisX + 30, y);
    }
    canvas.Pen().Color = vcl::clBlack;
}

QString DescribeLadder(const TLadder &l)
{
    QStringList parts;
    parts << QStringLiteral("Energieleiter für %1.").arg(l.element);
    if (!(l.bottom < 0)) {
        parts << QStringLiteral("Noch keine Energie unter 0 eV versucht.");
    } else {
        parts << QStringLiteral("Achse von %1 bis 0 eV.").arg(General(l.bottom, 6));
        QStringList marks;
        for (const TLadder::Mark &m : l.marks)
            marks << QStringLiteral("%1 eV (Psi am Ende %2)")
                         .arg(General(m.energy, 6),
                              m.endSign > 0 ? QStringLiteral("+") : (m.endSign < 0 ? QStringLiteral("-") : QStringLiteral("0")));
        parts << QStringLiteral("Versuchte Energien: ") + marks.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    if (l.bands.empty()) {
        parts << QStringLiteral("Noch kein Eigenwert eingegrenzt.");
    } else {
        QStringList bands;
        for (const TLadder::Band &b : l.bands)
            bands << QStringLiteral("%1 zwischen %2 und %3 eV").arg(b.states, General(b.lower, 6), General(b.upper, 6));
        parts << QStringLiteral("Eingegrenzt: ") + bands.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    if (!l.levels.empty()) {
        QStringList levels;
        for (const TLadder::Level &lv : l.levels)
            levels << lv.label + (lv.energy < l.bottom ? QStringLiteral(" (unterhalb der Achse)") : QString());
        parts << QStringLiteral("Exakte Niveaus: ") + levels.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    return parts.join(QLatin1Char(' '));
}
