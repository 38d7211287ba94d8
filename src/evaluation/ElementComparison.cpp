/*
 * Compares elements on one energy axis by dividing each bracketed energy by Z², which brings the
 * levels of all of them to the same heights. MakeComparison collects columns, bands, the axis end
 * and the optional exact levels; PaintComparison and DescribeComparison read that result and do
 * not change it. The painting order carries meaning: bands and leader lines come first, the exact
 * lines cross them, and the band names are written last on white so that they stay readable. Label
 * rows are spread apart before anything is written.
 */
#include "evaluation/ElementComparison.h"

#include "evaluation/EnergyLadder.h"
#include "evaluation/LabelRows.h"
#include "plots/DrawnPicture.h"
#include "texts/Texts.h"

#include <rtl/SysUtils.h>
#include <solver/ExactStates.h>

#include <algorithm>
#include <cmath>

#include <QCoreApplication>

namespace {

QString General(long double v, int precision) { return GeneralText(v, precision); }

QString LevelName(int n) { return QStringLiteral("n = %1").arg(n); }

} // namespace

TComparison MakeComparison(const std::vector<model::TrialEntry> &entries, const std::vector<model::Bracket> &brackets,
                           const QStringList &elements, bool exactLevels)
{
    TComparison c;
    // Walking through Z instead of the entries puts the columns in the order of Z, with one column
    // per element however often it was tried. The name of Z is at index z - 1.
    for (int z = 1; z <= static_cast<int>(elements.size()); ++z) {
        const bool tried = std::any_of(entries.begin(), entries.end(), [z](const model::TrialEntry &e) { return e.z == z; });
        if (!tried)
            continue;
        // An element that was tried but has no bracket keeps its column with no bands, so the
        // picture still shows its name.
        TComparison::Column column{z, elements.value(z - 1), {}};
        const long double z2 = static_cast<long double>(z) * z;
        for (const model::Bracket &b : brackets)
            if (b.z == z) {
                // For Z = 2 a bracket from -54.8 to -54.0 eV becomes -13.7 to -13.5, beside the
                // band of Z = 1.
                column.bands.push_back({b.lower / z2, b.upper / z2, texts::StatesText(b)});
                c.bottom = std::min(c.bottom, b.lower / z2);
            }
        c.columns.push_back(std::move(column));
    }
    // Five percent of room below the deepest band: -13.6 moves the axis end to -14.28. A bottom of
    // 0 stays 0, which the painter recognises as having no bands to scale by.
    c.bottom *= 1.05L;
    // After the division by Z² the levels for Z = 1 serve every column, so one set is enough.
    if (exactLevels)
        for (int n = 1; n <= kLadderLevels; ++n)
            c.levels.push_back({n, solver::ExactLevel(1, n)});
    return c;
}

void PaintComparison(vcl::TCustomCanvas &canvas, QSize size, const TComparison &c)
{
    const int w = size.width(), h = size.height();
    canvas.Font().Size = 16;
    canvas.Font().Style = vcl::Styles(vcl::fsUnderline);
    canvas.TextOut(10, 5, QCoreApplication::translate("ElementComparison", "Vergleich der Elemente"));
    canvas.Font().Size = 12;
    canvas.Font().Style = 0;
    const int textHeight = canvas.TextExtent(QStringLiteral("Ag")).height();
    const int legendRow = 36;
    {
        canvas.Pen().Color = kBandColor;
        canvas.Pen().Width = 1;
        canvas.Brush().Color = kBandColor;
        canvas.Rectangle(10, legendRow + 2, 40, legendRow + textHeight - 2);
        canvas.Brush().Color = vcl::clWhite;
        canvas.Pen().Width = 2;
        canvas.Pen().Color = vcl::clBlack;
        canvas.TextOut(46, legendRow, QCoreApplication::translate("ElementComparison", "eingegrenzt, E / Z²"));
    }
    int top = legendRow + textHeight + 6;
    // The legend has this entry only when there are exact levels; top moves down with it and the
    // plot starts lower.
    if (!c.levels.empty()) {
        const int y = top + textHeight / 2;
        canvas.Pen().Color = kExactColor;
        DashedLine(canvas, 10, 40, y, 6, 4);
        canvas.Pen().Color = vcl::clBlack;
        canvas.TextOut(46, top, QCoreApplication::translate("ElementComparison", "exakt: -Ry / n²"));
        top += textHeight + 6;
    }
    // Besides choosing the message, this protects the code below: row divides by c.bottom and the
    // column width is divided by the number of columns.
    if (c.columns.empty() || !(c.bottom < 0)) {
        canvas.TextOut(10, top + textHeight,
                       c.columns.empty() ? QCoreApplication::translate("ElementComparison", "Noch nichts versucht.") : texts::NoBracketLine());
        return;
    }
    top += 2 * textHeight + 6;
    const int bottom = h - 2 * textHeight - 10;
    const long double step = EnergyTickStep(-c.bottom);
    // The widest tick label decides where the axis stands, so the labels are measured with the
    // same steps that go from 0 down to the bottom.
    int tickWidth = 0;
    for (int k = 0; -step * k >= c.bottom; ++k)
        tickWidth = std::max(tickWidth, canvas.TextExtent(General(-step * k, 6)).width());
    const int gap = std::max(4, textHeight / 3);
    const int axisX = 16 + tickWidth;
    // Room for the level names is taken from the right edge only if there are levels; the longest
    // number stands for all names.
    const int levelLabelWidth = c.levels.empty() ? 0 : canvas.TextExtent(LevelName(kLadderLevels)).width() + 4 * gap;
    // On a very narrow canvas the plot keeps 40 pixels of width, even if the names then run past
    // the edge.
    const int right = std::max(axisX + 40, w - 6 - levelLabelWidth);
    const auto row = [&](long double e) {
        // Both energies are negative, so the quotient runs from 0 at the top to 1 at the bottom:
        // with an end of -14.28, -3.4 lies about 24 percent of the way down.
        return top + static_cast<int>(std::lround(static_cast<double>(e / c.bottom) * (bottom - top)));
    };

    PaintEnergyAxis(canvas, axisX, top, bottom, textHeight, QStringLiteral("E / Z² in eV"), step, c.bottom, row);

    // One column per element: its bands on the left, their names on the
    // right, spread so that none overlaps another; the names are set last,
    // clear of the exact lines.
    struct Names {
        // Keeps what the last loop needs to write a column's names; the pointer refers into c,
        // which outlives the painting.
        int x;
        std::vector<int> rows;
        const TComparison::Column *column;
    };
    std::vector<Names> names;
    const int count = static_cast<int>(c.columns.size());
    const int columnWidth = std::max(1, (right - axisX - 4) / count);
    for (int i = 0; i < count; ++i) {
        const TComparison::Column &column = c.columns[static_cast<std::size_t>(i)];
        const int x0 = axisX + 4 + i * columnWidth;
        // The band as wide as the column leaves beside its widest name.
        int nameRoom = 0;
        for (const TComparison::Band &b : column.bands)
            nameRoom = std::max(nameRoom, canvas.TextExtent(b.states).width());
        // The four gaps are one before the band, two between band and name and one after the name.
        // A column of 200 with names of 100 and a gap of 5 leaves 80, cut to 45 at a text height
        // of 15; a crowded column still gets 8.
        const int bandWidth = std::clamp(columnWidth - nameRoom - 4 * gap, 8, 3 * textHeight);
        std::vector<int> wanted, middles;
        canvas.Pen().Color = kBandColor;
        canvas.Pen().Width = 1;
        canvas.Brush().Color = kBandColor;
        for (const TComparison::Band &b : column.bands) {
            // The upper energy is nearer to 0 and so has the smaller row.
            int y1 = row(b.upper), y2 = row(b.lower);
            // Narrow brackets would vanish, so they are widened about their middle: rows 100 and
            // 101 become 99 and 102.
            if (y2 - y1 < 3) {
                y1 = (y1 + y2) / 2 - 1;
                y2 = y1 + 3;
            }
            canvas.Rectangle(x0 + gap, y1, x0 + gap + bandWidth, y2 + 1);
            middles.push_back((y1 + y2) / 2);
            // Text is placed by its top row, so half a text height is taken off to centre the name
            // on its band.
            wanted.push_back((y1 + y2) / 2 - textHeight / 2);
        }
        canvas.Brush().Color = vcl::clWhite;
        const std::vector<int> rows = SpreadLabelRows(wanted, textHeight + 2, top - textHeight / 2, bottom + textHeight / 2);
        const int labelX = x0 + 2 * gap + bandWidth + gap;
        canvas.Pen().Color = kPsiEndsOnAxis;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // A name may have been moved away from its band; the line joins the band's true middle
            // to the row where the name ends up. rows[k] has to belong to band k for this.
            canvas.MoveTo(x0 + gap + bandWidth + 1, middles[k]);
            canvas.LineTo(labelX - gap, rows[k] + textHeight / 2);
        }
        canvas.Pen().Width = 2;
        canvas.Pen().Color = vcl::clBlack;
        names.push_back({labelX, rows, &column});
        const int nameWidth = canvas.TextExtent(column.element).width();
        canvas.TextOut(x0 + std::max(0, (columnWidth - nameWidth) / 2), bottom + textHeight / 2 + 4, column.element);
    }

    // The exact lines across every column, named at the right.
    std::vector<int> levelRows, wanted;
    std::vector<const TComparison::Level *> shown;
    // Levels below the axis end would be drawn under the plot, so they are skipped: with a bottom
    // of -3.57, n = 1 at -13.6 is not shown. The three lists grow together and share one index.
    for (const TComparison::Level &lv : c.levels)
        if (lv.energy >= c.bottom) {
            shown.push_back(&lv);
            levelRows.push_back(row(lv.energy));
            wanted.push_back(row(lv.energy) - textHeight / 2);
        }
    const std::vector<int> labelRows = SpreadLabelRows(wanted, textHeight + 2, top - textHeight / 2, bottom + textHeight / 2);
    canvas.Pen().Color = kExactColor;
    const int labelX = right + 20;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The dashed line stays at the level's exact row, and only the label and the short line
        // leading to it use the spread rows.
        DashedLine(canvas, axisX + 2, right, levelRows[i]);
        canvas.MoveTo(right + 2, levelRows[i]);
        canvas.LineTo(labelX - gap, labelRows[i] + textHeight / 2);
    }
    canvas.Pen().Color = vcl::clBlack;
    canvas.Font().Color = kExactColor;
    for (std::size_t i = 0; i < shown.size(); ++i)
        canvas.TextOut(labelX, labelRows[i], LevelName(shown[i]->n));
    canvas.Font().Color = vcl::clBlack;
    // A white margin round each band's name keeps the lines off it.
    canvas.Pen().Color = vcl::clWhite;
    canvas.Pen().Width = 1;
    // The filled white rectangle covers exact lines passing behind a name, so this loop must run
    // after they are drawn.
    for (const Names &n : names)
        for (std::size_t k = 0; k < n.rows.size(); ++k) {
            const QSize extent = canvas.TextExtent(n.column->bands[k].states);
            canvas.Rectangle(n.x - gap / 2, n.rows[k], n.x + extent.width() + gap / 2, n.rows[k] + extent.height());
            canvas.TextOut(n.x, n.rows[k], n.column->bands[k].states);
        }
    canvas.Pen().Color = vcl::clBlack;
    canvas.Pen().Width = 2;
}

QString DescribeComparison(const TComparison &c)
{
    QStringList parts{QCoreApplication::translate("ElementComparison", "Vergleich der Elemente: die eingegrenzten Eigenwerte jedes Elements, geteilt durch Z².")};
    if (c.columns.empty()) {
        parts << QCoreApplication::translate("ElementComparison", "Noch nichts versucht.");
        return parts.join(QLatin1Char(' '));
    }
    // Without a band there is no axis to describe, though the columns below are still listed as
    // having no bracketed value.
    if (c.bottom < 0)
        parts << QCoreApplication::translate("ElementComparison", "Achse von %1 bis 0 eV.").arg(General(c.bottom, 6));
    for (const TComparison::Column &column : c.columns) {
        QStringList bands;
        // The three texts go in with a single arg call, so a percent sign inside one of them is
        // not taken for a placeholder.
        for (const TComparison::Band &b : column.bands)
            bands << QCoreApplication::translate("ElementComparison", "%1 zwischen %2 und %3 eV").arg(b.states, General(b.lower, 6), General(b.upper, 6));
        parts << column.element + QStringLiteral(": ") +
                     (bands.isEmpty() ? QCoreApplication::translate("ElementComparison", "noch kein Eigenwert eingegrenzt") : bands.join(QStringLiteral("; "))) +
                     QLatin1Char('.');
    }
    if (!c.levels.empty()) {
        QStringList levels;
        // Lists the levels that the picture leaves out as well, and marks them as lying below the
        // axis.
        for (const TComparison::Level &lv : c.levels)
            levels << QStringLiteral("n = %1: %2 eV").arg(lv.n).arg(General(lv.energy, 6)) +
                          (lv.energy < c.bottom ? QCoreApplication::translate("ElementComparison", " (unterhalb der Achse)") : QString());
        parts << QCoreApplication::translate("ElementComparison", "Exakt, -Ry / n²: ") + levels.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    return parts.join(QLatin1Char(' '));
}
