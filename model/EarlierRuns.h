// Reduced copies of the last runs of each element, for showing earlier
// curves in grey under the current one.
#pragma once

#include "CurveSketch.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace model {

enum class TQuantity { Probability, Psi };

// A kept curve with the label it is shown with (its run's energy).
struct EarlierCurve {
    const CurveSketch *sketch;
    const std::string *label;
};

class EarlierRuns {
public:
    // Shown at most, per element and quantity.
    static constexpr std::size_t kShown = 5;

    // label: what the curves are shown with, the run's energy.
    void Add(std::int32_t z, std::string label, std::span<const long double> probability, long double probabilityXMax,
             std::span<const long double> psi, long double psiXMax);
    void Clear() { FRuns.clear(); }
    std::size_t Runs() const { return FRuns.size(); }
    std::size_t StoredBytes() const;

    // The newest kShown kept curves of quantity, oldest first, of the
    // element whose curve shown is (z when shown is none of the kept ones),
    // leaving out copies of shown itself.
    std::vector<EarlierCurve> Earlier(TQuantity quantity, std::int32_t z, std::span<const long double> shown,
                                      long double shownXMax) const;

private:
    struct Run {
        std::int32_t z;
        std::string label;
        CurveSketch probability;
        CurveSketch psi;
        const CurveSketch &Of(TQuantity q) const { return q == TQuantity::Psi ? psi : probability; }
    };
    std::deque<Run> FRuns; // oldest first; per element kShown + 1 at most
};

} // namespace model
