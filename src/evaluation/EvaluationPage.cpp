/*
 * Shows the logged tries and brackets as pictures and tables and runs the convergence study of one
 * chosen bracket. The controls are made by Build, at the first show or the first call of an
 * accessor that returns one; until then model changes are ignored, since Build reads the whole
 * state. Later changes reach ModelChanged through one subscription and are shown at once, or on
 * the next show if the page is hidden. The row selected in the bracket table decides which study
 * the buttons, heading, rows, picture and status refer to.
 */
#include "evaluation/EvaluationPage.h"

#include <vcl/QueuedCall.h>

#include "evaluation/ConvergencePlot.h"
#include "evaluation/ElementComparison.h"
#include "evaluation/FrozenColumnsTable.h"
#include "evaluation/EnergyLadder.h"
#include "evaluation/EvaluationTables.h"
#include "export/SampleExport.h"
#include "export/SaveFileName.h"
#include "plots/DrawnPicture.h"
#include "texts/Texts.h"

#include <vcl/Dialogs.h>
#include <vcl/Forms.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Returns the widget it was given, so a control can be created, named and stored in one
// expression. Without a tip the tooltip is left as it is.
template <class T>
T *Named(T *w, const QString &name, const QString &tip = {})
{
    w->setAccessibleName(name);
    if (!tip.isEmpty())
        w->setToolTip(tip);
    return w;
}

// A read-only table of rows; frozen: so many first columns stay while the
// rest scrolls sideways.
QTableView *MakeTable(QWidget *parent, const QString &objectName, QAbstractItemModel *rows, int frozen = 0)
{
    QTableView *t = frozen > 0 ? new TFrozenColumnsTable(frozen, parent) : new QTableView(parent);
    t->setObjectName(objectName);
    t->setModel(rows);
    t->verticalHeader()->hide();
    // Whole rows and one at a time: SelectedBracket relies on this when it takes the row of the
    // first selected cell.
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setTabKeyNavigation(false); // Tab leaves the table; the arrows move within it
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Wraps its text in the lines it is given: a longer text never asks the
// column for more height than its least, nor makes the column scroll.
class TLinesLabel : public QLabel {
public:
    using QLabel::QLabel;
    bool hasHeightForWidth() const override { return false; }
};

} // namespace

model::PostToOwner PostToThreadOf(QObject *context) { return vcl::QueuedCalls(context); }

// Subscribes before any control exists; ModelChanged returns early until Build has run. The
// model's lifetime handle is taken now, because the destructor may no longer ask the model for it.
// elements starts with Z 1, so the name of Z stands at index Z - 1.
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
    // The handle can be tested without touching FCalculation, whose reference may be dangling by
    // now.
    if (!FModelLifetime.expired())
        FCalculation.Unsubscribe(FSubscription);
}

// Makes the controls once and returns at once on later calls. The order matters: table models
// before their views, connections after both, layouts before the tab order and the first Refresh,
// and the least width of the table column last, when its contents are known.
void TEvaluationPage::Build()
{
    if (Built())
        return;
    FBrackets = new TBracketTable(FCalculation, this);
    FStudyRows = new TStudyTable(FCalculation, this);

    FElementBox = Named(new QComboBox(this), tr("Element der Auswertung"),
                        tr("das Element, dessen Energieleiter gezeigt wird"));
    FElementBox->addItems(FElements);
    auto *elementLabel = new QLabel(tr("Element:"), this);
    elementLabel->setBuddy(FElementBox);

    FLadder = Named(new TDrawnPicture(this), tr("Energieleiter"),
                    tr("Rechtsklick: Bild speichern, kopieren, drucken"));
    // The second argument of tr tells this text from the same words used as a caption, so a file
    // name can be translated separately.
    FLadder->SetName(tr("Energieleiter", "file name"));
    FLadder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    FComparison = Named(new TDrawnPicture(this), tr("Vergleich der Elemente"),
                        tr("Rechtsklick: Bild speichern, kopieren, drucken"));
    FComparison->SetName(tr("Vergleich_der_Elemente", "file name"));
    FComparison->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The tables and the study's controls, in a column that scrolls where
    // the window is too low for both tables to show four rows.
    auto *side = new QWidget(this);
    auto *bracketLabel = new QLabel(tr("Eingegrenzte Eigenwerte (alle Elemente):"), side);
    FBracketTable = Named(MakeTable(side, QStringLiteral("BracketTable"), FBrackets, 2),
                          tr("Eingegrenzte Eigenwerte"),
                          tr("jedes Intervall des Protokolls, das Eigenwerte einschließt"));
    bracketLabel->setBuddy(FBracketTable);
    // Headings wrap at their blanks, so the columns are as wide as their
    // numbers.
    FBracketTable->horizontalHeader()->setDefaultAlignment(Qt::Alignment::fromInt(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));

    // The study's controls in one area, which the school can switch off.
    FStudyArea = new QWidget(side);
    FStudyArea->setObjectName(QStringLiteral("StudyArea"));
    QWidget *area = FStudyArea;
    FStudyHeading = Named(new QLabel(area), tr("Konvergenzuntersuchung für"));
    FStudyHeading->setTextFormat(Qt::PlainText);
    // Its width never moves the page's columns.
    FStudyHeading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    FStudyButton = new vcl::TButton(tr("Konvergenz untersuchen"), area);
    Named(FStudyButton, tr("Konvergenz untersuchen"),
          tr("E(N) für 10³ bis 10⁶ Schritte, beim xmax des Intervalls und beim doppelten"));
    FCancelButton = new vcl::TButton(tr("Abbrechen"), area);
    Named(FCancelButton, tr("Konvergenzuntersuchung abbrechen"));
    FCancelButton->setEnabled(false);
    FProgress = Named(new QProgressBar(area), tr("Fortschritt der Konvergenzuntersuchung"));
    // RefreshStudyProgress passes the study's progress on unscaled, so it has to count in
    // thousandths.
    FProgress->setRange(0, 1000);
    FProgress->setValue(0);
    FProgress->setTextVisible(false);
    FStudyStatus = Named(new TLinesLabel(area), tr("Stand der Konvergenzuntersuchung"));
    FStudyStatus->setTextFormat(Qt::PlainText);
    FStudyStatus->setWordWrap(true);
    // Two lines always: a longer or shorter status never moves the rest.
    FStudyStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FStudyStatus->setFixedHeight(2 * QFontMetrics(font()).lineSpacing() + 4);
    FStudyHeading->setFixedHeight(QFontMetrics(font()).lineSpacing() + 4);
    FStudyTable = Named(MakeTable(area, QStringLiteral("StudyTable"), FStudyRows), tr("Konvergenz: E(N)"));
    // Columns share the width, whatever the rows hold, with or without
    // more rows than show.
    FStudyTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FStudyTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FStudyPicture = Named(new TDrawnPicture(this), tr("Fehler über der Schrittzahl"),
                          tr("Rechtsklick: Bild speichern, kopieren, drucken"));
    FStudyPicture->SetName(tr("Konvergenz", "file name"));
    FStudyPicture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FStudySaveButton = new vcl::TButton(tr("Als CSV speichern …"), area);
    Named(FStudySaveButton, tr("Konvergenz als CSV speichern"),
          tr("die Zeilen der Konvergenzuntersuchung als Tabelle speichern"));

    // Decided once, when the page is built: both boxes exist or neither does. Where they are not
    // allowed the pointers stay null, which the tab order, the layout and ModelChanged test for.
    if (ExactValuesAllowed()) {
        FExactValuesBox = Named(new QCheckBox(tr("Exakte Werte zeigen"), this),
                                tr("Exakte Werte zeigen"),
                                tr("E_n = -Ry·Z²/n² in Leiter und Tabellen"));
        FExactSolutionBox = Named(new QCheckBox(tr("Exakte Lösung zeigen"), this),
                                  tr("Exakte Lösung zeigen"),
                                  tr("die exakte Kurve des nächsten s-Zustands gestrichelt in beiden Diagrammen"));
    }

    // activated comes from the user's choice, not from setCurrentIndex. FollowElement can
    // therefore move the box without a redraw of its own; the Refresh after it does that.
    connect(FElementBox, &QComboBox::activated, this, [this] { RefreshLadder(); });
    // The view gets its selection model with setModel, so this connection has to come after
    // MakeTable. It also fires when RefreshBracketTable selects a row by code.
    connect(FBracketTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        UpdateStudyButton();
        RefreshStudy();
        RefreshStudyProgress();
    });
    FStudyButton->OnClick = [this](QObject *s) { StudyButtonClick(s); };
    FCancelButton->OnClick = [this](QObject *s) { CancelButtonClick(s); };
    FStudySaveButton->OnClick = [this](QObject *s) { StudySaveButtonClick(s); };
    // clicked, unlike toggled, is not sent by setChecked. ModelChanged can thus set the boxes from
    // the options without writing the options back to the model.
    for (QCheckBox *box : {FExactValuesBox, FExactSolutionBox})
        if (box)
            connect(box, &QCheckBox::clicked, this,
                    [this] { vcl::TApplication::Dispatch([this] { ExactBoxClicked(); }); });
    // Polls the progress while a study runs; RefreshStudyProgress starts and stops it.
    FProgressTimer = new QTimer(this);
    FProgressTimer->setInterval(20);
    connect(FProgressTimer, &QTimer::timeout, this, [this] { RefreshStudyProgress(); });

    // Nothing is kept between paintings: each one builds the ladder from the log and the options
    // as they are then, so Redraw is all a change needs.
    FLadder->OnPaint = [this](vcl::TCustomCanvas &c, QSize size) {
        const std::int32_t z = ChosenZ();
        PaintLadder(c, size,
                    MakeLadder(FCalculation.Log().Entries(), model::FindBrackets(FCalculation.Log().Entries()), z,
                               FElements.value(z - 1), ExactValuesShown()));
    };
    FComparison->OnPaint = [this](vcl::TCustomCanvas &c, QSize size) {
        const std::vector<model::TrialEntry> &entries = FCalculation.Log().Entries();
        PaintComparison(c, size, MakeComparison(entries, model::FindBrackets(entries), FElements, ExactValuesShown()));
    };
    FStudyPicture->OnPaint = [this](vcl::TCustomCanvas &c, QSize size) {
        // ShownStudy is asked at each painting, so no pointer to a result is held that a later
        // study could make invalid.
        if (const model::StudyResult *r = ShownStudy())
            PaintConvergence(c, size, ConvergenceSeries(r->rows, r->exact), texts::StudyPictureTitle(r->bracket));
        else
            c.TextOut(10, 5, texts::NoStudyPicture());
    };

    // The choices of the whole page in one row above it, the study's
    // buttons in one row: the height is the tables'.
    auto *top = new QHBoxLayout;
    top->addWidget(elementLabel);
    top->addWidget(FElementBox);
    if (FExactValuesBox) {
        top->addSpacing(24);
        top->addWidget(FExactValuesBox);
        top->addSpacing(24);
        top->addWidget(FExactSolutionBox);
    }
    top->addStretch();
    auto *studyButtons = new QHBoxLayout;
    studyButtons->addWidget(FStudyButton);
    studyButtons->addWidget(FCancelButton);
    studyButtons->addWidget(FProgress, 1);
    auto *status = new QHBoxLayout;
    status->addWidget(FStudyStatus, 1);
    status->addWidget(FStudySaveButton, 0, Qt::AlignTop);
    auto *study = new QVBoxLayout(FStudyArea);
    study->setContentsMargins(0, 0, 0, 0);
    study->setSpacing(4);
    study->addWidget(FStudyHeading);
    study->addLayout(studyButtons);
    study->addLayout(status);
    study->addWidget(FStudyTable, 1);
    auto *right = new QVBoxLayout(side);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(4);
    right->addWidget(bracketLabel);
    right->addWidget(FBracketTable, 1);
    right->addWidget(FStudyArea, 1);
    FSide = Named(new QScrollArea(this), tr("Tabellen der Auswertung"));
    FSide->setObjectName(QStringLiteral("EvaluationTables"));
    FSide->setFrameShape(QFrame::NoFrame);
    FSide->setFocusPolicy(Qt::NoFocus); // its controls are the Tab stops
    // Without a sideways scroll bar anything wider than the area would be cut off, hence the least
    // width set at the end of Build.
    FSide->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FSide->setWidgetResizable(true);
    FSide->setWidget(side);
    // The convergence picture under the ladder: the column of the tables
    // has no height to spare for it. The ladder's labels need the more.
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(FLadder, 3);
    pictures->addWidget(FComparison, 2);
    auto *left = new QVBoxLayout;
    left->addLayout(pictures, 2);
    left->addWidget(FStudyPicture, 1);
    auto *middle = new QHBoxLayout;
    // The stretch factors share out the width: of 900 pixels about 500 go to the pictures and 400
    // to the tables, and of those 500 the ladder gets 300 and the comparison 200, spacing and
    // least widths aside.
    middle->addLayout(left, 5);
    middle->addWidget(FSide, 4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);

    // TabOrder calls Build itself, so Built() must already be true here, or the two would call
    // each other without end. setTabOrder takes pairs, so the chain is laid link by link from the
    // front.
    const std::vector<QWidget *> order = TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // A control the focus goes to shows whole where the column scrolls, a
    // table with its header, not only its current cell.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // now is null when the application loses the focus, and controls outside the scrolling
        // column need no scrolling.
        if (!now || !FSide->widget()->isAncestorOf(now))
            return;
        // Centre plus half the size as margin covers the whole control: with its centre at (210,
        // 150), a table of 400 by 200 asks for x from 10 to 410 and y from 50 to 250.
        const QPoint centre = now->mapTo(FSide->widget(), now->rect().center());
        FSide->ensureVisible(centre.x(), centre.y(), now->width() / 2, now->height() / 2);
    });

    // Children added to a parent that is already visible stay hidden until they are shown, and
    // showEvent calls Build in just that state. This has to come before Refresh, which may hide
    // the convergence picture again.
    if (isVisible())
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->show();
    FStudyArea->setVisible(StudyAllowed());
    // Remembers the element the box starts with, so FollowElement moves it only after the
    // calculation has changed to another. The element is a Z counted from 1, the box counts from
    // 0.
    FLastDefault = FCalculation.Element();
    FElementBox->setCurrentIndex(FLastDefault - 1);
    Refresh();
    RefreshStudyProgress();
    // At least four rows show: the header, four rows and the frame.
    FStudyTable->setMinimumHeight(FStudyTable->horizontalHeader()->sizeHint().height() +
                                  4 * FStudyTable->verticalHeader()->defaultSectionSize() +
                                  2 * FStudyTable->frameWidth());
    // Applies the layouts now instead of at the next event, so that the size hints read next are
    // up to date.
    layout->activate();
    // Never narrower than its controls, with room for its scroll bar.
    FSide->setMinimumWidth(side->minimumSizeHint().width() + FSide->verticalScrollBar()->sizeHint().width());
    // Called last, when every control exists and is filled.
    if (OnBuild)
        OnBuild(this);
}

// The order of the Tab key, with just the controls this configuration has: the exact boxes if they
// were made, the study's controls if studies are allowed. Build uses the same list to set the
// order.
std::vector<QWidget *> TEvaluationPage::TabOrder()
{
    Build();
    std::vector<QWidget *> order{FElementBox};
    if (FExactValuesBox)
        order.insert(order.end(), {FExactValuesBox, FExactSolutionBox});
    order.insert(order.end(), {FLadder, FComparison, FBracketTable});
    if (StudyAllowed())
        order.insert(order.end(), {FStudyButton, FCancelButton, FStudySaveButton, FStudyTable, FStudyPicture});
    return order;
}

// The comma runs Build first and then reads the member, which is not set before. The two accessors
// of the exact boxes can still return null, where exact values are not allowed.
QComboBox *TEvaluationPage::ElementBox() { return Build(), FElementBox; }
TDrawnPicture *TEvaluationPage::Ladder() { return Build(), FLadder; }
TDrawnPicture *TEvaluationPage::Comparison() { return Build(), FComparison; }
QLabel *TEvaluationPage::StudyHeading() { return Build(), FStudyHeading; }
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

// Read from the model at each call, so the page holds no copy of the options that could go stale.
bool TEvaluationPage::ExactValuesAllowed() const { return FCalculation.Options().exactAllowed; }
bool TEvaluationPage::ExactValuesShown() const { return FCalculation.Options().ExactValuesShown(); }
bool TEvaluationPage::ExactSolutionShown() const { return FCalculation.Options().ExactSolutionShown(); }
bool TEvaluationPage::StudyAllowed() const { return FCalculation.Options().studyAllowed; }

// The box lists Z 1 at index 0, so index 2 means Z 3. Before Build, or with nothing chosen, the
// answer is 1.
std::int32_t TEvaluationPage::ChosenZ() const
{
    return FElementBox && FElementBox->currentIndex() >= 0 ? FElementBox->currentIndex() + 1 : 1;
}

// changes is a set of flags, and several may come at once. Boxes and study state are brought up to
// date even while the page is hidden; the costlier refresh of pictures and tables waits for the
// next show.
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
        UpdateStudyButton();
        const model::TStudyStatus status = Study().Status();
        // The rows are reloaded when a study has ended; while it runs, only buttons, progress and
        // status change.
        if (status == model::TStudyStatus::Done || status == model::TStudyStatus::Cancelled)
            RefreshStudy();
        // Also starts the polling timer when the change was the start of a study.
        RefreshStudyProgress();
    }
    if (!model::Has(changes, TChange::Run) && !model::Has(changes, TChange::Log) &&
        !model::Has(changes, TChange::Options))
        return;
    // However many changes come while hidden, they cost one Refresh in showEvent.
    if (!isVisible()) {
        FStale = true;
        return;
    }
    FollowElement();
    Refresh();
}

// Moves the box only when the calculation's element differs from the one last seen, so the user's
// own choice survives new tries. With the calculation at Z 1 and the box set to Z 3, further tries
// at Z 1 leave it at 3; a change to Z 2 moves it to 2.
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
    // Build ends with a Refresh of its own, so a page shown for the first time needs nothing more.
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
    // The bracket table comes before the study, as it selects the row from which heading, rows and
    // status are then read. These are refreshed here as well, because a selection signal need not
    // come, for instance when there is no row to select.
    RefreshLadder();
    RefreshComparison();
    RefreshBracketTable();
    RefreshStudy();
    RefreshStudyProgress();
}

void TEvaluationPage::RefreshLadder()
{
    FLadder->Redraw();
    const std::int32_t z = ChosenZ();
    const std::vector<model::TrialEntry> &entries = FCalculation.Log().Entries();
    // Built a second time, apart from the painting, to put the ladder into words for screen
    // readers.
    const TLadder ladder = MakeLadder(entries, model::FindBrackets(entries), z, FElements.value(z - 1), ExactValuesShown());
    FLadder->setAccessibleName(tr("Energieleiter ") + FElements.value(z - 1));
    FLadder->setAccessibleDescription(DescribeLadder(ladder));
}

void TEvaluationPage::RefreshComparison()
{
    FComparison->Redraw();
    const std::vector<model::TrialEntry> &entries = FCalculation.Log().Entries();
    FComparison->setAccessibleDescription(
        DescribeComparison(MakeComparison(entries, model::FindBrackets(entries), FElements, ExactValuesShown())));
}

void TEvaluationPage::RefreshBracketTable()
{
    // Read before the rows are replaced, since the view may lose its current cell then. The row
    // number is kept, not the bracket: row 5 of a table that now has 3 rows becomes row 2, and no
    // current row (-1) becomes row 0.
    const int selected = FBracketTable->currentIndex().row();
    FBrackets->Refresh();
    SizeBracketColumns();
    const int rows = FBrackets->rowCount();
    if (rows > 0)
        FBracketTable->selectRow(std::clamp(selected, 0, rows - 1));
    // Needed for the empty table, where no row is selected and the button must still be switched
    // off.
    UpdateStudyButton();
}

// As wide as the cells and the longest word of the heading; the heading
// takes as many lines as its widest column needs.
void TEvaluationPage::SizeBracketColumns()
{
    QHeaderView *header = FBracketTable->horizontalHeader();
    const QFontMetrics fm(header->font()), cells(FBracketTable->font());
    // Room of two letters x beside the text. It is taken off again where the heading is wrapped,
    // so the wrapping reckons with the text's width alone.
    const int padding = 2 * fm.horizontalAdvance(QLatin1Char('x'));
    int lines = 1;
    for (int c = 0; c < FBrackets->columnCount(); ++c) {
        const QString heading = FBrackets->Headings().value(c);
        int words = 0;
        for (const QString &word : heading.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            words = std::max(words, fm.horizontalAdvance(word));
        for (const QStringList &row : FBrackets->Rows())
            words = std::max(words, cells.horizontalAdvance(row.value(c)));
        const int width = words + padding;
        FBracketTable->setColumnWidth(c, width);
        const QRect wrapped = fm.boundingRect(QRect(0, 0, width - padding, 10000), Qt::TextWordWrap, heading);
        // Rounds up to whole lines: at a spacing of 17 a height of 34 gives 2 lines and 35 gives
        // 3. The largest number over all columns sets the header's height.
        lines = std::max(lines, (wrapped.height() + fm.lineSpacing() - 1) / fm.lineSpacing());
    }
    header->setMinimumHeight(lines * fm.lineSpacing() + 8);
    // At least four rows show, with the scroll bar under them.
    const int frame = 2 * FBracketTable->frameWidth();
    FBracketTable->setMinimumHeight(header->minimumHeight() + 4 * FBracketTable->verticalHeader()->defaultSectionSize() +
                                    FBracketTable->horizontalScrollBar()->sizeHint().height() + frame);
}

// Null before Build and without a selection. The methods here ask for it anew each time and do not
// keep the pointer across a refresh of the table.
const model::Bracket *TEvaluationPage::SelectedBracket() const
{
    if (!FBracketTable)
        return nullptr;
    const QModelIndexList selected = FBracketTable->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : FBrackets->Bracket(selected.front().row());
}

bool TEvaluationPage::StudyRunning() const { return Study().Running(); }

// Null when no bracket is selected or the study has no result for it, so each caller has to test
// it.
const model::StudyResult *TEvaluationPage::ShownStudy() const
{
    const model::Bracket *b = SelectedBracket();
    return b ? Study().ResultOf(*b) : nullptr;
}

// Enabled first, disabled last: the focus goes from the button that is
// about to go to the one that can be used now, never into the table.
void TEvaluationPage::UpdateStudyButton()
{
    const model::Bracket *b = SelectedBracket();
    const bool running = StudyRunning();
    // A study follows a single eigenvalue, so a bracket around several does not qualify.
    const bool can = StudyAllowed() && !running && b && b->count == 1;
    // While a study runs no reason is given, and the tooltip falls back to the button's usual
    // text.
    const QString why = running ? QString() : texts::StudyNotPossible(b);
    FStudyButton->setAccessibleDescription(why);
    FStudyButton->setToolTip(why.isEmpty() ? tr("E(N) für 10³ bis 10⁶ Schritte, beim xmax des Intervalls und beim doppelten")
                                           : why);
    if (running) {
        FCancelButton->setEnabled(true);
        // Moved before the button is disabled, since Qt passes the focus of a disabled widget on
        // to the next one in the tab order. The cancel button was enabled just before, so it can
        // take it.
        if (FStudyButton->hasFocus())
            FCancelButton->setFocus(Qt::OtherFocusReason);
        FStudyButton->setEnabled(false);
        return;
    }
    FStudyButton->setEnabled(can);
    // The same in the other direction. If the bracket now selected cannot be studied, the start
    // button is disabled too and the focus goes to the bracket table, where another can be chosen.
    if (FCancelButton->hasFocus()) {
        if (can)
            FStudyButton->setFocus(Qt::OtherFocusReason);
        else
            FBracketTable->setFocus(Qt::OtherFocusReason);
    }
    FCancelButton->setEnabled(false);
}

QStringList TEvaluationPage::StudyHeadings() const { return texts::StudyHeadings(ExactValuesShown()); }

QString TEvaluationPage::StudyCsvText() const { return FStudyRows ? FStudyRows->CsvText() : QString(); }

// The study of the bracket chosen: its heading, rows and picture, which
// keep their place whether there is a study or not.
void TEvaluationPage::RefreshStudy()
{
    const model::Bracket *b = SelectedBracket();
    const model::StudyResult *shown = ShownStudy();
    FStudyRows->Refresh(shown);
    // An empty table is no Tab stop, as it has nothing to move through.
    FStudyTable->setFocusPolicy(FStudyRows->rowCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
    const QString heading = texts::StudyHeading(b);
    FStudyHeading->setText(heading);
    FStudyTable->setAccessibleDescription(heading);
    FStudySaveButton->setEnabled(shown != nullptr);
    FStudyPicture->SetName(shown ? texts::StudyFileName(shown->bracket) : tr("Konvergenz", "file name"));
    // The curve is drawn from the rows and the exact value, so the picture would give that value
    // away where exact values are not shown.
    const bool picture = StudyAllowed() && ExactValuesShown();
    FStudyPicture->setVisible(picture);
    if (picture) {
        FStudyPicture->Redraw();
        FStudyPicture->setAccessibleDescription(
            shown ? texts::StudyPictureTitle(shown->bracket) + QStringLiteral(": ") +
                        DescribeConvergence(ConvergenceSeries(shown->rows, shown->exact))
                  : texts::NoStudyPicture());
    }
}

void TEvaluationPage::RefreshStudyProgress()
{
    const model::Study &study = Study();
    const model::Bracket *b = SelectedBracket();
    FProgress->setValue(study.Progress());
    // The status speaks of the running study, else of the bracket chosen.
    QString status;
    // The first case that fits wins. StudyNotPossible has to return a text for a null bracket,
    // because the case after it dereferences b. If the bracket has a result but another study was
    // started since, the status stays empty.
    if (study.Running())
        status = texts::StudyStatus(study);
    else if (const QString why = texts::StudyNotPossible(b); !why.isEmpty())
        status = why;
    else if (study.LastStarted() && model::SameBracket(*study.LastStarted(), *b))
        status = texts::StudyStatus(study);
    else if (!ShownStudy())
        status = texts::NotStudied();
    FStudyStatus->setText(status);
    // The timer stops itself through its own tick: the first one that finds the study ended ends
    // here with stop.
    if (study.Running())
        FProgressTimer->start();
    else
        FProgressTimer->stop();
}

void TEvaluationPage::ExactBoxClicked()
{
    // Starts from a copy of all options, so those without a box here keep their values. Nothing is
    // redrawn here; that follows when the model reports the change to ModelChanged.
    model::ViewOptions o = FCalculation.Options();
    o.exactValues = FExactValuesBox->isChecked();
    o.exactSolution = FExactSolutionBox->isChecked();
    FCalculation.SetOptions(o);
}

void TEvaluationPage::StudyButtonClick(QObject *)
{
    const model::Bracket *b = SelectedBracket();
    // Tests again what UpdateStudyButton tests, since b is dereferenced below and a study must not
    // start while another runs.
    if (StudyRunning() || !b || b->count != 1) {
        vcl::MessageBeep();
        return;
    }
    FCalculation.Evaluation().StartStudy(*b);
}

// Returns without waiting for the end, which ModelChanged handles as a change to Cancelled.
void TEvaluationPage::CancelButtonClick(QObject *) { FCalculation.Evaluation().ConvergenceStudy().Cancel(); }

// Blocks the caller but keeps handling events, so calls queued for this thread still arrive and
// other handlers of the page may run meanwhile. Returns true if no study is running, also when
// none was started, and false at the timeout, which leaves the study running. A timeout of 0 just
// asks; -1 waits without limit.
bool TEvaluationPage::WaitForStudy(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (StudyRunning() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Gives up the processor between two rounds instead of spinning.
        QThread::msleep(2);
    }
    return !StudyRunning();
}

void TEvaluationPage::StudySaveButtonClick(QObject *)
{
    const model::StudyResult *shown = ShownStudy();
    if (!shown)
        return;
    const std::optional<QString> fileName = AskSaveFileName(
        this, {QStringLiteral("CSV|*.csv"), QStringLiteral("csv"), 1, texts::StudyFileName(shown->bracket)});
    // No name means that the dialog was left without a choice, and nothing is written.
    if (!fileName)
        return;
    // The text comes from the table's own rows, read after the dialog, so the file holds what the
    // table shows at that moment.
    WriteCsvFile(*fileName, StudyCsvText().toUtf8());
}

// Holds the convergence picture even while it is hidden, so callers have to test for visibility
// where it matters, as CurrentPicture does.
std::vector<TDrawnPicture *> TEvaluationPage::Pictures()
{
    Build();
    return {FLadder, FComparison, FStudyPicture};
}

// The visible picture with the focus, else the ladder, so the result is not null even when the
// focus is in a table.
vcl::TImage *TEvaluationPage::CurrentPicture()
{
    for (TDrawnPicture *p : Pictures())
        if (p->isVisible() && p->hasFocus())
            return p;
    return FLadder;
}
