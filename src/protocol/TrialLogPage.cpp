/*
 * Shows the log of computed energies as a table with the brackets found in it, and lets the user
 * take over, clear, save or reopen entries. The widgets are made on demand: the first show event
 * or the first call of a widget accessor runs Build, and until then only the subscription to the
 * calculation is active. Log changes arrive through the table model's signals and end in
 * LogChanged, while option changes arrive through the subscription and end in OptionsChanged. User
 * actions leave through callbacks such as OnApply, OnOpen and OnEarlierCurvesChange, which may be
 * unset.
 */
#include "protocol/TrialLogPage.h"

#include "export/CsvLine.h"
#include "export/SaveFileName.h"
#include "protocol/TrialLogTable.h"
#include "texts/Texts.h"
#include "window/ReadOnlyTable.h"

#include <vcl/Dialogs.h>
#include <vcl/Forms.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using vcl::Hinted;

TTrialLogPage::TTrialLogPage(QWidget *parent, model::Calculation &calculation)
    : QWidget(parent), FCalculation(calculation), FEarlierCurvesShown(ShowEarlierCurves())
{
    setObjectName(QStringLiteral("TrialLogPage"));
    // Only the Options bit is looked at here; new or removed rows reach the page through FRows
    // instead. This runs before Build too, so OptionsChanged has to cope without widgets.
    FSubscription = FCalculation.Subscribe([this](unsigned changes) {
        if (model::Has(changes, model::TChange::Options))
            OptionsChanged();
    });
}

// The subscribed lambda holds this, so it must not outlive the page.
TTrialLogPage::~TTrialLogPage() { FCalculation.Unsubscribe(FSubscription); }

void TTrialLogPage::Build()
{
    // A second call would add a second set of widgets and connections, so callers may call Build
    // freely.
    if (Built())
        return;
    FRows = new TTrialLogTable(FCalculation, this);
    FTable = new QTableView(this);
    // Qt runs slots in the order they were connected. Setting the model first lets the view take
    // in new rows before LogChanged measures columns and selects row 0.
    FTable->setModel(FRows);
    // After the table has its rows.
    connect(FRows, &QAbstractItemModel::rowsInserted, this, [this] { LogChanged(); });
    // A reset drops the view's selection, so LogChanged has to select again.
    connect(FRows, &QAbstractItemModel::modelReset, this, [this] { LogChanged(); });
    SetUpReadOnlyTable(FTable, QStringLiteral("TrialTable"),
                       tr("alle berechneten Energien, die neueste oben"));

    FBracketsLabel = new QLabel(this);
    FBracketsLabel->setObjectName(QStringLiteral("FBracketsLabel"));
    FBracketsLabel->setTextFormat(Qt::PlainText);
    FBracketsLabel->setWordWrap(true);
    FBracketsLabel->setToolTip(
        tr("Zwei benachbarte Energien unter 0 eV eines Elements schließen so viele Eigenwerte ein, "
                       "wie sich ihre Knotenzahlen unterscheiden"));

    FApplyButton = Hinted(new vcl::TButton(tr("Übernehmen"), this),
                         tr("Element, Energie, xmax, Anfangswerte und Schrittzahl des Eintrags in die "
                                        "Berechnung übernehmen; „manuell“ rechnet ihn dann genau nach"));
    FClearButton = Hinted(new vcl::TButton(tr("Protokoll leeren"), this),
                         tr("löscht alle Einträge"));
    FSaveButton = Hinted(new vcl::TButton(tr("Als CSV speichern …"), this),
                        tr("Protokoll als Tabelle speichern"));
    FOpenButton = Hinted(new vcl::TButton(tr("Protokoll öffnen …"), this),
                        tr("ein gespeichertes Protokoll wieder öffnen und weiterrechnen"));
    FOpenButton->setAccessibleName(tr("Protokoll öffnen"));
    FEarlierCurvesBox = new QCheckBox(tr("Frühere Kurven anzeigen"), this);
    FEarlierCurvesBox->setToolTip(tr("die letzten fünf Kurven desselben Elements grau unter der aktuellen"));
    FEarlierCurvesBox->setChecked(ShowEarlierCurves());

    FApplyButton->OnClick = [this](QObject *s) { ApplyButtonClick(s); };
    FClearButton->OnClick = [this](QObject *s) { ClearButtonClick(s); };
    FSaveButton->OnClick = [this](QObject *s) { SaveButtonClick(s); };
    // OnOpen is tested at each click, so it may be assigned after the page is built.
    FOpenButton->OnClick = [this](QObject *s) {
        if (OnOpen)
            OnOpen(s);
    };
    // clicked, not toggled: only the user's change runs the handler.
    connect(FEarlierCurvesBox, &QCheckBox::clicked, this,
            [this] { vcl::TApplication::Dispatch([this] { EarlierCurvesBoxClick(FEarlierCurvesBox); }); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FApplyButton);
    buttons->addWidget(FClearButton);
    buttons->addWidget(FSaveButton);
    buttons->addWidget(FOpenButton);
    buttons->addSpacing(24);
    buttons->addWidget(FEarlierCurvesBox);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FTable, 1);
    layout->addWidget(FBracketsLabel);
    layout->addLayout(buttons);

    setTabOrder(FTable, FApplyButton);
    setTabOrder(FApplyButton, FClearButton);
    setTabOrder(FClearButton, FSaveButton);
    setTabOrder(FSaveButton, FOpenButton);
    setTabOrder(FOpenButton, FEarlierCurvesBox);

    // Entries logged before Build caused no signal on these connections, so the steps of
    // LogChanged are done once by hand.
    FitColumns();
    RefreshBrackets();
    if (FRows->rowCount() > 0)
        FTable->selectRow(0);
    // Qt does not show children added to a widget that is already visible. That is the case when
    // showEvent calls Build; otherwise the page's own show brings them up.
    if (isVisible())
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->show();
    // Gives the widgets their geometry now, so that OnBuild finds them laid out.
    layout->activate();
    if (OnBuild)
        OnBuild(this);
    // Wherever the window puts the others, opening follows saving.
    setTabOrder(FSaveButton, FOpenButton);
}

// Like the other widget accessors, builds the page if needed, so the pointer can be used before
// the page was ever shown.
QTableView *TTrialLogPage::Table()
{
    Build();
    return FTable;
}

QLabel *TTrialLogPage::BracketsLabel()
{
    Build();
    return FBracketsLabel;
}

vcl::TButton *TTrialLogPage::ApplyButton()
{
    Build();
    return FApplyButton;
}

vcl::TButton *TTrialLogPage::ClearButton()
{
    Build();
    return FClearButton;
}

vcl::TButton *TTrialLogPage::SaveButton()
{
    Build();
    return FSaveButton;
}

vcl::TButton *TTrialLogPage::OpenButton()
{
    Build();
    return FOpenButton;
}

QCheckBox *TTrialLogPage::EarlierCurvesBox()
{
    Build();
    return FEarlierCurvesBox;
}

void TTrialLogPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!Built()) {
        // The log changed while the table was hidden, so the widths put off by LogChanged are made
        // up for here.
        Build();
    } else if (FColumnsStale) {
        FitColumns();
    }
}

// Every column as wide as its cells and its heading need; the last one
// takes the rest of the width, however many rows there are.
void TTrialLogPage::FitColumns()
{
    const int last = FRows->columnCount() - 1;
    for (int c = 0; c < last; ++c)
        FTable->resizeColumnToContents(c);
    FColumnsStale = false;
}

void TTrialLogPage::SetShowEarlierCurves(bool show)
{
    // Works on a copy of all options so that the others keep their values. The box is not touched
    // here: it follows through the subscription and OptionsChanged.
    model::ViewOptions options = FCalculation.Options();
    options.earlierCurves = show;
    FCalculation.SetOptions(options);
}

// The box shows the option whoever set it; the plots hear of the switch
// only, not of the other options.
void TTrialLogPage::OptionsChanged()
{
    const bool show = ShowEarlierCurves();
    // Before Build there is no box to update; Build reads the option itself when it makes one.
    if (FEarlierCurvesBox)
        FEarlierCurvesBox->setChecked(show);
    if (show == FEarlierCurvesShown)
        return;
    // Stored before the callback, so that a further option change from inside it is compared with
    // the new state.
    FEarlierCurvesShown = show;
    if (OnEarlierCurvesChange)
        OnEarlierCurvesChange(this);
}

// The table has its rows; the page follows with the columns, the brackets
// and the selection. While the page is hidden nobody sees the columns.
void TTrialLogPage::LogChanged()
{
    if (FTable->isVisible()) {
        FitColumns();
    } else {
        FColumnsStale = true;
    }
    RefreshBrackets();
    if (FRows->rowCount() > 0)
        FTable->selectRow(0);
}

// Gives at least one line, since a log without brackets yields the text saying so. Label and CSV
// both use it and so agree.
QStringList TTrialLogPage::BracketLines() const
{
    QStringList lines;
    for (const model::Bracket &b : model::FindBrackets(FCalculation.Log().Entries()))
        lines << texts::BracketLine(b);
    if (lines.isEmpty())
        lines << texts::NoBracketLine();
    return lines;
}

void TTrialLogPage::RefreshBrackets() { FBracketsLabel->setText(BracketLines().join(QLatin1Char('\n'))); }

// Null when the page is not built yet or no row is selected; callers must check.
const model::TrialEntry *TTrialLogPage::SelectedEntry() const
{
    if (!FTable)
        return nullptr;
    const QModelIndexList rows = FTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : FRows->Entry(rows.front().row());
}

QString TTrialLogPage::CsvText() const
{
    QString text = CsvLine(texts::TrialHeadings());
    const std::vector<model::TrialEntry> &entries = FCalculation.Log().Entries();
    // Walks the log backwards to put the newest entry on top as in the table: entries 1, 2, 3 are
    // written as 3, 2, 1. The rows come from the log, not the widgets, so this works before Build.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        text += CsvLine(TTrialLogTable::Cells(*it));
    // Under the rows, after an empty line, what the page shows under them.
    text += QLatin1Char('\n');
    for (const QString &bracket : BracketLines())
        text += CsvLine({bracket});
    return text;
}

void TTrialLogPage::ApplyButtonClick(QObject *)
{
    const model::TrialEntry *entry = SelectedEntry();
    if (!entry) {
        vcl::MessageBeep();
        return;
    }
    if (OnApply)
        OnApply(entry->number);
}

void TTrialLogPage::ClearButtonClick(QObject *)
{
    // An empty log returns before the question is asked.
    if (FCalculation.Log().Entries().empty() || !vcl::Confirm(tr("Protokoll leeren?")))
        return;
    FCalculation.ClearLog();
    // Clearing leaves the option as it was, so OptionsChanged would not report anything; the
    // handler is called directly, and only while earlier curves are switched on.
    if (ShowEarlierCurves() && OnEarlierCurvesChange)
        OnEarlierCurvesChange(this);
}

void TTrialLogPage::SaveButtonClick(QObject *)
{
    const std::optional<QString> fileName =
        AskSaveFileName(this, {QStringLiteral("CSV|*.csv"), QStringLiteral("csv"), 1, tr("Protokoll")});
    if (!fileName)
        return;
    WriteCsvFile(*fileName, CsvText().toUtf8());
}

// Qt has already switched the box when clicked arrives, so isChecked is the new state. The
// setChecked that follows in OptionsChanged emits no clicked, so there is no loop.
void TTrialLogPage::EarlierCurvesBoxClick(QObject *) { SetShowEarlierCurves(FEarlierCurvesBox->isChecked()); }
