// The page "Protokoll": every energy tried with how its curve ends, the
// eigenvalues the tries enclose, earlier curves on request, and the way back
// from an entry to the calculator's fields.
#pragma once

#include "EarlierCurves.h"

#include <solver/TrialLog.h>
#include <vcl/Controls.h>
#include <vcl/StdCtrls.h>

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QTableWidget;
class TFunction;

class TTrialLogPage : public QWidget {
    Q_OBJECT
public:
    explicit TTrialLogPage(QWidget *parent);

    // After a completed command: analyses the run the plots hold, logs it
    // and keeps reduced copies of its curves.
    void Record(solver::TrialEntry entry, const TFunction &probability, const TFunction &psi);

    const solver::TrialLog &Log() const { return FLog; }
    const TEarlierCurves &EarlierCurves() const { return FCurves; }
    // The switch, shown by the box and by the plots' menu; off at start.
    bool ShowEarlierCurves() const { return FShowEarlierCurves; }
    // Sets the box and tells OnEarlierCurvesChange when it changes.
    void SetShowEarlierCurves(bool show);
    // Draws the earlier curves under plot's curve while the box is on.
    void PaintEarlierCurves(TFunction &plot, TCurveQuantity quantity, std::int32_t z) const;

    // The table's and the CSV file's lines, newest entry first.
    static QStringList Headings();
    static QStringList Cells(const solver::TrialEntry &entry);
    QString CsvText() const;

    // The page's controls are made when it is first shown or asked for
    // (a hidden page costs the start nothing); each of these makes them.
    QTableWidget *Table();
    QLabel *BracketsLabel();
    vcl::TButton *ApplyButton();
    vcl::TButton *ClearButton();
    vcl::TButton *SaveButton();
    QCheckBox *EarlierCurvesBox();
    bool Built() const { return FTable != nullptr; }
    void Build();

    // "Übernehmen" with the selected entry.
    std::function<void(const solver::TrialEntry &)> OnApply;
    // What the plots show has changed: the switch, or the log was cleared.
    vcl::TNotifyEvent OnEarlierCurvesChange;
    // The controls have just been made: for the window's tab order.
    vcl::TNotifyEvent OnBuild;

    void ApplyButtonClick(QObject *sender);
    void ClearButtonClick(QObject *sender);
    void SaveButtonClick(QObject *sender);
    void EarlierCurvesBoxClick(QObject *sender);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // All rows again: after building and clearing.
    void Refresh();
    void InsertNewestRow();
    void RefreshBrackets();
    const solver::TrialEntry *SelectedEntry() const;

    solver::TrialLog FLog;
    TEarlierCurves FCurves;
    QTableWidget *FTable = nullptr;
    QLabel *FBracketsLabel = nullptr;
    vcl::TButton *FApplyButton = nullptr;
    vcl::TButton *FClearButton = nullptr;
    vcl::TButton *FSaveButton = nullptr;
    QCheckBox *FEarlierCurvesBox = nullptr;
    bool FShowEarlierCurves = false;
    // Rows came while the page was hidden: the columns fit them when shown.
    bool FColumnsStale = false;
};
