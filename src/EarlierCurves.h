// Earlier curves shown in light grey under the current one: reduced copies
// of the last runs of each element, drawn through a plot's canvas so that
// every target of the plot's drawing gets them.
#pragma once

#include <solver/CurveSketch.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>

class TFunction;

enum class TCurveQuantity { Probability, Psi };

class TEarlierCurves {
public:
    // Shown at most, per element and quantity.
    static constexpr std::size_t kShown = 5;

    // Keeps reduced copies of the curves the two plots hold now, labelled
    // with the run's energy (the field's text).
    void Add(std::int32_t z, const QString &energy, const TFunction &probability, const TFunction &psi);
    void Clear() { FRuns.clear(); }
    std::size_t Runs() const { return FRuns.size(); }
    std::size_t StoredBytes() const;

    // Draws on plot, in light grey, the newest kShown kept curves of the
    // element whose curve the plot shows (z when the plot's curve is none
    // of the kept ones), leaving out copies of the plot's own curve. Each
    // gets its energy in small grey text at the right end of what shows of
    // it, where no label of the plot's own lies; with no such place, none.
    void Paint(TFunction &plot, TCurveQuantity quantity, std::int32_t z) const;

private:
    struct Run {
        std::int32_t z;
        QString label;
        solver::CurveSketch probability;
        solver::CurveSketch psi;
        const solver::CurveSketch &Of(TCurveQuantity q) const { return q == TCurveQuantity::Psi ? psi : probability; }
    };
    std::deque<Run> FRuns; // oldest first; per element kShown + 1 at most
};
