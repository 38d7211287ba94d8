/*
 * Numbers completed runs as they are logged and works out from their node counts which energy
 * intervals enclose eigenvalues. FindBrackets keeps no state: it groups the entries by element,
 * sorts each group by energy and compares neighbours, so its result must be asked for again after
 * an Add or Clear.
 */
#include "TrialLog.h"

#include <algorithm>
#include <map>

namespace model {

const TrialEntry &TrialLog::Add(TrialEntry entry)
{
    entry.number = FNext++;
    FEntries.push_back(std::move(entry));
    // Points into the vector, so it holds only until the next Add or Clear.
    return FEntries.back();
}

void TrialLog::Clear()
{
    FEntries.clear();
    FNext = 1;
}

std::vector<Bracket> FindBrackets(const std::vector<TrialEntry> &entries)
{
    std::map<std::int32_t, std::vector<const TrialEntry *>> byElement;
    for (const TrialEntry &e : entries)
        if (e.energy < 0 && e.analysis.endSign != 0)
            byElement[e.z].push_back(&e);

    std::vector<Bracket> out;
    for (auto &[z, list] : byElement) {
        // Newest first among equal energies, so unique keeps the newest.
        std::stable_sort(list.begin(), list.end(), [](const TrialEntry *a, const TrialEntry *b) {
            if (a->energy != b->energy)
                return a->energy < b->energy;
            return a->number > b->number;
        });
        list.erase(std::unique(list.begin(), list.end(),
                               [](const TrialEntry *a, const TrialEntry *b) { return a->energy == b->energy; }),
                   list.end());
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            const TrialEntry &lo = *list[i];
            const TrialEntry &hi = *list[i + 1];
            // Fewer nodes above than below: runs that disagree (another range
            // or start value), so they enclose nothing one could name.
            const std::int32_t k = hi.analysis.nodes - lo.analysis.nodes;
            if (k <= 0)
                continue;
            // With 0 nodes at -14 eV and 2 at -3 eV, k is 2: the states with 0 and 1 nodes.
            out.push_back({z, lo.element, lo.analysis.nodes, k, lo.energy, hi.energy, lo.energyText, hi.energyText});
        }
    }
    return out;
}

// Widened first, so that adding 1 cannot overflow.
std::string StateName(std::int32_t nodes) { return std::to_string(static_cast<std::int64_t>(nodes) + 1) + "s"; }

} // namespace model
