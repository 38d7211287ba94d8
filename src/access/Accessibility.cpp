#include "access/Accessibility.h"

#include "evaluation/EvaluationPage.h"
#include "access/FocusRing.h"
#include "access/PlotDescription.h"
#include "protocol/TrialLogPage.h"
#include "plots/UFunction.h"
#include "export/UMyPopupmenu.h"
#include "window/UMySpinEdit.h"
#include "window/URadivon.h"

#include <model/Calculation.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Pictures are graphics to a screen reader, not empty panes.
QAccessibleInterface *PictureAccessible(const QString &, QObject *object)
{
    if (auto *picture = qobject_cast<vcl::TImage *>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

void NameSpinEdit(TMySpinEdit *edit, QLabel *label, const QString &name)
{
    edit->setAccessibleName(name);
    edit->Editor()->setAccessibleName(name);
    edit->Editor()->setAccessibleDescription(edit->Hint());
    edit->UpButton()->setAccessibleName(name + QStringLiteral(" erhöhen"));
    edit->DownButton()->setAccessibleName(name + QStringLiteral(" verringern"));
    label->setBuddy(edit);
}

bool OpensMenu(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

} // namespace

QString TheoryPictureDescription()
{
    return QStringLiteral(
        "Die zeitunabhängige Schrödingergleichung mit der potentiellen Energie des Wasserstoffatoms; nach der "
        "Trennung der Variablen ihr winkelunabhängiger Radialanteil. Berechnet wird die "
        "Aufenthaltswahrscheinlichkeit w(r) = Psi²(r) mal 4 Pi r² Delta r in der Kugelschale der Dicke Delta r "
        "= 1 mal 10 hoch -11 m, für den 1s-, 2s- und 3s-Zustand usw. Das Verfahren in Schritten Delta r: Psi'' "
        "aus der Gleichung, dann Psi' = Psi' + Psi'' mal Delta r und Psi = Psi + Psi' mal Delta r. w(r) gilt als "
        "richtig, wenn sie für große r gegen Null geht, und wird so normiert, dass das Integral 1 beträgt. Höhere "
        "Elemente mit der Kernladung Z mal e. Startwerte für E = -13,6057 eV (Grundzustand nach Bohr) bei 100000 "
        "Rechenschritten. Ziel ist es, die Energieeigenwerte herauszuprobieren.");
}

TAccessibility::TAccessibility(TForm1 &form) : QObject(&form), FForm(form)
{
    static const bool factory = [] {
        QAccessible::installFactory(PictureAccessible);
        return true;
    }();
    (void)factory;
    NameControls();
    MakePicturesFocusable();
    AddPageKeys();
    FRing = new TFocusRing(&form, {form.TextImage, form.Probability(), form.Psi()});
    // The log's notice follows each completed run: its analysis is the
    // model's last.
    form.Model().Subscribe([this](unsigned changes) {
        if (!(changes & static_cast<unsigned>(model::TChange::Log)) || !FRan || !FForm.Model().LastAnalysis())
            return;
        if (!FAnalysis) {
            FAnalysis = FForm.Model().LastAnalysis();
            DescribePlots();
        }
    });
    DescribePlots();
}

// Names read as the labels do, without their colons; descriptions come
// from the hints where a control has one.
void TAccessibility::NameControls()
{
    TForm1 &f = FForm;
    // The tabs keep Qt's name: the page shown.
    for (int i = 0; i < f.PageControl1->PageCount(); ++i)
        f.PageControl1->Pages(i)->setAccessibleName(f.PageControl1->Pages(i)->Caption());

    f.ScrollBox1->setAccessibleName(QStringLiteral("Theorie"));
    f.ScrollBox1->setAccessibleDescription(QStringLiteral("das Bild der Theorie; die Pfeiltasten blättern"));
    f.TextImage->setAccessibleName(QStringLiteral("Numerische Lösung der Schrödingergleichung beim Wasserstoff"));
    f.TextImage->setAccessibleDescription(TheoryPictureDescription());

    f.Panel1->setAccessibleName(QStringLiteral("Parameter"));
    f.Panel2->setAccessibleName(QStringLiteral("Rechnung"));
    NameSpinEdit(f.Wmax(), f.Label1, QStringLiteral("Wmax in %"));
    NameSpinEdit(f.Steps(), f.Label2, QStringLiteral("Schrittzahl"));
    f.LabeledEdit1->setAccessibleName(QStringLiteral("xmax in pm"));
    f.LabeledEdit2->setAccessibleName(QStringLiteral("Psi"));
    f.LabeledEdit3->setAccessibleName(QStringLiteral("Psi'"));
    f.LabeledEdit4->setAccessibleName(QStringLiteral("Energie in eV"));
    f.Label3->setAccessibleName(QStringLiteral("Anfangswerte"));
    f.RadioGroup1->setAccessibleName(QStringLiteral("Darstellung"));
    // The box's value stays its current item; "Element:" labels it.
    f.ComboBox1->setAccessibleName(QStringLiteral("Element"));
    if (QLineEdit *text = f.ComboBox1->lineEdit())
        text->setAccessibleName(QStringLiteral("Element"));
    f.Label4->setBuddy(f.ComboBox1);

    f.Probability()->setAccessibleName(PlotName(model::TQuantity::Probability));
    f.Psi()->setAccessibleName(PlotName(model::TQuantity::Psi));

    f.Memo1->setAccessibleName(QStringLiteral("Lizenztext"));
}

void TAccessibility::TrialLogBuilt(TTrialLogPage &page)
{
    page.Table()->setAccessibleName(QStringLiteral("Protokoll"));
    page.Table()->setAccessibleDescription(page.Table()->toolTip());
    page.BracketsLabel()->setAccessibleName(QStringLiteral("Eingegrenzte Eigenwerte"));
}

void TAccessibility::AddPictures(std::initializer_list<vcl::TImage *> pictures)
{
    for (vcl::TImage *picture : pictures)
        picture->installEventFilter(this);
}

// Tab stops only: a click keeps the focus where it is, as before.
void TAccessibility::MakePicturesFocusable()
{
    TForm1 &f = FForm;
    for (vcl::TImage *picture : {static_cast<vcl::TImage *>(f.TextImage), static_cast<vcl::TImage *>(f.Probability()),
                                 static_cast<vcl::TImage *>(f.Psi())}) {
        picture->setFocusPolicy(Qt::TabFocus);
        picture->installEventFilter(this);
    }
    // Tab leaves the licence text, as it leaves every other field.
    f.Memo1->setTabChangesFocus(true);
    // Each picture after the controls of its page.
    QWidget::setTabOrder(f.ComboBox1, f.Probability());
    QWidget::setTabOrder(f.Probability(), f.Psi());
    QWidget::setTabOrder(f.ScrollBox1, f.TextImage);
}

void TAccessibility::AddPageKeys()
{
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), +1},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_Backtab), -1},
                                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto &[key, step] : keys) {
        auto *shortcut = new QShortcut(key, &FForm);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { SwitchPage(step); });
    }
}

// The focus goes to the tabs, which name the new page.
void TAccessibility::SwitchPage(int step)
{
    vcl::TPageControl *pages = FForm.PageControl1;
    const int n = pages->PageCount();
    if (n == 0)
        return;
    const int current = pages->TabBar()->currentIndex();
    pages->SetActivePage(pages->Pages(((current + step) % n + n) % n));
    pages->TabBar()->setFocus(Qt::TabFocusReason);
}

bool TAccessibility::eventFilter(QObject *watched, QEvent *event)
{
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
    TMyPopupmenu *menu = FForm.Menu();
    menu->PopupFor(at.x(), at.y(), picture);
    // Opened from the keyboard, the first entry is chosen, so that a screen
    // reader names it and Return takes it.
    for (QAction *entry : menu->actions())
        if (entry->isVisible() && !entry->isSeparator() && entry->isEnabled()) {
            menu->setActiveAction(entry);
            break;
        }
}

void TAccessibility::RunChanged()
{
    FRan = true;
    FAnalysis.reset();
}

// Within a command the drawing comes before the run is logged: the
// description waits for the end of the command, so that it announces
// the analysed run once (or, when the command failed on its way, a run
// without analysis).
void TAccessibility::PlotsDrawn()
{
    FDrawn = true;
    if (FAnalysis || !FRan) {
        DescribePlots();
        return;
    }
    if (FDescribeQueued)
        return;
    FDescribeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FDescribeQueued = false;
            DescribePlots();
        },
        Qt::QueuedConnection);
}

void TAccessibility::DescribePlots()
{
    Describe(FForm.Probability(), model::TQuantity::Probability);
    Describe(FForm.Psi(), model::TQuantity::Psi);
}

void TAccessibility::Describe(TFunction *plot, model::TQuantity quantity)
{
    TPlotFacts facts;
    facts.quantity = quantity;
    facts.drawn = FDrawn;
    facts.ran = FRan;
    facts.title = plot->Title();
    facts.xmax = plot->XMax();
    facts.analysis = FAnalysis ? &*FAnalysis : nullptr;
    // The curves the plot's drawing lays under its own.
    if (FForm.TrialLog() && FForm.TrialLog()->ShowEarlierCurves())
        facts.earlierCurves = static_cast<int>(FForm.Model().EarlierCurves(quantity, FForm.NuclearCharge()).size());
    facts.exactCurve = FForm.Evaluation() && FForm.Evaluation()->ExactSolutionShown();
    const QString text = DescribePlot(facts);
    // Only a change is announced.
    if (plot->accessibleDescription() != text)
        plot->setAccessibleDescription(text);
}
