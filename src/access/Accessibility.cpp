#include "access/Accessibility.h"

#include "access/Announcer.h"
#include "access/FocusRing.h"
#include "access/PlotDescription.h"
#include "access/SpeakableText.h"
#include "evaluation/EvaluationPage.h"
#include "export/UMyPopupmenu.h"
#include "plots/DrawnPicture.h"
#include "plots/UFunction.h"
#include "protocol/TrialLogPage.h"
#include "window/UMySpinEdit.h"

#include <model/Calculation.h>
#include <model/Study.h>
#include <vcl/Accessible.h>
#include <vcl/ComCtrls.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Descriptions the layer makes from the model when they are read, by picture.
QHash<const QObject *, std::function<QString()>> &Describers()
{
    static QHash<const QObject *, std::function<QString()>> describers;
    return describers;
}

// Pictures are graphics to a screen reader, not empty panes; names and
// descriptions in the words speech reads well.
class TPictureAccessible : public QAccessibleWidget {
public:
    explicit TPictureAccessible(QWidget *picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return SpeakableName(QAccessibleWidget::text(t));
        if (t == QAccessible::Description) {
            const auto describer = Describers().constFind(object());
            return SpeakableText(describer != Describers().cend() ? (*describer)() : QAccessibleWidget::text(t));
        }
        return QAccessibleWidget::text(t);
    }
};

// On this desktop Qt names a choice box by its entry, and a screen reader
// says the box's label in place of the name when it has one: the entry
// then goes unsaid. The name is the box's own name and its entry, and no
// label stands in for it; a new entry renames the box, which is read out.
class TChoiceAccessible : public QAccessibleWidget {
public:
    explicit TChoiceAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<const QComboBox *>(widget());
        if (t == QAccessible::Name)
            return SpeakableName(
                QCoreApplication::translate("TAccessibility", "%1, %2").arg(box->accessibleName(), box->currentText()));
        if (t == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(t);
    }

    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto all = QAccessibleWidget::relations(match);
        all.removeIf([](const auto &r) { return r.second & QAccessible::Label; });
        return all;
    }
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    // Only the plain boxes the program names; an editable box says its
    // entry as text, and the file dialog's boxes are Qt's own.
    if (auto *box = qobject_cast<QComboBox *>(object);
        box && className == QLatin1String("QComboBox") && !box->isEditable() && !box->accessibleName().isEmpty())
        return new TChoiceAccessible(box);
    if (auto *picture = qobject_cast<vcl::TImage *>(object); picture && className == QLatin1String("vcl::TImage"))
        return new TPictureAccessible(picture);
    // Announcements are read out, as notifications are.
    if (className == QLatin1String("TAnnouncer"))
        return new QAccessibleWidget(static_cast<TAnnouncer *>(object), QAccessible::Notification);
    return nullptr;
}

void NameSpinEdit(TMySpinEdit *edit, QLabel *label, const QString &name)
{
    edit->setAccessibleName(name);
    edit->Editor()->setAccessibleName(name);
    edit->Editor()->setAccessibleDescription(SpeakableText(edit->Hint()));
    edit->UpButton()->setAccessibleName(name + QCoreApplication::translate("TAccessibility", " erhöhen"));
    edit->DownButton()->setAccessibleName(name + QCoreApplication::translate("TAccessibility", " verringern"));
    label->setBuddy(edit);
}

// The description last made from the widget's hint: it follows the hint.
constexpr char kSpokenHint[] = "spokenHint";

// A hint read as a tooltip: in speakable words where speech would read out
// its symbols. A description the widget was given otherwise stays.
void SpeakableHint(QWidget *w)
{
    const QString made = w->property(kSpokenHint).toString();
    if (const QString now = w->accessibleDescription(); !now.isEmpty() && now != made)
        return;
    const QString tip = w->toolTip();
    QString spoken = SpeakableText(tip);
    // Read as it stands from the hint itself, when nothing in it needs words.
    if (spoken == tip)
        spoken.clear();
    if (w->accessibleDescription() != spoken)
        w->setAccessibleDescription(spoken);
    w->setProperty(kSpokenHint, spoken);
}

void SpeakableHints(QWidget *root)
{
    for (QWidget *w : root->findChildren<QWidget *>())
        if (!w->toolTip().isEmpty())
            SpeakableHint(w);
}

bool OpensMenu(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// Ctrl+Tab forward, Ctrl+Shift+Tab (Ctrl+Backtab on most keyboards) back;
// 0 for any other key.
int PageStep(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    if (key->key() == Qt::Key_Backtab)
        return -1;
    if (key->key() == Qt::Key_Tab)
        return mods & Qt::ShiftModifier ? -1 : +1;
    return 0;
}

// An arrow key that cannot move on in a table moves nothing a screen reader
// would read: it is told where the table ends. Empty for any other key.
QString TableEdge(const QAbstractItemView *view, const QKeyEvent *key)
{
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !view->hasFocus() || !view->model())
        return {};
    const QModelIndex at = view->currentIndex();
    if (!at.isValid())
        return {};
    const auto *table = qobject_cast<const QTableView *>(view);
    const auto shown = [&](int row, int column) {
        return !table || (row >= 0 ? !table->isRowHidden(row) : !table->isColumnHidden(column));
    };
    // Whether a row (column) that shows lies from `from` on in direction step.
    const auto more = [&](bool rows, int from, int step) {
        const int count = rows ? view->model()->rowCount() : view->model()->columnCount();
        for (int k = from + step; k >= 0 && k < count; k += step)
            if (rows ? shown(k, -1) : shown(-1, k))
                return true;
        return false;
    };
    switch (key->key()) {
    case Qt::Key_Up:
        return more(true, at.row(), -1) ? QString() : QCoreApplication::translate("TAccessibility", "Erste Zeile.");
    case Qt::Key_Down:
        return more(true, at.row(), +1) ? QString() : QCoreApplication::translate("TAccessibility", "Letzte Zeile.");
    case Qt::Key_Left:
        return more(false, at.column(), -1) ? QString() : QCoreApplication::translate("TAccessibility", "Erste Spalte.");
    case Qt::Key_Right:
        return more(false, at.column(), +1) ? QString() : QCoreApplication::translate("TAccessibility", "Letzte Spalte.");
    default:
        return {};
    }
}

QString RowsText(int rows)
{
    return rows == 1 ? QCoreApplication::translate("TAccessibility", "1 Zeile.") : QCoreApplication::translate("TAccessibility", "%1 Zeilen.").arg(rows);
}

} // namespace

QString TheoryPictureDescription()
{
    return QCoreApplication::translate(
        "TAccessibility",
        "Die zeitunabhängige Schrödingergleichung mit der potentiellen Energie des Wasserstoffatoms; nach der "
        "Trennung der Variablen ihr winkelunabhängiger Radialanteil. Berechnet wird die "
        "Aufenthaltswahrscheinlichkeit w(r) = Psi²(r) mal 4 Pi r² Delta r in der Kugelschale der Dicke Delta r "
        "= 1 mal 10 hoch -11 m, für den 1s-, 2s- und 3s-Zustand usw. Das Verfahren in Schritten Delta r: Psi'' "
        "aus der Gleichung, dann Psi' = Psi' + Psi'' mal Delta r und Psi = Psi + Psi' mal Delta r. w(r) gilt als "
        "richtig, wenn sie für große r gegen Null geht, und wird so normiert, dass das Integral 1 beträgt. Höhere "
        "Elemente mit der Kernladung Z mal e. Startwerte für E = -13,6057 eV (Grundzustand nach Bohr) bei 100000 "
        "Rechenschritten. Ziel ist es, die Energieeigenwerte herauszuprobieren.");
}

TAccessibility::TAccessibility(const TAccessibleWindow &window, QObject *parent) : QObject(parent), FWindow(window)
{
    static const bool factory = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)factory;
    vcl::InstallAccessibility();
    NameControls();
    MakePicturesFocusable();
    FRing = new TFocusRing(window.window, {window.theoryPicture, window.probabilityPlot, window.psiPlot});
    FAnnouncer = new TAnnouncer(window.window);
    qApp->installEventFilter(this);

    const model::Calculation &m = *window.model;
    FStartVersion = m.Samples(model::TQuantity::Probability).Version();
    FLoggedRuns = m.Log().Entries().size();
    KeepPlotTabStops();
    for (TFunction *plot : {window.probabilityPlot, window.psiPlot}) {
        Describers().insert(plot, [this, plot] { return Description(plot); });
        connect(plot, &QObject::destroyed, [plot] { Describers().remove(plot); });
    }
    // The model's notice ends every command, after the plots are drawn.
    m.Subscribe([self = QPointer<TAccessibility>(this)](unsigned changes) {
        if (self)
            self->ModelChanged(changes);
    });
    FToldProbability = Description(window.probabilityPlot);
    FToldPsi = Description(window.psiPlot);
}

// Names read as the labels do, without their colons; descriptions come
// from the hints where a control has one.
void TAccessibility::NameControls()
{
    const TAccessibleWindow &f = FWindow;
    // The tabs keep Qt's name: the page shown.
    for (int i = 0; i < f.pages->PageCount(); ++i)
        f.pages->Pages(i)->setAccessibleName(f.pages->Pages(i)->Caption());

    f.theory->setAccessibleName(tr("Theorie"));
    f.theory->setAccessibleDescription(tr("das Bild der Theorie; die Pfeiltasten blättern"));
    f.theoryPicture->setAccessibleName(tr("Numerische Lösung der Schrödingergleichung beim Wasserstoff"));
    f.theoryPicture->setAccessibleDescription(TheoryPictureDescription());

    f.parameters->setAccessibleName(tr("Parameter"));
    f.calculation->setAccessibleName(tr("Rechnung"));
    NameSpinEdit(f.wmax, f.wmaxLabel, QStringLiteral("Wmax in %"));
    NameSpinEdit(f.steps, f.stepsLabel, tr("Schrittzahl"));
    f.range->setAccessibleName(QStringLiteral("xmax in pm"));
    f.psi0->setAccessibleName(QStringLiteral("Psi"));
    f.dpsi0->setAccessibleName(SpeakableName(QStringLiteral("Psi'")));
    f.energy->setAccessibleName(tr("Energie in eV"));
    f.startValuesLabel->setAccessibleName(tr("Anfangswerte"));
    f.display->setAccessibleName(tr("Darstellung"));
    // The box's value stays its current item; "Element:" labels it.
    f.element->setAccessibleName(QStringLiteral("Element"));
    if (QLineEdit *text = f.element->lineEdit())
        text->setAccessibleName(QStringLiteral("Element"));
    f.elementLabel->setBuddy(f.element);

    f.probabilityPlot->setAccessibleName(PlotName(model::TQuantity::Probability));
    f.psiPlot->setAccessibleName(PlotName(model::TQuantity::Psi));

    f.licence->setAccessibleName(tr("Lizenztext"));
    SpeakableHints(f.window);

    // The window's own keys for save, copy and print, told with the menu's
    // first three entries.
    const QKeySequence keys[] = {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_C),
                                 QKeySequence(Qt::CTRL | Qt::Key_P)};
    for (int i = 0; i < 3 && f.menu->Items()[i]; ++i)
        vcl::SetAccessibleShortcut(f.menu->Items()[i], keys[i]);
    f.menu->setAccessibleName(tr("Bildmenü"));
}

void TAccessibility::TrialLogBuilt(TTrialLogPage &page)
{
    page.Table()->setAccessibleName(tr("Protokoll"));
    page.Table()->setAccessibleDescription(SpeakableText(page.Table()->toolTip()));
    page.BracketsLabel()->setAccessibleName(tr("Eingegrenzte Eigenwerte"));
    SpeakableHints(&page);
    // The earlier curves join the plots' descriptions.
    connect(page.EarlierCurvesBox(), &QCheckBox::toggled, this, [this] { TellDescriptionChanges(); });
}

void TAccessibility::EvaluationBuilt(TEvaluationPage &page)
{
    for (TDrawnPicture *picture : page.Pictures())
        AddPictures({picture});
    SpeakableHints(&page);
    // The status line is read as what it says.
    page.StudyStatus()->setAccessibleName(QString());
    vcl::WatchAccessibleName(page.StudyStatus(), [this, &page] { StudyStatusChanged(page); });
    QProgressBar *progress = page.StudyProgress();
    connect(progress, &QProgressBar::valueChanged, this,
            [this, progress](int value) { StudyProgress(value - progress->minimum(), progress->maximum() - progress->minimum()); });
    if (QCheckBox *exact = page.ExactSolutionBox())
        connect(exact, &QCheckBox::toggled, this, [this] { TellDescriptionChanges(); });
}

void TAccessibility::AddPictures(std::initializer_list<vcl::TImage *> pictures)
{
    for (vcl::TImage *picture : pictures)
        picture->installEventFilter(this);
}

// Tab stops only: a click keeps the focus where it is, as before.
void TAccessibility::MakePicturesFocusable()
{
    const TAccessibleWindow &f = FWindow;
    for (vcl::TImage *picture : {f.theoryPicture, static_cast<vcl::TImage *>(f.probabilityPlot),
                                 static_cast<vcl::TImage *>(f.psiPlot)}) {
        picture->setFocusPolicy(Qt::TabFocus);
        picture->installEventFilter(this);
    }
    // Tab leaves the licence text, as it leaves every other field.
    f.licence->setTabChangesFocus(true);
    // Each picture after the controls of its page.
    QWidget::setTabOrder(f.element, f.probabilityPlot);
    QWidget::setTabOrder(f.probabilityPlot, f.psiPlot);
    QWidget::setTabOrder(f.theory, f.theoryPicture);
    // Tab reaches the chosen radio button only; both stand together, so
    // the group keeps its place whichever is chosen.
    QWidget::setTabOrder(f.display->Button(0), f.display->Button(1));
}

// Before the first run the plots show nothing worth a stop (blank, or the
// one hidden under the other); from then on Tab reaches the one shown.
void TAccessibility::KeepPlotTabStops()
{
    const model::Calculation &m = *FWindow.model;
    const bool ran = m.Samples(model::TQuantity::Probability).Version() != FStartVersion;
    for (TFunction *plot : {FWindow.probabilityPlot, FWindow.psiPlot})
        plot->setFocusPolicy(ran ? Qt::TabFocus : Qt::NoFocus);
}

// The focus goes to the tabs, which name the new page.
void TAccessibility::SwitchPage(int step)
{
    vcl::TPageControl *pages = FWindow.pages;
    const int n = pages->PageCount();
    if (n == 0)
        return;
    const int current = pages->TabBar()->currentIndex();
    pages->SetActivePage(pages->Pages(((current + step) % n + n) % n));
    pages->TabBar()->setFocus(Qt::TabFocusReason);
}

bool TAccessibility::eventFilter(QObject *watched, QEvent *event)
{
    // Hints that change (a button telling why it is off) are spoken as well.
    if (event->type() == QEvent::ToolTipChange)
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->window() == FWindow.window)
            SpeakableHint(w);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (const int step = PageStep(key); step != 0 && widget && widget->window() == FWindow.window) {
            SwitchPage(step);
            return true;
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(watched); view && view->window() == FWindow.window)
            if (const QString edge = TableEdge(view, key); !edge.isEmpty())
                FAnnouncer->Announce(edge);
    }
    auto *picture = qobject_cast<vcl::TImage *>(watched);
    if (!picture)
        return false;
    if (event->type() == QEvent::KeyPress && OpensMenu(static_cast<QKeyEvent *>(event))) {
        OpenMenuAt(picture);
        return true;
    }
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        OpenMenuAt(picture);
        return true;
    }
    return false;
}

// In the middle of what shows of the picture.
void TAccessibility::OpenMenuAt(vcl::TImage *picture)
{
    QRect shown = picture->visibleRegion().boundingRect();
    if (shown.isEmpty())
        shown = picture->rect();
    const QPoint at = picture->mapToGlobal(shown.center());
    TMyPopupmenu *menu = FWindow.menu;
    menu->PopupFor(at.x(), at.y(), picture);
    // Opened from the keyboard, the first entry is chosen, so that a screen
    // reader names it and Return takes it.
    for (QAction *entry : menu->actions())
        if (entry->isVisible() && !entry->isSeparator() && entry->isEnabled()) {
            menu->setActiveAction(entry);
            break;
        }
    // Screen readers name the entry but not the menu it lies in.
    FAnnouncer->Announce(menu->accessibleName());
}

QString TAccessibility::LastAnnouncement() const { return FAnnouncer->Text(); }

int TAccessibility::Announcements() const { return FAnnouncer->Count(); }

// A logged run brings its analysis: it holds while the plots show the
// samples it was made from. A run that failed on its way is not analysed.
void TAccessibility::ModelChanged(unsigned changes)
{
    const model::Calculation &m = *FWindow.model;
    bool logged = false;
    if (model::Has(changes, model::TChange::Log)) {
        const std::size_t runs = m.Log().Entries().size();
        logged = runs > FLoggedRuns && m.LastAnalysis();
        FLoggedRuns = runs;
        if (logged) {
            FAnalysis = m.LastAnalysis();
            FAnalysedVersion = m.Samples(model::TQuantity::Probability).Version();
        }
    }
    // Turning the energy: the previews go by unsaid, the run it rests on is
    // said once it is logged.
    if (!model::Has(changes, model::TChange::Preview))
        TellDescriptionChanges();
    KeepPlotTabStops();
    // The result of a run, said once at its end: the plot shown.
    if (logged) {
        TFunction *shown = FWindow.psiPlot->isHidden() ? FWindow.probabilityPlot : FWindow.psiPlot;
        FAnnouncer->Announce(PlotName(shown == FWindow.psiPlot ? model::TQuantity::Psi : model::TQuantity::Probability) +
                             QStringLiteral(". ") + Description(shown));
    }
}

QString TAccessibility::Description(const TFunction *plot) const
{
    const model::Calculation &m = *FWindow.model;
    const auto quantity = plot == FWindow.psiPlot ? model::TQuantity::Psi : model::TQuantity::Probability;
    const std::uint64_t version = m.Samples(model::TQuantity::Probability).Version();
    TPlotFacts facts;
    facts.quantity = quantity;
    // Drawing gives a plot its title.
    facts.drawn = !plot->Title().isEmpty();
    facts.ran = version != FStartVersion;
    facts.title = plot->Title();
    facts.xmax = m.Window(quantity).xMax;
    facts.analysis = FAnalysis && version == FAnalysedVersion ? &*FAnalysis : nullptr;
    // The curves the plot's drawing lays under and over its own.
    if (m.Options().earlierCurves)
        facts.earlierCurves = static_cast<int>(m.EarlierCurves(quantity, m.Element()).size());
    facts.exactCurve = m.Options().ExactSolutionShown();
    return DescribePlot(facts);
}

// Only a change is told; the text itself is read from the plot.
void TAccessibility::TellDescriptionChanges()
{
    for (auto [plot, told] : {std::pair{FWindow.probabilityPlot, &FToldProbability}, std::pair{FWindow.psiPlot, &FToldPsi}}) {
        const QString now = Description(plot);
        if (now == *told)
            continue;
        *told = now;
        QAccessibleEvent changed(plot, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// Every quarter once; the end is told with the status.
void TAccessibility::StudyProgress(int value, int maximum)
{
    if (maximum <= 0)
        return;
    const int quarter = static_cast<int>(static_cast<long long>(value) * 4 / maximum);
    if (value == 0 || quarter < FStudyQuarter)
        FStudyQuarter = 0;
    if (quarter <= FStudyQuarter || quarter >= 4)
        return;
    FStudyQuarter = quarter;
    FAnnouncer->Announce(tr("Konvergenzuntersuchung %1 %").arg(quarter * 25));
}

void TAccessibility::StudyStatusChanged(TEvaluationPage &page)
{
    QString text = page.StudyStatus()->text();
    if (text.isEmpty())
        return;
    // Done: the status names the time, the announcement the rows too.
    if (FWindow.model->Evaluation().ConvergenceStudy().Status() == model::TStudyStatus::Done)
        text += QLatin1Char(' ') + RowsText(page.StudyTable()->model()->rowCount());
    FAnnouncer->Announce(text);
}
