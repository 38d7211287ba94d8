// The log of the energies a student has tried: one entry per completed
// "automatisch" or "manuell", and the eigenvalues the entries enclose.
// Kept in memory for the run of the program only.
#pragma once

#include <solver/RunAnalysis.h>

#include <cstdint>
#include <string>
#include <vector>

namespace model {

enum class TTrialCommand { Automatic, Manual };

// Texts are UTF-8 as the fields showed them after the run (the number-entry
// rule applied), so they can be written back unchanged.
struct TrialEntry {
    std::int32_t number = 0; // running number, given by the log
    TTrialCommand command = TTrialCommand::Automatic;
    std::int32_t z = 1;
    std::string element;
    std::string energyText;
    long double energy = 0; // eV
    std::int32_t steps = 0;
    std::string rangeText; // pm
    long double xmax = 0;  // m, as integrated: the estimate's may differ from rangeText in the last bits
    std::string psi0Text;
    std::string dpsi0Text;
    solver::RunAnalysis analysis;
};

// count eigenvalues lie between the energies of two entries of one element:
// the states with nodes, nodes + 1, ... nodes + count - 1 nodes. The views
// word it; the energies' texts are the entries'.
struct Bracket {
    std::int32_t z = 1;
    std::string element;
    std::int32_t nodes = 0; // of the lower entry; names the first state
    std::int32_t count = 1;
    long double lower = 0, upper = 0;
    std::string lowerText, upperText;

    std::int32_t LastNodes() const { return nodes + count - 1; }
};

class TrialLog {
public:
    // Numbers the entry (1, 2, ... since the last Clear) and keeps it.
    const TrialEntry &Add(TrialEntry entry);
    void Clear();
    const std::vector<TrialEntry> &Entries() const { return FEntries; }

private:
    std::vector<TrialEntry> FEntries;
    std::int32_t FNext = 1;
};

// Per element (in order of Z), its bound entries (E < 0) sorted by energy:
// psi gains one node with each eigenvalue E passes, so two neighbours
// enclose as many eigenvalues as their node counts differ. Above 0 there is
// no level to count, only the continuum. An entry whose psi ends at exactly
// 0 is left out, as its last node is neither in nor out; of entries with
// equal energies the newest stands for that energy, as the student's last
// word on it.
std::vector<Bracket> FindBrackets(const std::vector<TrialEntry> &entries);

// "1s" for 0 nodes, "2s" for 1, ...
std::string StateName(std::int32_t nodes);

} // namespace model
