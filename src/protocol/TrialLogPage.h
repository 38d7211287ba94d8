// The page "Protokoll": every energy tried with how its curve ends, the
// eigenvalues the tries enclose, earlier curves on request, and the way back
// from an entry to the calculator's fields.
#pragma once

#include <model/Calculation.h>
#include <vcl/Controls.h>
#include <vcl/StdCtrls.h>

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QTableView;
class TTrialLogTable;

class TTrialLogPage : public QWidget {
    Q_OBJECT
public:
    // Shows calculation's log; "Protokoll leeren" clears it there.
    TTrialLogPage(QWidget *parent, model::Calculation &calculation);
    ~TTrialLogPage() override;

    const model::Calculation &Calculation() const { return FCalculation; }
    // The calculation's earlier-curves option, shown by the box and by the
    // plots' menu; off at start. Whoever sets it, the box follows and
    // OnEarlierCurvesChange hears of it.
    bool ShowEarlierCurves() const { return FCalculation.Options().earlierCurves; }
    void SetShowEarlierCurves(bool show);

    // What the label under the table shows, one line per bracket.
    QStringList BracketLines() const;
    // The table's lines, newest entry first, under the headings; after an
    // empty line the bracket lines.
    QString CsvText() const;

    // The page's controls are made when it is first shown or asked for
    // (a hidden page costs the start nothing); each of these makes them.
    QTableView *Table();
    QLabel *BracketsLabel();
    vcl::TButton *ApplyButton();
    vcl::TButton *ClearButton();
    vcl::TButton *SaveButton();
    vcl::TButton *OpenButton();
    QCheckBox *EarlierCurvesBox();
    bool Built() const { return FTable != nullptr; }
    void Build();

    // "Übernehmen" with the selected entry's number.
    std::function<void(std::int32_t)> OnApply;
    // What the plots show has changed: the switch, or the log was cleared.
    vcl::TNotifyEvent OnEarlierCurvesChange;
    // The controls have just been made: for the window's tab order.
    vcl::TNotifyEvent OnBuild;
    // "Protokoll öffnen …": reading a saved log is the session's job.
    vcl::TNotifyEvent OnOpen;

    void ApplyButtonClick(QObject *sender);
    void ClearButtonClick(QObject *sender);
    void SaveButtonClick(QObject *sender);
    void EarlierCurvesBoxClick(QObject *sender);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LogChanged();
    void OptionsChanged();
    void FitColumns();
    void RefreshBrackets();
    const model::TrialEntry *SelectedEntry() const;

    model::Calculation &FCalculation;
    TTrialLogTable *FRows = nullptr;
    QTableView *FTable = nullptr;
    QLabel *FBracketsLabel = nullptr;
    vcl::TButton *FApplyButton = nullptr;
    vcl::TButton *FClearButton = nullptr;
    vcl::TButton *FSaveButton = nullptr;
    vcl::TButton *FOpenButton = nullptr;
    QCheckBox *FEarlierCurvesBox = nullptr;
    int FSubscription = 0;
    // The option as the plots were last told of it.
    bool FEarlierCurvesShown;
    // Rows came while the page was hidden: the columns fit them when shown.
    bool FColumnsStale = false;
};
