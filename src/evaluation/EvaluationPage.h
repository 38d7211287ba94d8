// The page "Auswertung": what the tries show. The energy ladder of one
// element, the table of brackets, on request the exact levels and the
// exact curves on the plots, and the convergence study of a bracket, which
// runs off the window's thread.
#pragma once

#include <model/EarlierRuns.h>
#include "start/SchoolSettings.h"

#include <solver/ConvergenceStudy.h>
#include <solver/ExactStates.h>
#include <model/TrialLog.h>
#include <vcl/Controls.h>
#include <vcl/Graphics.h>
#include <vcl/StdCtrls.h>

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QTableWidget;
class QTimer;
class TDrawnPicture;
class TFunction;

namespace vcl {
class TImage;
}

// The run the plots show, as far as the exact curves need it.
struct TShownRun {
    std::int32_t z = 1;
    long double energy = 0; // eV
    long double xmax = 0;   // m
    std::int32_t steps = 0;
    long double psi0 = 0;
};

class TEvaluationPage : public QWidget {
    Q_OBJECT
public:
    TEvaluationPage(QWidget *parent, const QStringList &elements, TSchoolSettings school);
    ~TEvaluationPage() override;

    // Where the tries come from, and the element chosen on "Berechnung".
    std::function<const std::vector<model::TrialEntry> &()> OnEntries;
    std::function<std::int32_t()> OnDefaultElement;
    // "Exakte Lösung zeigen" was switched: the plots are to be drawn again.
    vcl::TNotifyEvent OnExactSolutionChange;
    // The controls have just been made: for the window's tab order.
    vcl::TNotifyEvent OnBuild;

    // The run the plots hold now, from the model; none before the first.
    std::function<std::optional<TShownRun>()> OnShownRun;
    // Draws the exact curve of the shown run on plot while the box is on
    // (dashed, dark green), column by column as the plot draws its own.
    void PaintExactSolution(TFunction &plot, vcl::TCustomCanvas &canvas, model::TQuantity quantity) const;

    bool ExactValuesAllowed() const { return FSchool.exactValues; }
    bool ExactValuesShown() const;
    bool ExactSolutionShown() const;
    // The picture the keys act on: the study's when it has the focus.
    vcl::TImage *CurrentPicture();

    // The tables' lines as shown, for the CSV file.
    QStringList StudyHeadings() const;
    QString StudyCsvText() const;

    // The controls, made when first shown or asked for.
    void Build();
    bool Built() const { return FLadder != nullptr; }
    QComboBox *ElementBox();
    TDrawnPicture *Ladder();
    QTableWidget *BracketTable();
    QCheckBox *ExactValuesBox();
    QCheckBox *ExactSolutionBox();
    vcl::TButton *StudyButton();
    vcl::TButton *CancelButton();
    QProgressBar *StudyProgress();
    QLabel *StudyStatus();
    QTableWidget *StudyTable();
    TDrawnPicture *StudyPicture();
    vcl::TButton *StudySaveButton();
    // The widgets in tab order.
    std::vector<QWidget *> TabOrder();

    bool StudyRunning() const { return FStudyThread.joinable() && !FStudyDone; }
    // Tests: waits for the running study's result to arrive.
    bool WaitForStudy(int timeoutMs);

    // Refills ladder and table from the log.
    void Refresh();

    void StudyButtonClick(QObject *sender);
    void CancelButtonClick(QObject *sender);
    void StudySaveButtonClick(QObject *sender);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::int32_t ChosenZ() const;
    void RefreshLadder();
    void RefreshBracketTable();
    void RefreshStudy();
    void UpdateStudyButton();
    const model::Bracket *SelectedBracket() const;
    void StudyFinished(std::uint64_t id, std::optional<std::vector<solver::StudyRow>> rows);
    void PollProgress();
    const solver::ExactCurve *ExactCurveOfShownRun() const;

    QStringList FElements;
    TSchoolSettings FSchool;
    std::int32_t FLastDefault = 0;
    std::vector<model::Bracket> FBrackets;
    mutable std::optional<solver::ExactCurve> FExactCurve;

    QComboBox *FElementBox = nullptr;
    TDrawnPicture *FLadder = nullptr;
    QTableWidget *FBracketTable = nullptr;
    QCheckBox *FExactValuesBox = nullptr;
    QCheckBox *FExactSolutionBox = nullptr;
    vcl::TButton *FStudyButton = nullptr;
    vcl::TButton *FCancelButton = nullptr;
    QProgressBar *FProgress = nullptr;
    QLabel *FStudyStatus = nullptr;
    QTableWidget *FStudyTable = nullptr;
    TDrawnPicture *FStudyPicture = nullptr;
    vcl::TButton *FStudySaveButton = nullptr;
    QTimer *FProgressTimer = nullptr;

    // The study: its bracket, its rows once complete.
    struct Study {
        model::Bracket bracket;
        solver::StudyInput input;
        std::vector<solver::StudyRow> rows;
    };
    std::optional<Study> FStudy;   // the one shown
    std::optional<Study> FPending; // the one running
    std::atomic<std::int64_t> FStudyProgress{0};
    std::int64_t FStudyEstimate = 1;
    std::uint64_t FStudyId = 0;
    bool FStudyDone = true;
    // The study thread's result, until the window's timer takes it.
    struct TStudyResult {
        std::uint64_t id;
        std::optional<std::vector<solver::StudyRow>> rows;
        qint64 ms;
    };
    std::mutex FResultLock;
    std::optional<TStudyResult> FResult;
    std::jthread FStudyThread; // last: stopped and joined first
};

// The range, start values and energies of a bracket's study: those of its
// lower-energy run (the newest entry of that element at that energy).
// nullopt when that run's values cannot be read back.
std::optional<solver::StudyInput> StudyInputFor(const model::Bracket &bracket,
                                                const std::vector<model::TrialEntry> &entries);
