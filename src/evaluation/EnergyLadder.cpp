/*
 * Turns the tried energies and brackets of one element into a picture and into the same content in
 * words. MakeLadder gathers them into a TLadder; PaintLadder and DescribeLadder read that alone,
 * so picture and description agree. A bottom of 0 means that no energy below 0 was tried, and both
 * test for it before they use the axis. The number format, tick step and axis functions take plain
 * values and know nothing of TLadder.
 */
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

} // namespace

QString GeneralText(long double v, int precision)
{
    return QString::fromStdString(rtl::FloatToStrGeneral(v, precision, 2));
}

// Aims at six steps over span and rounds the step up to a round number: a span of 12 gives raw 2
// and step 2, a span of 14.28 gives raw 2.38 and step 5. span must be greater than 0, since its
// logarithm is taken.
long double EnergyTickStep(long double span)
{
    const long double raw = span / 6;
    const long double decade = std::pow(10.0L, std::floor(std::log10(raw)));
    for (const long double f : {1.0L, 2.0L, 5.0L})
        if (raw <= f * decade)
            return f * decade;
    // Reached when raw is above 5 decades: a span of 42 gives raw 7 and step 10.
    return 10 * decade;
}

// step must be greater than 0, as the loop ends when a tick falls below lowest.
void PaintEnergyAxis(vcl::TCustomCanvas &canvas, int axisX, int top, int bottom, int textHeight,
                     const QString &caption, long double step, long double lowest,
                     const std::function<int(long double)> &row)
{
    canvas.MoveTo(axisX, top - 5);
    canvas.LineTo(axisX, bottom + 1);
    canvas.TextOut(axisX + 8, top - textHeight - 4, caption);
    for (int k = 0;; ++k) {
        // Multiplied afresh for each tick, so rounding errors do not add up along the axis.
        const long double e = -step * k;
        if (e < lowest)
            break;
        const int y = row(e);
        canvas.MoveTo(axisX - 6, y);
        canvas.LineTo(axisX + 1, y);
        const QString label = GeneralText(e, 6);
        canvas.TextOut(axisX - 10 - canvas.TextExtent(label).width(), y - textHeight / 2, label);
    }
}

QString LevelLabel(int z, int n)
{
    return QStringLiteral("n = %1: %2 eV").arg(n).arg(General(solver::ExactLevel(z, n), 6));
}

// Tries at 0 eV or above are left out. With none below 0, bottom keeps its 0, the sign of an empty
// axis.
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
    // 5 % of room below the lowest try: -13.6 eV puts the end of the axis at -14.28 eV.
    l.bottom *= 1.05L;
    for (const model::Bracket &b : brackets)
        if (b.z == z)
            l.bands.push_back({b.lower, b.upper, texts::StatesText(b)});
    if (exactLevels)
        for (int n = 1; n <= kLadderLevels; ++n)
            l.levels.push_back({n, solver::ExactLevel(z, n), LevelLabel(z, n)});
    return l;
}

// Paints from back to front. Pen, brush and font belong to the canvas and last from one part to
// the next, so each part sets back what the following one relies on.
void PaintLadder(vcl::TCustomCanvas &canvas, QSize size, const TLadder &l)
{
    const int w = size.width(), h = size.height();
    canvas.Font().Size = 16;
    canvas.Font().Style = vcl::Styles(vcl::fsUnderline);
    canvas.TextOut(10, 5, QCoreApplication::translate("EnergyLadder", "Energieleiter: ") + l.element);
    canvas.Font().Size = 12;
    canvas.Font().Style = 0;
    const int textHeight = canvas.TextExtent(QStringLiteral("Ag")).height();

    // Legend under the title, in as many rows as the width needs.
    int x = 10;
    int legendRow = 36;
    enum class Key { Line, Dashed, Band };
    const auto legend = [&](Key key, vcl::TColor color, const QString &text) {
        // The test x > 10 keeps the first entry of a row in place: one too wide for the picture
        // would not fit the next row either.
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
    legend(Key::Line, kPsiEndsUp, QCoreApplication::translate("EnergyLadder", "Psi am Ende +"));
    legend(Key::Line, kPsiEndsDown, QCoreApplication::translate("EnergyLadder", "Psi am Ende -"));
    legend(Key::Band, kBandColor, QCoreApplication::translate("EnergyLadder", "eingegrenzt"));
    if (!l.levels.empty())
        legend(Key::Dashed, kExactColor, QCoreApplication::translate("EnergyLadder", "exakt"));

    // Returns before row divides by bottom and EnergyTickStep takes its logarithm.
    if (!(l.bottom < 0)) {
        canvas.TextOut(10, legendRow + 2 * textHeight, QCoreApplication::translate("EnergyLadder", "Noch keine Energie unter 0 eV versucht."));
        return;
    }

    const int top = legendRow + 3 * textHeight + 6;
    const int bottom = h - textHeight - 10;
    const int axisX = 90;
    // Leaves 250 pixels for the names but keeps some band: a width of 800 gives 550, a width of
    // 300 gives 150.
    const int bandRight = std::max(axisX + 60, w - 250);
    // From 0 eV to bottom the quotient runs from 0 to 1: with bottom at -14.28 eV, -7.14 eV lands
    // halfway down.
    const auto row = [&](long double e) {
        return top + static_cast<int>(std::lround(static_cast<double>(e / l.bottom) * (bottom - top)));
    };

    // Axis with ticks: 0 at the top, the lowest try at the bottom.
    PaintEnergyAxis(canvas, axisX, top, bottom, textHeight, QStringLiteral("E in eV"), EnergyTickStep(-l.bottom),
                    l.bottom, row);

    // Bands under the marks, at least 3 pixels high.
    struct Label {
        int y; // the row it names
        const QString *text;
        bool level;
    };
    std::vector<Label> labels;
    for (const TLadder::Band &b : l.bands) {
        int y1 = row(b.upper), y2 = row(b.lower);
        // A thin band grows around its middle: rows 200 and 201 become 199 and 202. The upper
        // energy has the smaller row, as 0 eV is at the top.
        if (y2 - y1 < 3) {
            y1 = (y1 + y2) / 2 - 1;
            y2 = y1 + 3;
        }
        canvas.Pen().Color = kBandColor;
        canvas.Pen().Width = 1;
        canvas.Brush().Color = kBandColor;
        canvas.Rectangle(axisX + 2, y1, bandRight, y2 + 1);
        labels.push_back({(y1 + y2) / 2, &b.states, false});
    }
    canvas.Brush().Color = vcl::clWhite;
    canvas.Pen().Color = vcl::clBlack;
    canvas.Pen().Width = 2;

    // Exact levels: dashed lines over the bands.
    canvas.Pen().Color = kExactColor;
    // Levels below the end of the axis get neither line nor name here; DescribeLadder lists them
    // with a remark.
    for (const TLadder::Level &lv : l.levels)
        if (lv.energy >= l.bottom) {
            const int y = row(lv.energy);
            DashedLine(canvas, axisX + 2, bandRight, y);
            labels.push_back({y, &lv.label, true});
        }
    canvas.Pen().Color = vcl::clBlack;

    // Every name in one column right of the bands, each on a leader from
    // the band's or level's end: none overlaps another or a line, and each
    // stays as near its row as the others let it.
    const int gap = std::max(4, textHeight / 3);
    const int labelX = bandRight + std::max(40, 2 * textHeight);
    // Sorted by row so that the names can stand in the order of what they name. Stable: on the
    // same row a band's name stays before a level's, as the bands were added first.
    std::stable_sort(labels.begin(), labels.end(), [](const Label &a, const Label &b) { return a.y < b.y; });
    std::vector<int> wanted;
    for (const Label &label : labels)
        wanted.push_back(label.y - textHeight / 2);
    const std::vector<int> rows = SpreadLabelRows(wanted, textHeight + 2, top - textHeight / 2, h - 2);
    // rows[i] is the top of the text of labels[i], so the leader ends half a text height lower.
    // All leaders are drawn before the first name, so none is drawn over a text.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        canvas.Pen().Color = labels[i].level ? kExactColor : kPsiEndsOnAxis;
        canvas.Pen().Width = labels[i].level ? 2 : 1;
        canvas.MoveTo(bandRight + 2, labels[i].y);
        canvas.LineTo(labelX - gap, rows[i] + textHeight / 2);
    }
    canvas.Pen().Color = vcl::clBlack;
    canvas.Pen().Width = 2;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        canvas.Font().Color = labels[i].level ? kExactColor : vcl::clBlack;
        canvas.TextOut(labelX, rows[i], *labels[i].text);
    }
    canvas.Font().Color = vcl::clBlack;

    // The tries as short marks across the axis, last so they stay visible.
    for (const TLadder::Mark &m : l.marks) {
        canvas.Pen().Color = m.endSign > 0 ? kPsiEndsUp : (m.endSign < 0 ? kPsiEndsDown : kPsiEndsOnAxis);
        const int y = row(m.energy);
        canvas.MoveTo(axisX - 14, y);
        canvas.LineTo(axisX + 30, y);
    }
    canvas.Pen().Color = vcl::clBlack;
}

// Tries, brackets and levels are reported independently, so brackets and levels are still told
// when no energy below 0 was tried. With bottom at 0 each exact level, being negative, is then
// marked as below the axis.
QString DescribeLadder(const TLadder &l)
{
    QStringList parts;
    parts << QCoreApplication::translate("EnergyLadder", "Energieleiter für %1.").arg(l.element);
    if (!(l.bottom < 0)) {
        parts << QCoreApplication::translate("EnergyLadder", "Noch keine Energie unter 0 eV versucht.");
    } else {
        parts << QCoreApplication::translate("EnergyLadder", "Achse von %1 bis 0 eV.").arg(General(l.bottom, 6));
        QStringList marks;
        for (const TLadder::Mark &m : l.marks)
            marks << QCoreApplication::translate("EnergyLadder", "%1 eV (Psi am Ende %2)")
                         .arg(General(m.energy, 6),
                              m.endSign > 0 ? QStringLiteral("+") : (m.endSign < 0 ? QStringLiteral("-") : QStringLiteral("0")));
        parts << QCoreApplication::translate("EnergyLadder", "Versuchte Energien: ") + marks.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    if (l.bands.empty()) {
        parts << QCoreApplication::translate("EnergyLadder", "Noch kein Eigenwert eingegrenzt.");
    } else {
        QStringList bands;
        for (const TLadder::Band &b : l.bands)
            bands << QCoreApplication::translate("EnergyLadder", "%1 zwischen %2 und %3 eV").arg(b.states, General(b.lower, 6), General(b.upper, 6));
        parts << QCoreApplication::translate("EnergyLadder", "Eingegrenzt: ") + bands.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    if (!l.levels.empty()) {
        QStringList levels;
        for (const TLadder::Level &lv : l.levels)
            levels << lv.label + (lv.energy < l.bottom ? QCoreApplication::translate("EnergyLadder", " (unterhalb der Achse)") : QString());
        parts << QCoreApplication::translate("EnergyLadder", "Exakte Niveaus: ") + levels.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    return parts.join(QLatin1Char(' '));
}
