// Two finished studies alike to the bit: bracket, input, rows, exact level
// and duration.
#pragma once

#include <model/Study.h>

#include <cstring>

// Leaves out the padding after the 10 value bytes, which may differ between equal numbers.
inline bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

inline bool SameStudy(const model::StudyResult &a, const model::StudyResult &b)
{
    const solver::StudyInput &x = a.input, &y = b.input;
    // The row counts must be compared here, before the loop below uses the indices of a.rows on
    // b.rows. The bracket's texts count too, so equal numbers typed differently make different
    // studies.
    if (!model::SameBracket(a.bracket, b.bracket) || a.bracket.lowerText != b.bracket.lowerText ||
        a.bracket.upperText != b.bracket.upperText || a.rows.size() != b.rows.size() || !SameBits(a.exact, b.exact) ||
        a.elapsedMs != b.elapsedMs || x.z != y.z || !SameBits(x.lower, y.lower) || !SameBits(x.upper, y.upper) ||
        !SameBits(x.xmax, y.xmax) || !SameBits(x.psi0, y.psi0) || !SameBits(x.dpsi0, y.dpsi0))
        return false;
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        const solver::StudyRow &r = a.rows[i], &s = b.rows[i];
        // The energy is compared even where found is false in both.
        if (r.steps != s.steps || !SameBits(r.xmax, s.xmax) || r.found != s.found || !SameBits(r.energy, s.energy) ||
            r.halvings != s.halvings)
            return false;
    }
    return true;
}
