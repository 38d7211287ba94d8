// The page "Auswertung": what the tries show. The energy ladder of one
// element, the elements side by side on E / Z², the table of brackets, on
// request the exact levels, and the convergence study of the bracket
// chosen, each bracket keeping its own. A view of the model's evaluation: it
// reads the log, the study and the view options there and hears of them
// through the model's notice; its boxes and buttons are commands on it.
#pragma once

#include <model/Calculation.h>
#include <vcl/Controls.h>
#include <vcl/ExtCtrls.h>
#include <vcl/StdCtrls.h>

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QTableView;
class QTimer;
class TBracketTable;
class TDrawnPicture;
class TStudyTable;

class TEvaluationPage : public QWidget {
    Q_OBJECT
public:
    // elements: the names of the element selection, Z 1 first.
    TEvaluationPage(QWidget *parent, model::Calculation &calculation, const QStringList &elements);
    ~TEvaluationPage() override;

    // The controls have just been made: for the window's tab order.
    vcl::TNotifyEvent OnBuild;

    // By the view options: the school's lock, and what the student shows.
    bool ExactValuesAllowed() const;
    bool ExactValuesShown() const;
    bool ExactSolutionShown() const;
    bool StudyAllowed() const;
    // The picture the keys act on: the one with the focus, else the ladder.
    vcl::TImage *CurrentPicture();
    // Every picture of the page, for the menu and the screen readers.
    std::vector<TDrawnPicture *> Pictures();

    // The study table's lines as shown, for the CSV file.
    QStringList StudyHeadings() const;
    QString StudyCsvText() const;

    // The controls, made when first shown or asked for.
    void Build();
    bool Built() const { return FLadder != nullptr; }
    QComboBox *ElementBox();
    TDrawnPicture *Ladder();
    TDrawnPicture *Comparison();
    QTableView *BracketTable();
    QCheckBox *ExactValuesBox();
    QCheckBox *ExactSolutionBox();
    vcl::TButton *StudyButton();
    vcl::TButton *CancelButton();
    QProgressBar *StudyProgress();
    QLabel *StudyStatus();
    // Names the bracket the study's table and picture belong to.
    QLabel *StudyHeading();
    QTableView *StudyTable();
    TDrawnPicture *StudyPicture();
    vcl::TButton *StudySaveButton();
    // The widgets in tab order.
    std::vector<QWidget *> TabOrder();

    bool StudyRunning() const;
    // Tests: waits for the running study's end to arrive.
    bool WaitForStudy(int timeoutMs);

    // Refills ladder and tables from the model.
    void Refresh();

    void StudyButtonClick(QObject *sender);
    void CancelButtonClick(QObject *sender);
    void StudySaveButtonClick(QObject *sender);

protected:
    void showEvent(QShowEvent *event) override;

private:
    const model::Study &Study() const { return FCalculation.Evaluation().ConvergenceStudy(); }
    void ModelChanged(unsigned changes);
    // The element of the last run again when it has changed since.
    void FollowElement();
    std::int32_t ChosenZ() const;
    void RefreshLadder();
    void RefreshComparison();
    void RefreshBracketTable();
    void SizeBracketColumns();
    void RefreshStudy();
    void RefreshStudyProgress();
    void UpdateStudyButton();
    const model::Bracket *SelectedBracket() const;
    // The kept study of the bracket chosen, or none.
    const model::StudyResult *ShownStudy() const;
    void ExactBoxClicked();

    model::Calculation &FCalculation;
    std::weak_ptr<const void> FModelLifetime;
    int FSubscription = 0;
    QStringList FElements;
    std::int32_t FLastDefault = 0;
    // The model changed while the page was hidden.
    bool FStale = false;

    TBracketTable *FBrackets = nullptr;
    TStudyTable *FStudyRows = nullptr;
    QComboBox *FElementBox = nullptr;
    TDrawnPicture *FLadder = nullptr;
    TDrawnPicture *FComparison = nullptr;
    QTableView *FBracketTable = nullptr;
    // The tables and the study's controls.
    QScrollArea *FSide = nullptr;
    QWidget *FStudyArea = nullptr;
    QLabel *FStudyHeading = nullptr;
    QCheckBox *FExactValuesBox = nullptr;
    QCheckBox *FExactSolutionBox = nullptr;
    vcl::TButton *FStudyButton = nullptr;
    vcl::TButton *FCancelButton = nullptr;
    QProgressBar *FProgress = nullptr;
    QLabel *FStudyStatus = nullptr;
    QTableView *FStudyTable = nullptr;
    TDrawnPicture *FStudyPicture = nullptr;
    vcl::TButton *FStudySaveButton = nullptr;
    // Reads the running study's progress for the bar.
    QTimer *FProgressTimer = nullptr;
};

// Runs what a job of the model posts on context's thread, through its event
// loop. context must outlive the model's jobs, which end with their model.
model::PostToOwner PostToThreadOf(QObject *context);
