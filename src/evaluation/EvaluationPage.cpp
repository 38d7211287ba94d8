#include "evaluation/EvaluationPage.h"
#include "export/SampleExport.h"

#include "evaluation/ConvergencePlot.h"
#include "plots/DrawnPicture.h"
#include "evaluation/EnergyLadder.h"
#include "export/CsvLine.h"
#include "export/SaveFileName.h"
#include "plots/UFunction.h"

#include <rtl/Math.h>
#include <rtl/SysUtils.h>
#include <solver/Constants.h>
#include <vcl/Dialogs.h>
#include <vcl/Forms.h>
#include <vcl/PictureIO.h>

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString General(long double v, int precision) { return QString::fromStdString(rtl::FloatToStrGeneral(v, precision, 2)); }

template <class T>
T *Named(T *w, const QString &name, const QString &tip = {})
{
    w->setAccessibleName(name);
    if (!tip.isEmpty())
        w->setToolTip(tip);
    return w;
}

QTableWidget *MakeTable(QWidget *parent, const QString &objectName)
{
    auto *t = new QTableWidget(0, 0, parent);
    t->setObjectName(objectName);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setTabKeyNavigation(false); // Tab leaves the table; the arrows move within it
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void Fill(QTableWidget *table, const QStringList &headings, const std::vector<QStringList> &rows)
{
    table->clear();
    table->setColumnCount(static_cast<int>(headings.size()));
    table->setHorizontalHeaderLabels(headings);
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    table->resizeColumnsToContents();
}

// The plot's row rule without its faults: an added curve must never end
// the drawing of the plot's own.
bool RowOf(const TFunction &plot, long double y, int &row)
{
    const long double r = (plot.YMax() - y) / (plot.YMax() - plot.YMin()) * plot.Height();
    if (std::isnan(r))
        return false;
    row = static_cast<int>(std::rint(std::clamp(r, -1e9L, 1e9L)));
    return true;
}

long double ReadBack(const std::string &text, bool &ok)
{
    long double v = 0;
    ok = ok && rtl::TryTextToFloat(rtl::NormalizeNumberEntry(text), v);
    return v;
}

} // namespace

std::optional<solver::StudyInput> StudyInputFor(const model::Bracket &b,
                                                const std::vector<model::TrialEntry> &entries)
{
    const model::TrialEntry *lower = nullptr;
    for (const model::TrialEntry &e : entries)
        if (e.z == b.z && e.energy == b.lower && (!lower || e.number > lower->number))
            lower = &e;
    if (!lower)
        return std::nullopt;
    bool ok = true;
    solver::StudyInput in;
    in.z = b.z;
    in.lower = b.lower;
    in.upper = b.upper;
    in.psi0 = ReadBack(lower->psi0Text, ok);
    in.dpsi0 = ReadBack(lower->dpsi0Text, ok);
    in.xmax = lower->xmax; // as integrated, to the bit
    if (!ok || !(in.xmax > 0))
        return std::nullopt;
    return in;
}

TEvaluationPage::TEvaluationPage(QWidget *parent, const QStringList &elements, TSchoolSettings school)
    : QWidget(parent), FElements(elements), FSchool(school)
{
    setObjectName(QStringLiteral("EvaluationPage"));
}

TEvaluationPage::~TEvaluationPage()
{
    FStudyThread.request_stop();
    if (FStudyThread.joinable())
        FStudyThread.join();
}

void TEvaluationPage::Build()
{
    if (Built())
        return;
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
    FBracketTable = Named(MakeTable(this, QStringLiteral("BracketTable")), QStringLiteral("Eingegrenzte Eigenwerte"),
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
    FStudyTable = Named(MakeTable(this, QStringLiteral("StudyTable")), QStringLiteral("Konvergenz: E(N)"));
    FStudyPicture = Named(new TDrawnPicture(this), QStringLiteral("Fehler über der Schrittzahl"),
                          QStringLiteral("Rechtsklick: Bild speichern, kopieren, drucken"));
    FStudyPicture->SetName(QStringLiteral("Konvergenz"));
    FStudyPicture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FStudySaveButton = new vcl::TButton(QStringLiteral("Als CSV speichern …"), this);
    Named(FStudySaveButton, QStringLiteral("Konvergenz als CSV speichern"),
          QStringLiteral("die Zeilen der Konvergenzuntersuchung als Tabelle speichern"));

    if (FSchool.exactValues) {
        FExactValuesBox = Named(new QCheckBox(QStringLiteral("Exakte Werte zeigen"), this),
                                QStringLiteral("Exakte Werte zeigen"),
                                QStringLiteral("E_n = -Ry·Z²/n² in Leiter und Tabellen"));
        FExactSolutionBox = Named(new QCheckBox(QStringLiteral("Exakte Lösung zeigen"), this),
                                  QStringLiteral("Exakte Lösung zeigen"),
                                  QStringLiteral("die exakte Kurve des nächsten s-Zustands gestrichelt in beiden Diagrammen"));
    }

    connect(FElementBox, &QComboBox::activated, this, [this] { RefreshLadder(); });
    connect(FBracketTable, &QTableWidget::itemSelectionChanged, this, [this] { UpdateStudyButton(); });
    FStudyButton->OnClick = [this](QObject *s) { StudyButtonClick(s); };
    FCancelButton->OnClick = [this](QObject *s) { CancelButtonClick(s); };
    FStudySaveButton->OnClick = [this](QObject *s) { StudySaveButtonClick(s); };
    if (FExactValuesBox)
        connect(FExactValuesBox, &QCheckBox::clicked, this,
                [this] { vcl::TApplication::Dispatch([this] { Refresh(); }); });
    if (FExactSolutionBox)
        connect(FExactSolutionBox, &QCheckBox::clicked, this, [this] {
            vcl::TApplication::Dispatch([this] {
                if (OnExactSolutionChange)
                    OnExactSolutionChange(this);
            });
        });
    FProgressTimer = new QTimer(this);
    FProgressTimer->setInterval(20);
    connect(FProgressTimer, &QTimer::timeout, this, [this] { PollProgress(); });

    FLadder->OnPaint = [this](vcl::TCustomCanvas &c, QSize size) {
        const std::int32_t z = ChosenZ();
        static const std::vector<model::TrialEntry> none;
        PaintLadder(c, size, MakeLadder(OnEntries ? OnEntries() : none, FBrackets, z, FElements.value(z - 1),
                                        ExactValuesShown()));
    };
    FStudyPicture->OnPaint = [this](vcl::TCustomCanvas &c, QSize size) {
        if (FStudy)
            PaintConvergence(c, size,
                             ConvergenceSeries(FStudy->rows, solver::ExactLevel(FStudy->bracket.z, FStudy->bracket.nodes + 1)));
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

    FLastDefault = OnDefaultElement ? OnDefaultElement() : 1;
    FElementBox->setCurrentIndex(FLastDefault - 1);
    Refresh();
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
QTableWidget *TEvaluationPage::BracketTable() { return Build(), FBracketTable; }
QCheckBox *TEvaluationPage::ExactValuesBox() { return Build(), FExactValuesBox; }
QCheckBox *TEvaluationPage::ExactSolutionBox() { return Build(), FExactSolutionBox; }
vcl::TButton *TEvaluationPage::StudyButton() { return Build(), FStudyButton; }
vcl::TButton *TEvaluationPage::CancelButton() { return Build(), FCancelButton; }
QProgressBar *TEvaluationPage::StudyProgress() { return Build(), FProgress; }
QLabel *TEvaluationPage::StudyStatus() { return Build(), FStudyStatus; }
QTableWidget *TEvaluationPage::StudyTable() { return Build(), FStudyTable; }
TDrawnPicture *TEvaluationPage::StudyPicture() { return Build(), FStudyPicture; }
vcl::TButton *TEvaluationPage::StudySaveButton() { return Build(), FStudySaveButton; }

bool TEvaluationPage::ExactValuesShown() const
{
    return FSchool.exactValues && FExactValuesBox && FExactValuesBox->isChecked();
}

bool TEvaluationPage::ExactSolutionShown() const
{
    return FSchool.exactValues && FExactSolutionBox && FExactSolutionBox->isChecked();
}

std::int32_t TEvaluationPage::ChosenZ() const
{
    return FElementBox && FElementBox->currentIndex() >= 0 ? FElementBox->currentIndex() + 1 : 1;
}

void TEvaluationPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!Built()) {
        Build();
        return;
    }
    // The element of "Berechnung" again when it has changed there since.
    const std::int32_t z = OnDefaultElement ? OnDefaultElement() : 1;
    if (z != FLastDefault) {
        FLastDefault = z;
        FElementBox->setCurrentIndex(z - 1);
    }
    Refresh();
}

void TEvaluationPage::Refresh()
{
    if (!Built())
        return;
    static const std::vector<model::TrialEntry> none;
    FBrackets = model::FindBrackets(OnEntries ? OnEntries() : none);
    RefreshLadder();
    RefreshBracketTable();
    RefreshStudy();
}

void TEvaluationPage::RefreshLadder()
{
    FLadder->Redraw();
    static const std::vector<model::TrialEntry> none;
    const std::int32_t z = ChosenZ();
    const TLadder ladder = MakeLadder(OnEntries ? OnEntries() : none, FBrackets, z, FElements.value(z - 1), ExactValuesShown());
    FLadder->setAccessibleName(QStringLiteral("Energieleiter ") + FElements.value(z - 1));
    FLadder->setAccessibleDescription(DescribeLadder(ladder));
}

void TEvaluationPage::RefreshBracketTable()
{
    const bool exact = ExactValuesShown();
    QStringList headings{QStringLiteral("Element"), QStringLiteral("Zustand"), QStringLiteral("untere Energie in eV"),
                         QStringLiteral("obere Energie in eV"), QStringLiteral("Breite in eV")};
    if (exact)
        headings << QStringLiteral("exakt in eV") << QStringLiteral("liegt drin") << QStringLiteral("Mitte - exakt in eV")
                 << QStringLiteral("Mitte - exakt in %") << QStringLiteral("Mitte / Z² in eV");
    std::vector<QStringList> rows;
    for (const model::Bracket &b : FBrackets) {
        QStringList cells{QString::fromStdString(b.element), StatesText(b), QString::fromStdString(b.lowerText),
                          QString::fromStdString(b.upperText), General(b.upper - b.lower, 6)};
        if (exact) {
            const long double middle = (b.lower + b.upper) / 2;
            QStringList values, inside;
            for (std::int32_t nodes = b.nodes; nodes <= b.LastNodes(); ++nodes) {
                const long double e = solver::ExactLevel(b.z, nodes + 1);
                values << General(e, 6);
                inside << (b.lower <= e && e <= b.upper ? QStringLiteral("ja") : QStringLiteral("nein"));
            }
            cells << values.join(QStringLiteral("; ")) << inside.join(QStringLiteral("; "));
            if (b.count == 1) {
                const long double e = solver::ExactLevel(b.z, b.nodes + 1);
                cells << General(middle - e, 3) << General((middle - e) / std::fabs(e) * 100, 3);
            } else {
                cells << QString() << QString();
            }
            cells << General(middle / (static_cast<long double>(b.z) * b.z), 6);
        }
        rows.push_back(cells);
    }
    const int selected = FBracketTable->currentRow();
    Fill(FBracketTable, headings, rows);
    if (!rows.empty())
        FBracketTable->selectRow(std::clamp(selected, 0, static_cast<int>(rows.size()) - 1));
    UpdateStudyButton();
}

const model::Bracket *TEvaluationPage::SelectedBracket() const
{
    if (!FBracketTable)
        return nullptr;
    const QList<QTableWidgetItem *> items = FBracketTable->selectedItems();
    if (items.isEmpty())
        return nullptr;
    const int row = items.front()->row();
    return row >= 0 && row < static_cast<int>(FBrackets.size()) ? &FBrackets[static_cast<std::size_t>(row)] : nullptr;
}

void TEvaluationPage::UpdateStudyButton()
{
    const model::Bracket *b = SelectedBracket();
    FStudyButton->setEnabled(!StudyRunning() && b && b->count == 1);
}

QStringList TEvaluationPage::StudyHeadings() const
{
    QStringList h{QStringLiteral("Schrittzahl"), QStringLiteral("xmax in pm"), QStringLiteral("E(N) in eV")};
    if (ExactValuesShown())
        h << QStringLiteral("E(N) - E exakt in eV");
    return h;
}

namespace {

// With withExact, the distance from exact as well.
std::vector<QStringList> StudyCells(const std::vector<solver::StudyRow> &rows, bool withExact, long double exact)
{
    std::vector<QStringList> out;
    for (const solver::StudyRow &r : rows) {
        QStringList cells{QString::number(r.steps), General(r.xmax * solver::kMetresToPicometres, 15),
                          r.found ? General(r.energy, 8) : QStringLiteral("kein Vorzeichenwechsel")};
        if (withExact)
            cells << (r.found ? General(r.energy - exact, 4) : QString());
        out.push_back(cells);
    }
    return out;
}

} // namespace

void TEvaluationPage::RefreshStudy()
{
    const bool exact = ExactValuesShown();
    std::vector<QStringList> rows;
    if (FStudy)
        rows = StudyCells(FStudy->rows, exact, solver::ExactLevel(FStudy->bracket.z, FStudy->bracket.nodes + 1));
    Fill(FStudyTable, StudyHeadings(), rows);
    FStudySaveButton->setEnabled(FStudy.has_value());
    const bool picture = exact && FStudy.has_value();
    FStudyPicture->setVisible(picture);
    if (picture) {
        FStudyPicture->Redraw();
        FStudyPicture->setAccessibleDescription(DescribeConvergence(
            ConvergenceSeries(FStudy->rows, solver::ExactLevel(FStudy->bracket.z, FStudy->bracket.nodes + 1))));
    }
}

QString TEvaluationPage::StudyCsvText() const
{
    if (!FStudy)
        return {};
    QString text = CsvLine(QStringList{QStringLiteral("Element"), QStringLiteral("Zustand")} + StudyHeadings());
    for (const QStringList &cells :
         StudyCells(FStudy->rows, ExactValuesShown(), solver::ExactLevel(FStudy->bracket.z, FStudy->bracket.nodes + 1)))
        text += CsvLine(QStringList{QString::fromStdString(FStudy->bracket.element), StatesText(FStudy->bracket)} + cells);
    return text;
}

void TEvaluationPage::StudyButtonClick(QObject *)
{
    const model::Bracket *b = SelectedBracket();
    if (StudyRunning() || !b || b->count != 1) {
        vcl::MessageBeep();
        return;
    }
    static const std::vector<model::TrialEntry> none;
    const std::optional<solver::StudyInput> input = StudyInputFor(*b, OnEntries ? OnEntries() : none);
    if (!input) {
        FStudyStatus->setText(QStringLiteral("Die Werte des unteren Versuchs lassen sich nicht lesen."));
        return;
    }
    FPending = Study{*b, *input, {}};
    FStudyProgress = 0;
    FStudyEstimate = std::max<std::int64_t>(1, solver::StudyStepsEstimate(*input));
    const std::uint64_t id = ++FStudyId;
    FStudyDone = false;
    FStudyButton->setEnabled(false);
    FCancelButton->setEnabled(true);
    FProgress->setValue(0);
    FStudyStatus->setText(QStringLiteral("Konvergenz für %1, %2 wird untersucht …")
                              .arg(QString::fromStdString(b->element), StatesText(*b)));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    FProgressTimer->start();
    FStudyThread = std::jthread([this, in = *input, id, clock](std::stop_token stop) {
        std::optional<std::vector<solver::StudyRow>> rows = solver::RunStudy(in, stop, {}, &FStudyProgress);
        // Handed over under the lock; the window's timer picks it up.
        const std::lock_guard lock(FResultLock);
        FResult = TStudyResult{id, std::move(rows), clock->elapsed()};
    });
}

void TEvaluationPage::CancelButtonClick(QObject *)
{
    if (StudyRunning())
        FStudyThread.request_stop();
}

void TEvaluationPage::PollProgress()
{
    std::optional<TStudyResult> result;
    {
        const std::lock_guard lock(FResultLock);
        result.swap(FResult);
    }
    if (result) {
        StudyFinished(result->id, std::move(result->rows));
        if (FStudy && result->id == FStudyId)
            FStudyStatus->setText(QStringLiteral("Fertig nach %1 s.").arg(General(result->ms / 1000.0L, 3)));
        return;
    }
    const std::int64_t done = FStudyProgress.load(std::memory_order_relaxed);
    FProgress->setValue(static_cast<int>(std::min<std::int64_t>(999, done * 1000 / FStudyEstimate)));
}

void TEvaluationPage::StudyFinished(std::uint64_t id, std::optional<std::vector<solver::StudyRow>> rows)
{
    if (id != FStudyId)
        return;
    FStudyDone = true;
    FProgressTimer->stop();
    FCancelButton->setEnabled(false);
    if (rows) {
        FPending->rows = std::move(*rows);
        FStudy = std::move(FPending);
        FProgress->setValue(1000);
    } else {
        FStudy.reset(); // a cancelled study leaves no rows
        FProgress->setValue(0);
        FStudyStatus->setText(QStringLiteral("Abgebrochen."));
    }
    FPending.reset();
    RefreshStudy();
    UpdateStudyButton();
}

bool TEvaluationPage::WaitForStudy(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!FStudyDone && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return FStudyDone;
}

void TEvaluationPage::StudySaveButtonClick(QObject *)
{
    if (!FStudy)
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

const solver::ExactCurve *TEvaluationPage::ExactCurveOfShownRun() const
{
    const std::optional<TShownRun> shown = OnShownRun ? OnShownRun() : std::nullopt;
    if (!shown)
        return nullptr;
    const TShownRun &r = *shown;
    const std::int32_t n = solver::NearestState(r.energy, r.z);
    if (n == 0)
        return nullptr;
    if (!FExactCurve || FExactCurve->State() != n || FExactCurve->Z() != r.z || FExactCurve->XMax() != r.xmax ||
        FExactCurve->Steps() != r.steps || FExactCurve->Psi0() != r.psi0)
        FExactCurve.emplace(n, r.z, r.xmax, r.steps, r.psi0);
    return FExactCurve->Valid() ? &*FExactCurve : nullptr;
}

void TEvaluationPage::PaintExactSolution(TFunction &plot, vcl::TCustomCanvas &canvas, model::TQuantity quantity) const
{
    if (!ExactSolutionShown())
        return;
    const solver::ExactCurve *curve = ExactCurveOfShownRun();
    // Only over the run it belongs to.
    if (!curve || curve->XMax() != plot.XMax() || curve->Steps() != plot.Count())
        return;
    std::int64_t c0 = 0;
    try {
        c0 = plot.Area().Column(0);
    } catch (const rtl::Exception &) {
        return;
    }
    const std::int64_t width = plot.Width();
    if (c0 >= width || c0 < -1)
        return;
    canvas.Pen().Color = kExactColor;
    const long double span = static_cast<long double>(width - c0);
    const std::int64_t count = plot.Count();
    // Only inside what Draw clears: the bitmap can be larger than the
    // control, and what lies outside would stay after the box is off.
    const int lastColumn = plot.Width() - 2, lastRow = plot.Height() - 2;
    bool drawing = false;
    // Dashes of 6 columns with gaps of 4.
    for (std::int64_t t = std::max<std::int64_t>(c0, 0); t <= lastColumn; ++t) {
        const bool on = (t - c0) % 10 < 6;
        const auto k = static_cast<std::int32_t>(std::rint(static_cast<long double>(count * (t - c0)) / span));
        int row = 0;
        if (!on || !RowOf(plot, quantity == model::TQuantity::Psi ? curve->Psi(k) : curve->W(k), row) || row < 0 ||
            row > lastRow) {
            drawing = false;
            continue;
        }
        if (drawing)
            canvas.LineTo(static_cast<int>(t), row);
        else
            canvas.MoveTo(static_cast<int>(t), row);
        drawing = true;
    }
    canvas.Pen().Color = vcl::clBlack;
}
