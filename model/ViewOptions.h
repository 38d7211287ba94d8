// What the student has chosen to see beside the run, and what the school
// allows: read by the plots, their descriptions and the pages alike.
#pragma once

namespace model {

struct ViewOptions {
    bool earlierCurves = false; // "Frühere Kurven anzeigen"
    bool exactValues = false;   // "Exakte Werte zeigen"
    bool exactSolution = false; // "Exakte Lösung zeigen"
    // The school's lock: without it no exact value is offered or shown.
    bool exactAllowed = true;
    // The school's other lock: without it no convergence study is offered
    // or started.
    bool studyAllowed = true;

    bool ExactValuesShown() const { return exactAllowed && exactValues; }
    bool ExactSolutionShown() const { return exactAllowed && exactSolution; }
    bool operator==(const ViewOptions &) const = default;
};

} // namespace model
