/*
 * Builds the German description of a plot as a list of short sentences joined by blanks.
 * DescribePlot stops early for a blank picture or a run without analysis; otherwise the facts
 * follow in a fixed order, with the maxima worded by a helper that limits how many radii are read
 * out.
 */
#include "access/PlotDescription.h"

#include <solver/Constants.h>
#include "texts/Texts.h"
#include <rtl/Math.h>
#include <rtl/SysUtils.h>

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

QString Text(const std::string &s) { return QString::fromStdString(s); }

// The markers' own labels: 4 digits, " pm".
QString MaximaText(std::int32_t count, const std::vector<long double> &radiiPm)
{
    if (count == 0)
        return QCoreApplication::translate("PlotDescription", "Kein Maximum.");
    QStringList radii;
    // The count and the list of radii arrive separately, so the loop is bounded by the list's own
    // size as well as by the limit of five.
    const auto named = std::min<std::size_t>(radiiPm.size(), kDescribedMaxima);
    for (std::size_t i = 0; i < named; ++i)
        radii << Text(rtl::FloatToStrGeneral(radiiPm[i], 4, 1)) + QStringLiteral(" pm");
    const QString list = radii.join(QStringLiteral("; "));
    if (count == 1)
        return QCoreApplication::translate("PlotDescription", "1 Maximum: %1.").arg(list);
    if (count <= kDescribedMaxima)
        return QCoreApplication::translate("PlotDescription", "%1 Maxima: %2.").arg(count).arg(list);
    // With 7 maxima the text gives the total 7 and names the first 5.
    return QCoreApplication::translate("PlotDescription", "%1 Maxima, die ersten %2: %3.").arg(count).arg(kDescribedMaxima).arg(list);
}

} // namespace

QString PlotName(model::TQuantity quantity)
{
    return quantity == model::TQuantity::Psi ? QCoreApplication::translate("PlotDescription", "Diagramm Psi(r)") : QCoreApplication::translate("PlotDescription", "Diagramm W(r)");
}

QString DescribePlot(const TPlotFacts &f)
{
    if (!f.drawn)
        return QCoreApplication::translate("PlotDescription", "Noch nichts gezeichnet.");
    QStringList parts;
    parts << f.title + QLatin1Char('.');
    // Everything below reads the analysis, so a null pointer must end here; ran only decides which
    // reason is given.
    if (!f.analysis) {
        parts << (f.ran ? QCoreApplication::translate("PlotDescription", "Die Rechnung ist nicht ausgewertet.") : QCoreApplication::translate("PlotDescription", "Noch keine Rechnung."));
        return parts.join(QLatin1Char(' '));
    }
    const solver::RunAnalysis &a = *f.analysis;
    // xmax is in metres: 3.9E-10 becomes 390.
    const std::string range = rtl::FloatToStrGeneral(rtl::fp::Mul(f.xmax, solver::kMetresToPicometres), 15, 0);
    parts << QCoreApplication::translate("PlotDescription", "r von 0 bis %1 pm.").arg(Text(range));
    // Psi and W have maxima of their own, so each plot must take its matching count and list.
    if (f.quantity == model::TQuantity::Psi)
        parts << MaximaText(a.psiMaximaCount, a.psiMaximaPm);
    else
        parts << MaximaText(a.maximaCount, a.maximaPm);
    // The number goes in as translate's count argument, which fills %n and lets a translation
    // choose its plural form.
    parts << QCoreApplication::translate("PlotDescription", "%n Knoten.", nullptr, a.nodes);
    parts << QCoreApplication::translate("PlotDescription", "Die Kurve %1.").arg(texts::EndingName(a.ending));
    if (f.earlierCurves == 1)
        parts << QCoreApplication::translate("PlotDescription", "1 frühere Kurve ist grau dahinter gezeichnet.");
    else if (f.earlierCurves > 1)
        parts << QCoreApplication::translate("PlotDescription", "%1 frühere Kurven sind grau dahinter gezeichnet.").arg(f.earlierCurves);
    if (f.exactCurve)
        parts << QCoreApplication::translate("PlotDescription", "Die exakte Kurve ist eingezeichnet.");
    return parts.join(QLatin1Char(' '));
}
