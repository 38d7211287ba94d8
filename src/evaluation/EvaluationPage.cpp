#include "evaluation/EvaluationPage.h"

#include <vcl/QueuedCall.h>

#include "evaluation/ConvergencePlot.h"
#include "evaluation/EnergyLadder.h"
#include "evaluation/EvaluationTables.h"
#include "export/SampleExport.h"
#include "export/SaveFileName.h"
#include "plots/DrawnPicture.h"
#include "texts/Texts.h"

#include <vcl/Dialogs.h>
#include <vcl/Forms.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

template <class T>
T *Named(T *w, const QString &name, const QString &tip = {})
{
    w->setAccessibleName(name);
    if (!tip.isEmpty())
        w->setToolTip(tip);
    return w;
}

QTableView *MakeTable(QWidget *parent, const QString &objectName, QAbstractItemModel *rows)
{
    auto *t = new QTableView(parent);
    t->setObjectName(objectName);
    t->setModel(rows);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setTabKeyNavigation(false); // Tab leaves the table; the arrows move within it
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

model::PostToOwner PostToThreadOf(QObject *context) { return vcl::QueuedCalls(context); }

TEvaluationPage::TEvaluationPage(QWidget *parent, model::Calculation &calculation, const QStringList &elements)
    : QWidget(parent), FCalculation(calculation), FModelLifetime(calculation.Evaluation().Lifetime()),
      FElements(elements)
{
    setObjectName(QStringLiteral("EvaluationPage"));
    FSubscription = FCalculation.Subscribe([this](unsigned changes) { ModelChanged(changes); });
}

// A window destroys its children after its own members: the model may be
// gone already.
TEvaluationPage::~TEvaluationPage()
{
    if (!FModelLifetime.expired())
        FCalculation.Unsubscribe(FSubscription);
}

void TEvaluationPage::Build()
{
    if (Built())
        return;
    FBrackets = new TBracketTable(FCalculation, this);
    FStudyRows = new TStudyTable(FCalculation, this);

    FElementBox = Named(new QComboBox(this), QStringLiteral("Element der Auswertung"),
                        QStringLiteral("das Element, dessen Energieleiter gezeigt wird"));
    FElementBox->addItems(FElements);
    auto *elementLabel = new QLabel(QStringLiteral("Element:"), this);
    elementLabel->setBuddy(FElementBox);

    FLadder = Named(new TDrawnPicture(this), QStringLiteral("Energieleiter"),
                    QStringLiteral("Rechtsklick: Bild speichern, kopieren, drucken"));
    FLadder->SetName(QStringLiteral("Energieleiter"));
    FLadder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *bracketLabel = new QLabel(QStringLiteral("Eingegrenzte Eigenwerte (alle Elemente):"), this);
    FBracketTable = Named(MakeTable(this, QStringLiteral("BracketTable"), FBrackets),
                          QStringLiteral("Eingegrenzte Eigenwerte"),
                          QStringLiteral("jedes Intervall des Protokolls, das Eigenwerte einschließt"));
    bracketLabel->setBuddy(FBracketTable);

    FStudyButton = new vcl::TButton(QStringLiteral("Konvergenz untersuchen"), this);
    Named(FStudyButton, QStringLiteral("Konvergenz untersuchen"),
          QStringLiteral("E(N) für 10³ bis 10⁶ Schritte, beim xmax des Intervalls und beim doppelten"));
    FCancelButton = new vcl::TButton(QStringLiteral("Abbrechen"), this);
    Named(FCancelButton, QStringLiteral("Konvergenzuntersuchung abbrechen"));
    FCancelButton->setEnabled(false);
    FProgress = Named(new QProgressBar(this), QStringLiteral("Fortschritt der Konvergenzuntersuchung"));
    FProgress->setRange(0, 1000);
    FProgress->setValue(0);
    FProgress->setTextVisible(false);
    FStudyStatus = Named(new QLabel(this), QStringLiteral("Stand der Konvergenzuntersuchung"));
    FStudyStatus->setTextFormat(Qt::PlainText);
    FStudyStatus->setWordWrap(true);
    FStudyTable = Named(MakeTable(this, QStringLiteral("StudyTable"), FStudyRows), QStringLiteral("Konvergenz: E(N)"));
    FStudyPicture = Named(new TDrawnPicture(this), QStringLiteral("Fehler über der Schrittzahl"),
                          QStringLiteral("Rechtsklick: Bild speichern, kopieren, drucken"));
    FStudyPicture->SetName(QStringLiteral("Konvergenz"));
    FStudyPicture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FStudySaveButton = new vcl::TButton(QStringLiteral("Als CSV speichern …"), this);
    Named(FStudySaveButton, QStringLiteral("Konvergenz als CSV speichern"),
          QStringLiteral("die Zeilen der Konvergenzuntersuchung als Tabelle speichern"));

    if (ExactValuesAllowed()) {
        FExactValuesBox = Named(new QCheckBox(QStringLiteral("Exakte Werte zeigen"), this),
                                QStringLiteral("Exakte Werte zeigen"),
                                QStringLiteral("E_n = -Ry·Z²/n² in Leiter und Tabellen"));
        FExactSolutionBox = Named(new QCheckBox(QStringLiteral("Exakte Lösung zeigen"), this),
                                  QStringLiteral("Exakte Lösung zeigen"),
                                  QStringLiteral("die exakte Kurve des nächsten s-Zustands gestrichelt in beiden Diagrammen"));
    }

    connect(FElementBox, &QComboBox::activated, this, [this] { RefreshLadder(); });
    connect(FBracketTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateStudyButton(); });
    FStudyButton->OnClick = [this](QObject *s) { StudyButtonClick(s); };
    FCancelButton->OnClick = [this](QObject *s) { CancelButtonClick(s); };
    FStudySaveButton->OnClick = [this](QObject *s) { StudySaveButtonClick(s); };
    for (QCheckBox *box : {FExactValuesBox, FExactSolutionBox})
        if (box)
            connect(box, &QCheckBox::clicked, this,
                    [this] { vcl::TApplication::Dispatch([this] { ExactBoxClicked(); }); });
    FProgressTimer = new QTimer(this);
    FProgressTimer->setInterval(20);
    connect(FProgressTimer, &QTimer::timeout, this, [this] { RefreshStudyProgress(); });

    FLadder->OnPaint = [this](vcl::TCustomCanvas &c, QSize size) {
        const std::int32_t z = ChosenZ();
        PaintLadder(c, size,
                    MakeLadder(FCalculation.Log().Entries(), model::FindBrackets(FCalculation.Log().Entries()), z,
                               FElements.value(z - 1), ExactValuesShown()));
    };
    FStudyPicture->OnPaint = [this](vcl::TCustomCanvas &c, QSize size) {
        if (const std::optional<model::StudyResult> &r = Study().Result())
            PaintConvergence(c, size, ConvergenceSeries(r->rows, r->exact));
    };

    auto *top = new QHBoxLayout;
    top->addWidget(elementLabel);
    top->addWidget(FElementBox);
    top->addStretch();
    auto *studyButtons = new QHBoxLayout;
    studyButtons->addWidget(FStudyButton);
    studyButtons->addWidget(FCancelButton);
    studyButtons->addWidget(FProgress, 1);
    auto *save = new QHBoxLayout;
    save->addWidget(FStudySaveButton);
    save->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(bracketLabel);
    right->addWidget(FBracketTable, 2);
    right->addLayout(studyButtons);
    right->addWidget(FStudyStatus);
    right->addWidget(FStudyTable, 2);
    right->addWidget(FStudyPicture, 3);
    right->addLayout(save);
    auto *middle = new QHBoxLayout;
    middle->addWidget(FLadder, 1);
    middle->addLayout(right, 1);
    auto *foot = new QHBoxLayout;
    if (FExactValuesBox) {
        foot->addWidget(FExactValuesBox);
        foot->addSpacing(24);
        foot->addWidget(FExactSolutionBox);
    }
    foot->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(foot);

    const std::vector<QWidget *> order = TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    FLastDefault = FCalculation.Element();
    FElementBox->setCurrentIndex(FLastDefault - 1);
    Refresh();
    RefreshStudyProgress();
    if (isVisible())
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child != FStudyPicture || ExactValuesShown())
                child->show();
    layout->activate();
    if (OnBuild)
        OnBuild(this);
}

std::vector<QWidget *> TEvaluationPage::TabOrder()
{
    Build();
    std::vector<QWidget *> order{FElementBox, FLadder,      FBracketTable, FStudyButton,
                                 FCancelButton, FStudyTable, FStudyPicture, FStudySaveButton};
    if (FExactValuesBox) {
        order.push_back(FExactValuesBox);
        order.push_back(FExactSolutionBox);
    }
    return order;
}

QComboBox *TEvaluationPage::ElementBox() { return Build(), FElementBox; }
TDrawnPicture *TEvaluationPage::Ladder() { return Build(), FLadder; }
QTableView *TEvaluationPage::BracketTable() { return Build(), FBracketTable; }
QCheckBox *TEvaluationPage::ExactValuesBox() { return Build(), FExactValuesBox; }
QCheckBox *TEvaluationPage::ExactSolutionBox() { return Build(), FExactSolutionBox; }
vcl::TButton *TEvaluationPage::StudyButton() { return Build(), FStudyButton; }
vcl::TButton *TEvaluationPage::CancelButton() { return Build(), FCancelButton; }
QProgressBar *TEvaluationPage::StudyProgress() { return Build(), FProgress; }
QLabel *TEvaluationPage::StudyStatus() { return Build(), FStudyStatus; }
QTableView *TEvaluationPage::StudyTable() { return Build(), FStudyTable; }
TDrawnPicture *TEvaluationPage::StudyPicture() { return Build(), FStudyPicture; }
vcl::TButton *TEvaluationPage::StudySaveButton() { return Build(), FStudySaveButton; }

bool TEvaluationPage::ExactValuesAllowed() const { return FCalculation.Options().exactAllowed; }
bool TEvaluationPage::ExactValuesShown() const { return FCalculation.Options().ExactValuesShown(); }
bool TEvaluationPage::ExactSolutionShown() const { return FCalculation.Options().ExactSolutionShown(); }

std::int32_t TEvaluationPage::ChosenZ() const
{
    return FElementBox && FElementBox->currentIndex() >= 0 ? FElementBox->currentIndex() + 1 : 1;
}

void TEvaluationPage::ModelChanged(unsigned changes)
{
    if (!Built())
        return; // Build reads everything
    using model::TChange;
    if (model::Has(changes, TChange::Options)) {
        const model::ViewOptions &o = FCalculation.Options();
        if (FExactValuesBox) {
            FExactValuesBox->setChecked(o.exactValues);
            FExactSolutionBox->setChecked(o.exactSolution);
        }
    }
    // A study's start and end reach the page also while it is hidden.
    if (model::Has(changes, TChange::Evaluation)) {
        const model::TStudyStatus status = Study().Status();
        if (status == model::TStudyStatus::Done || status == model::TStudyStatus::Cancelled)
            RefreshStudy();
        RefreshStudyProgress();
        UpdateStudyButton();
    }
    if (!model::Has(changes, TChange::Run) && !model::Has(changes, TChange::Log) &&
        !model::Has(changes, TChange::Options))
        return;
    if (!isVisible()) {
        FStale = true;
        return;
    }
    FollowElement();
    Refresh();
}

void TEvaluationPage::FollowElement()
{
    const std::int32_t z = FCalculation.Element();
    if (z != FLastDefault) {
        FLastDefault = z;
        FElementBox->setCurrentIndex(z - 1);
    }
}

void TEvaluationPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!Built()) {
        Build();
        return;
    }
    if (!FStale)
        return;
    FStale = false;
    FollowElement();
    Refresh();
}

void TEvaluationPage::Refresh()
{
    if (!Built())
        return;
    RefreshLadder();
    RefreshBracketTable();
    RefreshStudy();
}

void TEvaluationPage::RefreshLadder()
{
    FLadder->Redraw();
    const std::int32_t z = ChosenZ();
    const std::vector<model::TrialEntry> &entries = FCalculation.Log().Entries();
    const TLadder ladder = MakeLadder(entries, model::FindBrackets(entries), z, FElements.value(z - 1), ExactValuesShown());
    FLadder->setAccessibleName(QStringLiteral("Energieleiter ") + FElements.value(z - 1));
    FLadder->setAccessibleDescription(DescribeLadder(ladder));
}

void TEvaluationPage::RefreshBracketTable()
{
    const int selected = FBracketTable->currentIndex().row();
    FBrackets->Refresh();
    FBracketTable->resizeColumnsToContents();
    const int rows = FBrackets->rowCount();
    if (rows > 0)
        FBracketTable->selectRow(std::clamp(selected, 0, rows - 1));
    UpdateStudyButton();
}

const model::Bracket *TEvaluationPage::SelectedBracket() const
{
    if (!FBracketTable)
        return nullptr;
    const QModelIndexList selected = FBracketTable->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : FBrackets->Bracket(selected.front().row());
}

bool TEvaluationPage::StudyRunning() const { return Study().Running(); }

void TEvaluationPage::UpdateStudyButton()
{
    const model::Bracket *b = SelectedBracket();
    FStudyButton->setEnabled(!StudyRunning() && b && b->count == 1);
    FCancelButton->setEnabled(StudyRunning());
}

QStringList TEvaluationPage::StudyHeadings() const { return texts::StudyHeadings(ExactValuesShown()); }

QString TEvaluationPage::StudyCsvText() const { return FStudyRows ? FStudyRows->CsvText() : QString(); }

void TEvaluationPage::RefreshStudy()
{
    FStudyRows->Refresh();
    FStudyTable->resizeColumnsToContents();
    const std::optional<model::StudyResult> &result = Study().Result();
    FStudySaveButton->setEnabled(result.has_value());
    const bool picture = ExactValuesShown() && result.has_value();
    FStudyPicture->setVisible(picture);
    if (picture) {
        FStudyPicture->Redraw();
        FStudyPicture->setAccessibleDescription(DescribeConvergence(ConvergenceSeries(result->rows, result->exact)));
    }
}

void TEvaluationPage::RefreshStudyProgress()
{
    const model::Study &study = Study();
    FProgress->setValue(study.Progress());
    FStudyStatus->setText(texts::StudyStatus(study));
    if (study.Running())
        FProgressTimer->start();
    else
        FProgressTimer->stop();
}

void TEvaluationPage::ExactBoxClicked()
{
    model::ViewOptions o = FCalculation.Options();
    o.exactValues = FExactValuesBox->isChecked();
    o.exactSolution = FExactSolutionBox->isChecked();
    FCalculation.SetOptions(o);
}

void TEvaluationPage::StudyButtonClick(QObject *)
{
    const model::Bracket *b = SelectedBracket();
    if (StudyRunning() || !b || b->count != 1) {
        vcl::MessageBeep();
        return;
    }
    FCalculation.Evaluation().ConvergenceStudy().Start(*b, FCalculation.Log().Entries());
}

void TEvaluationPage::CancelButtonClick(QObject *) { FCalculation.Evaluation().ConvergenceStudy().Cancel(); }

bool TEvaluationPage::WaitForStudy(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (StudyRunning() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return !StudyRunning();
}

void TEvaluationPage::StudySaveButtonClick(QObject *)
{
    if (!Study().Result())
        return;
    const std::optional<QString> fileName =
        AskSaveFileName(this, {QStringLiteral("CSV|*.csv"), QStringLiteral("csv"), 1, QStringLiteral("Konvergenz")});
    if (!fileName)
        return;
    WriteCsvFile(*fileName, StudyCsvText().toUtf8());
}

vcl::TImage *TEvaluationPage::CurrentPicture()
{
    Build();
    if (FStudyPicture->isVisible() && FStudyPicture->hasFocus())
        return FStudyPicture;
    return FLadder;
}
