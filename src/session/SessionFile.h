// The lesson's work on disk: what the fields show, the trial log's entries
// as the commands that made them, the view options. A run is repeatable to
// the bit, so inputs are kept and the samples are made again from them.
// A small versioned JSON file; extended reals as exact decimal texts.
#pragma once

#include <model/Study.h>
#include <model/TrialLog.h>
#include <model/ViewOptions.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Written now; a reader takes this and every earlier one. 2: the studies.
inline constexpr int kSessionVersion = 2;
// More are refused rather than replayed for minutes.
inline constexpr std::size_t kMostSessionEntries = 1000;

// One logged command, enough to make its entry again.
struct TSessionEntry {
    model::TTrialCommand command = model::TTrialCommand::Automatic;
    std::int32_t z = 1;
    std::string energyText, rangeText, psi0Text, dpsi0Text;
    std::int32_t steps = 100000;
    // The range as integrated; none where the source does not say it (a
    // log CSV), then the text and the taking over of a row decide.
    std::optional<long double> xmax;
    bool operator==(const TSessionEntry &) const = default;
};

TSessionEntry SessionEntryOf(const model::TrialEntry &entry);

// The calculator's fields as they were shown.
struct TSessionFields {
    std::int32_t z = 1;
    QString energy, range, psi0, dpsi0;
    std::int32_t steps = 100000;
    bool psiShown = false; // "Psi(r)" rather than "W(r)"
    std::int32_t wmax = 11;
    // Wmax was set after the last run: both plots' top is its value, not
    // the run's own.
    bool wmaxApplied = false;
    bool operator==(const TSessionFields &) const = default;
};

struct TSession {
    QDateTime saved;
    TSessionFields fields;
    model::ViewOptions options;
    std::vector<TSessionEntry> entries;
    // The finished convergence studies, oldest first, as the model keeps
    // them; the rows are kept, not run again, as a study takes minutes.
    std::vector<model::StudyResult> studies;
};

QByteArray SessionJson(const TSession &session);

// What went wrong reading a session: the file is not one (damaged, cut
// short), or one of a later version of the program.
struct TSessionProblem {
    enum TKind { Damaged, Newer } kind = Damaged;
    QString what; // German, for the message: "Zeile 3: ..."
};

struct TSessionRead {
    std::optional<TSession> session;
    TSessionProblem problem; // when there is no session
};

TSessionRead ReadSessionJson(const QByteArray &json);

// "12 Versuche, zuletzt am 26.12.2026 um 10:14".
QString SessionSummary(const TSession &session);

// The range and start values the entries' texts stand for must be numbers
// the program reads; z 1 to 5, a step count the fields allow. Empty when
// the entry can be run again, else what is wrong with it.
QString EntryProblem(const TSessionEntry &entry);
