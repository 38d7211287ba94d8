/*
 * Builds the main window and keeps its fields, plots and readout in step with one calculation
 * object that it only refers to. Construction makes the widgets first, then sizes them, adds the
 * plots and spin edits, subscribes to the model and attaches the log page, the evaluation page and
 * the turning of the energy, in that order. A command passes the fields' texts to the model, which
 * reports back through a view object that writes fields, changes the display mode and draws.
 * Drawing is kept apart from handing over samples: the plots first receive samples and axis
 * window, then are drawn with a title taken from the fields. Commands run inside a wrapper that
 * turns a rejected input into focus on its field and an error text.
 */
#include "window/URadivon.h"
#include "access/Accessibility.h"
#include "plots/UFunction.h"
#include "export/UMyPopupmenu.h"
#include "window/UMySpinEdit.h"
#include "protocol/TrialLogPage.h"
#include "plots/EarlierCurves.h"
#include "plots/DrawnPicture.h"
#include "evaluation/EvaluationPage.h"
#include "plots/ExactCurve.h"
#include "start/SchoolSettings.h"
#include "access/EnterKey.h"
#include "export/GermanDate.h"
#include "start/Language.h"
#include "texts/Texts.h"
#include "window/EnergyTurning.h"

#include <model/Calculation.h>
#include <solver/Constants.h>
#include <vcl/Dialogs.h>
#include <vcl/QueuedCall.h>
#include <solver/Integrator.h>
#include <rtl/Math.h>
#include <rtl/SysUtils.h>

#include <QDate>
#include <QResource>
#include <QGuiApplication>
#include <QCheckBox>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QTableView>

#include <cstring>

namespace {

using vcl::Hinted;
using vcl::TLabeledEdit;
using LP = TLabeledEdit::TLabelPosition;

// The theory picture of the program's language from the pixels the build
// stored for it, used in place where they are aligned for 32-bit pixels (no
// copy, no decoding).
QImage TheoryPicture(const QString &resource)
{
    // The stored form is two 32-bit numbers in the machine's byte order, width then height,
    // followed by four bytes for each pixel, row after row without padding. Whatever does not fit
    // this form yields a null picture.
    const QResource pixels(resource);
    // Stored uncompressed; unpacked pixels are copied into the picture.
    const QByteArray unpacked =
        pixels.compressionAlgorithm() == QResource::NoCompression ? QByteArray() : pixels.uncompressedData();
    // An empty array doubles as the sign that the resource's own bytes are used; a resource that
    // cannot be found then has no data and ends at the next test.
    const auto *data = unpacked.isEmpty() ? pixels.data() : reinterpret_cast<const uchar *>(unpacked.constData());
    const qint64 size = unpacked.isEmpty() ? pixels.size() : unpacked.size();
    std::uint32_t dims[2] = {0, 0};
    if (!data || size < 8)
        return {};
    // Copied instead of read through a cast pointer, because the data need not be aligned for
    // 32-bit reads.
    std::memcpy(dims, data, sizeof dims);
    const int w = static_cast<int>(dims[0]), h = static_cast<int>(dims[1]);
    // The size must match exactly: a picture of 2 by 3 pixels takes 8 + 2 * 3 * 4 = 32 bytes. The
    // product is formed in 64 bits, as 50000 by 50000 pixels would already need 10,000,000,000
    // bytes, more than an int can hold.
    if (size != 8 + qint64{w} * h * 4)
        return {};
    const uchar *first = data + 8;
    // A QImage made over a foreign buffer does not own it, so the buffer has to outlive the
    // picture. That holds for the resource's own bytes while it stays registered, but not for the
    // unpacked array, which dies on return and is therefore copied below.
    if (unpacked.isEmpty() && reinterpret_cast<std::uintptr_t>(first) % alignof(std::uint32_t) == 0)
        return QImage(first, w, h, qsizetype{w} * 4, QImage::Format_ARGB32);
    QImage copy(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        std::memcpy(copy.scanLine(y), first + qint64{y} * w * 4, static_cast<std::size_t>(w) * 4);
    return copy;
}

} // namespace

// What a command shows while the model runs it, in the order it reaches
// each step: texts into the fields, the display mode, the drawing.
class TForm1::TCommandFields : public model::CommandView {
public:
    explicit TCommandFields(TForm1 &form) : F(form) {}

    void FieldRead(model::TField field, const std::string &text) override
    {
        F.Edit(field)->SetText(QString::fromStdString(text));
    }
    // The spin edits' change handlers run nested here, the Wmax one
    // redrawing with the samples of before the run.
    void Estimated(const model::Inputs &in) override
    {
        // Samples and window go to the plots before any field is written, because the writes below
        // can already cause a redraw.
        F.ShowRun(); // the W plot's new x range
        F.StepsEdit->SetValue(in.steps);
        F.LabeledEdit1->SetText(QString::fromStdString(in.rangeText));
        F.LabeledEdit2->SetText(QString::fromStdString(in.psi0Text));
        F.LabeledEdit3->SetText(QString::fromStdString(in.dpsi0Text));
        // Puts Wmax back to the value of the current mode, 11 or 100, so a height the user had set
        // does not survive this step.
        F.ApplyDisplayMode();
    }
    void Ran(model::TTrialCommand command) override
    {
        // The plots must have the new samples before DrawPlots paints them; the other way round
        // they would paint the previous run.
        F.ShowRun();
        F.DrawPlots();
        // Panel1 is hidden in CreateComponents and appears with the first automatic run.
        // TrialLogPageChange takes its visibility as the sign that there are plots to draw again.
        if (command == model::TTrialCommand::Automatic)
            F.Panel1->Show();
    }

private:
    TForm1 &F;
};

// The order is fixed: FormCreate reads the bounds of the panels and labels and copies the mouse
// handler of TextImage, all of which CreateComponents sets.
TForm1::TForm1(model::Calculation &calculation, QWidget *parent) : vcl::TForm(parent), Calculation(&calculation)
{
    CreateComponents();
    FormCreate(this);
}

// The views go before the model they read.
TForm1::~TForm1()
{
    // No preview may be posted to a window that is going, and the focus
    // leaving the field as the widgets go turns nothing.
    Calculation->SetPost({});
    if (Turning) {
        Turning->OnTurn = nullptr;
        Turning->OnRest = nullptr;
    }
    // The menu is made without a parent, so no widget deletes it along with itself.
    delete PlotMenu;
    delete TrialLogPage;
    Calculation->Unsubscribe(CalculationSubscription);
    // The plots are widgets of the window and go only after this body has run, so they are taken
    // off the model's samples here.
    if (ProbabilityPlot && PsiPlot) {
        ProbabilityPlot->ShowOwnSamples();
        PsiPlot->ShowOwnSamples();
    }
}

// Kept outside every namespace, as Q_INIT_RESOURCE declares a function at global scope and does
// not work inside one. It has to run before the theory picture is looked up by its resource path.
static void InitResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(theory_pixels);
}

// Makes the widgets at fixed design positions and sets their handlers. Sizes that depend on the
// real window are corrected in FormCreate and again on each resize, so the large panel bounds here
// are only starting values.
void TForm1::CreateComponents()
{
    using namespace vcl;
    InitResources();
    SetName(QStringLiteral("Form1"));
    SetCaption(tr("Numerische Lösung der Schrödingergleichung für wasserstoffähnliche Elemente"));
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPointSize(12);
    setFont(font);
    resize(1058, 804);

    PageControl1 = new TPageControl(this);
    SetAlign(PageControl1, alClient);
    TabSheet1 = Hinted(new TTabSheet(PageControl1, tr("Theorie")),
                       tr("Theorie hinter der numerischen Lösung"));
    // The place in the row of sheets matters: FormCreate and FormResize take the sheet at index 1
    // as the one that holds Panel1 and Panel2.
    TabSheet2 = Hinted(new TTabSheet(PageControl1, tr("Berechnung")), tr("Berechnungen"));
    TabSheet4 = Hinted(new TTabSheet(PageControl1, tr("Protokoll")),
                       tr("Protokoll der Versuche"));
    TabSheet5 = Hinted(new TTabSheet(PageControl1, tr("Auswertung")),
                       tr("Energieleiter, exakte Werte, Konvergenz"));
    TabSheet3 = Hinted(new TTabSheet(PageControl1, tr("Lizenz")), tr("Lizenz"), false);
    PageControl1->UpdateTabHints();

    // Theorie
    Button2 = Hinted(new TButton(tr("beenden"), TabSheet1), tr("beendet das Programm"));
    Button2->SetBounds(768, 24, 75, 25);
    ScrollBox1 = new TScrollBox(TabSheet1);
    SetAlign(ScrollBox1, alLeft);
    ScrollBox1->SetWidth(713);
    TextImage = new TImage;
    TextImage->SetName(QStringLiteral("TextImage"));
    TextImage->SetAutoSize(true);
    const TTheoryPictureResources theory = TheoryPictureResources();
    TextImage->SetPicture(TheoryPicture(theory.pixels), theory.fine);
    // The scroll box is 713 wide, so 26 pixels remain beside the picture.
    TextImage->resize(687, 785);
    ScrollBox1->setWidget(TextImage);

    // Berechnung
    Panel1 = new TPanel(TabSheet2);
    Panel1->SetBounds(-4, 0, 117, 537);
    Panel1->Hide();
    Label1 = new TLabel(tr("Wmax in %:"), Panel1);
    Label1->SetBounds(4, 32, Label1->sizeHint().width(), 20);
    Label2 = new TLabel(tr("Schrittzahl:"), Panel1);
    Label2->SetBounds(4, 104, Label2->sizeHint().width(), 20);
    LabeledEdit1 = Hinted(new TLabeledEdit(tr("xmax in pm:"), LP::lpAbove, 3, Panel1),
                          tr("maximaler x-Wert im Display"));
    LabeledEdit1->SetBounds(4, 228, 92, 28);
    Label3 = new TLabel(tr("Anfangswerte:"), Panel1);
    Label3->SetBounds(4, 294, Label3->sizeHint().width(), 20);
    LabeledEdit2 = Hinted(new TLabeledEdit(QStringLiteral("Psi"), LP::lpAbove, 3, Panel1),
                          tr("Anfangswert Psi"));
    LabeledEdit2->SetBounds(4, 339, 105, 28);
    LabeledEdit3 = Hinted(new TLabeledEdit(QStringLiteral("Psi'"), LP::lpAbove, 3, Panel1),
                          tr("Anfangswert Psi'"));
    LabeledEdit3->SetBounds(4, 392, 105, 28);
    Button3 = Hinted(new TButton(tr("manuell"), Panel1),
                     tr("alle eingetragenen Werte werden benutzt"));
    Button3->SetBounds(0, 440, 105, 28);
    Button3->OnClick = [this](QObject *s) { Button3Click(s); };

    Panel2 = new TPanel(TabSheet2);
    Panel2->SetBounds(0, 543, 1047, 65);
    RadioGroup1 = Hinted(new TRadioGroup({QStringLiteral("W(r)"), QStringLiteral("Psi(r)")}, 2, Panel2),
                         tr("Aufenthaltswahrscheinlichkeit / Wellenfunktion"));
    RadioGroup1->SetBounds(0, 6, 137, 50);
    RadioGroup1->SetItemIndex(0);
    RadioGroup1->OnClick = [this](QObject *s) { RadioGroup1Click(s); };
    Label4 = new TLabel(tr("Element:"), Panel2);
    Label4->SetBounds(169, 24, Label4->sizeHint().width(), 20);
    QStringList elements;
    // The position in this list stands for the nuclear charge: entry 0 is charge 1, entry 1 is
    // charge 2. ComboBox1Select and ApplyTrial convert between the two, so the list must not be
    // sorted or filtered.
    for (const char *name : model::kElementNames)
        elements << QString::fromUtf8(name);
    ComboBox1 = Hinted(new TComboBox(elements, Panel2), tr("wasserstoffähnliche Elemente"));
    ComboBox1->SetBounds(231, 21, 74, 28);
    ComboBox1->SetText(QStringLiteral("H"));
    // H is shown as text while no entry counts as selected; ComboBox1Select treats the resulting
    // -1 like the first entry.
    ComboBox1->SetItemIndex(-1);
    ComboBox1->OnSelect = [this](QObject *s) { ComboBox1Select(s); };
    LabeledEdit4 = Hinted(new TLabeledEdit(tr("Energie in eV:"), LP::lpLeft, 10, Panel2),
                          tr("vermuteter Energieeigenwert"));
    LabeledEdit4->SetBounds(428, 21, 121, 28);
    Button1 = Hinted(new TButton(tr("automatisch"), Panel2),
                     tr("Anfangswerte nach Bohr, xmax, ymax, Schrittzahl aus Erfahrung"));
    Button1->SetBounds(585, 16, 97, 33);
    Button1->OnClick = [this](QObject *s) { Button1Click(s); };
    Button4 = Hinted(new TButton(tr("beenden"), Panel2), tr("beendet das Programm"));
    Button4->SetBounds(728, 16, 75, 33);

    // Lizenz
    Memo1 = new TMemo(TabSheet3);
    SetAlign(Memo1, alTop);
    Memo1->SetHeight(473);
    Memo1->setPlainText(LicenseNotice());
    Button5 = Hinted(new TButton(tr("beenden"), TabSheet3), tr("beendet das Programm"));
    Button5->SetBounds(488, 512, 75, 25);

    for (TButton *b : {Button2, Button4, Button5})
        b->OnClick = [this](QObject *s) { Button2Click(s); };
    // This handler is later copied to both plots and to the pictures of the evaluation page, so it
    // must tell by the sender which picture was pressed.
    TextImage->OnMouseDown = [this](QObject *s, TMouseButton b, TShiftState sh, int x, int y) {
        ImageMouseDown(s, b, sh, x, y);
    };
    // The plots, made in FormCreate, share it.
    OnResize = [this](QObject *s) { FormResize(s); };
    OnCloseQuery = [this](QObject *s, bool &c) { FormCloseQuery(s, c); };

    PageControl1->SetActivePage(TabSheet1);
    AlignChildren(this);
}

// The steps build on each other: the panels get their heights first because the plots copy them,
// the plots and spin edits must exist before the model's listener or the accessibility object uses
// them, and the pages and the turning are connected last.
void TForm1::FormCreate(QObject *)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The lines below read widget sizes at once, so the window gets the screen's bounds here and
    // does not wait for the maximized state to take effect.
    SetBoundsNow(0, 0, screen.width(), screen.height());
    setWindowState(Qt::WindowMaximized);

    Panel1->SetHeight(PageControl1->Pages(1)->Height() - Panel2->Height());
    Panel2->SetTop(Panel1->Height());
    Panel2->SetWidth(PageControl1->Pages(1)->Width());

    LabeledEdit4->SetText(
        QString::fromStdString(rtl::FloatToStrGeneral(Calculation->Element() * -solver::kRydberg, 6, 2)));

    // The height is passed before the width. The plot starts at the panel's right edge and fills
    // the rest of the sheet: with the panel at -4 and 117 wide, it starts at 113, and a sheet 1000
    // wide leaves 1000 - 117 + 4 = 887.
    ProbabilityPlot = new TFunction(TabSheet2, Panel1->Left() + Panel1->Width(), Panel1->Top(), Panel1->Height(),
                                    TabSheet2->Width() - Panel1->Width() - Panel1->Left());
    ProbabilityPlot->SetName(QStringLiteral("Wahrscheinlichkeit"));
    ProbabilityPlot->OnMouseDown = TextImage->OnMouseDown;
    PsiPlot = new TFunction(TabSheet2, ProbabilityPlot->Left(), ProbabilityPlot->Top(), ProbabilityPlot->Height(),
                            ProbabilityPlot->Width());
    PsiPlot->SetName(QStringLiteral("Psi"));
    PsiPlot->OnMouseDown = TextImage->OnMouseDown;

    // Each spin edit sits 10 pixels below its label: 32 + 20 + 10 = 62 for this one and 104 + 20 +
    // 10 = 134 for the step count.
    WmaxEdit = new TMySpinEdit(Panel1, 5, Label1->Top() + Label1->Height() + 10, Panel1->Width() - 10);
    WmaxEdit->SetText(QStringLiteral("11"));
    WmaxEdit->SetMaxValue(100);
    WmaxEdit->SetMinValue(1);
    // Assigned after the text and the limits, so that setting those up does not run the handler,
    // which would write the height into the model and draw the plots. The step count's handler
    // below follows the same order.
    WmaxEdit->OnChange = [this](QObject *s) { WmaxEditChange(s); };
    WmaxEdit->SetHint(tr("maximale Höhe"));
    WmaxEdit->SetShowHint(true);

    StepsEdit = new TMySpinEdit(Panel1, 5, Label2->Top() + Label2->Height() + 10, Panel1->Width() - 10);
    StepsEdit->SetText(QStringLiteral("100000"));
    StepsEdit->SetMaxValue(1000000);
    StepsEdit->SetMinValue(100);
    StepsEdit->OnChange = [this](QObject *s) { StepsEditChange(s); };
    StepsEdit->SetHint(tr("Schrittanzahl"));
    StepsEdit->SetShowHint(true);

    // Tab order: within Panel1, Panel2 and the other pages as designed.
    const std::initializer_list<QWidget *> order{LabeledEdit2, LabeledEdit3, LabeledEdit1, Button3,
                                                 WmaxEdit,     StepsEdit,    LabeledEdit4, RadioGroup1->Button(0),
                                                 Button1,      Button4,      ComboBox1,    Button2,
                                                 ScrollBox1,   Memo1,        Button5};
    QWidget *previous = nullptr;
    // setTabOrder puts its second widget behind its first, so the chain has to be linked pair by
    // pair from front to back; a widget linked out of turn would break the sequence.
    for (QWidget *w : order) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    PlotMenu = new TMyPopupmenu();
    WirePictureCommands();
    // The changes arrive as a set of bits, so one call can report several at once. The plots get
    // the run's samples before the readout is updated; this listener does not call DrawPlots,
    // which is left to the command's own view.
    CalculationSubscription = Calculation->Subscribe([this](unsigned changes) {
        if (changes & static_cast<unsigned>(model::TChange::Run))
            ShowRun();
        ShowReadout(changes);
    });
    TAccessibleWindow parts;
    parts.window = this;
    parts.model = Calculation;
    parts.pages = PageControl1;
    parts.theory = ScrollBox1;
    parts.theoryPicture = TextImage;
    parts.parameters = Panel1;
    parts.wmax = WmaxEdit;
    parts.wmaxLabel = Label1;
    parts.steps = StepsEdit;
    parts.stepsLabel = Label2;
    parts.range = LabeledEdit1;
    parts.startValuesLabel = Label3;
    parts.psi0 = LabeledEdit2;
    parts.dpsi0 = LabeledEdit3;
    parts.calculation = Panel2;
    parts.display = RadioGroup1;
    parts.element = ComboBox1;
    parts.elementLabel = Label4;
    parts.energy = LabeledEdit4;
    parts.probabilityPlot = ProbabilityPlot;
    parts.psiPlot = PsiPlot;
    parts.menu = PlotMenu;
    parts.licence = Memo1;
    // Takes the widgets that exist by now. The log and evaluation pages make their controls later
    // and report them to this object from their OnBuild handlers.
    Access = new TAccessibility(parts, this);
    ShowRun();
    // Must come before ConnectEvaluation, which wraps the background painters set here. In the
    // reverse order the exact curve's painter would be overwritten.
    ConnectTrialLog();
    ConnectEvaluation();
    // Enter runs the command that reads the field.
    ClickOnEnter(LabeledEdit4, Button1);
    for (vcl::TLabeledEdit *field : {LabeledEdit1, LabeledEdit2, LabeledEdit3})
        ClickOnEnter(field, Button3);
    ConnectTurning();
}

// Turning the energy previews the last command's run at each new text and
// logs it once it rests. The previews come back through the event loop, so
// keys, wheel and repaints never wait for a run.
void TForm1::ConnectTurning()
{
    // A member, unlike the local view objects of the button handlers: a preview is shown after
    // OnTurn has returned, when a local one would be gone.
    LiveFields = std::make_unique<TCommandFields>(*this);
    Turning = new TEnergyTurning(LabeledEdit4, {ProbabilityPlot, PsiPlot});
    Turning->OnTurn = [this] {
        Guarded([this] {
            Calculation->Preview({LabeledEdit4->Text().toStdString(), LabeledEdit1->Text().toStdString(),
                                  LabeledEdit2->Text().toStdString(), LabeledEdit3->Text().toStdString(),
                                  StepsEdit->Value()},
                                 *LiveFields);
        });
    };
    Turning->OnRest = [this] { Calculation->Settle(); };
    // A queued preview runs when the Guarded call of OnTurn is long over, so it gets a Guarded of
    // its own. Dispatch stands outside it and is the first to receive what Guarded throws.
    Calculation->SetPost([this, post = vcl::QueuedCalls(this)](std::function<void()> show) {
        post([this, show = std::move(show)] { vcl::TApplication::Dispatch([&] { Guarded(show); }); });
    });
    LiveReadout = new vcl::TLabel(QString(), Panel2);
    LiveReadout->SetName(QStringLiteral("LiveReadout"));
    LiveReadout->setAccessibleName(texts::ReadoutName());
    // Placed 24 pixels to the right of the last button: 728 + 75 + 24 = 827.
    LiveReadout->SetBounds(Button4->Left() + Button4->Width() + 24, 24, 360, 20);
    LiveReadout->Hide();
}

// Shown from the first preview on; what a screen reader hears of it is the
// settled run's, never a preview's.
void TForm1::ShowReadout(unsigned changes)
{
    const auto &analysis = Calculation->LastAnalysis();
    // The label appears with a preview and afterwards follows ordinary runs as well. A run started
    // by button while the label is still hidden leaves it hidden. The label is null until
    // ConnectTurning makes it, and without an analysis there is nothing to show.
    if (!LiveReadout || !analysis || !(model::Has(changes, model::TChange::Preview) || LiveReadout->isVisible()))
        return;
    // The text depends on the run alone, so changes such as a switched option do not touch it; a
    // log entry counts too, because that is how a settled preview can arrive without a new run.
    if (!model::Has(changes, model::TChange::Run) && !model::Has(changes, model::TChange::Log))
        return;
    const QString text = texts::Readout(analysis->nodes, analysis->ending);
    LiveReadout->setText(text);
    LiveReadout->Show();
    if (!model::Has(changes, model::TChange::Preview))
        LiveReadout->setAccessibleDescription(text);
}

// Samples and axis window are always handed over together, since a window left from another run
// would scale the new curve wrongly. Nothing is drawn here explicitly.
void TForm1::ShowRun(TFunction *plot, model::TQuantity quantity)
{
    plot->ShowSamples(Calculation->Samples(quantity));
    const model::PlotWindow &w = Calculation->Window(quantity);
    plot->SetWindow(w.xMin, w.xMax, w.yMin, w.yMax);
}

void TForm1::ShowRun()
{
    // The hidden plot is updated as well, so that a change of display mode does not bring up an
    // older run.
    ShowRun(ProbabilityPlot, model::TQuantity::Probability);
    ShowRun(PsiPlot, model::TQuantity::Psi);
}

void TForm1::FocusField(model::TField which)
{
    switch (which) {
    case model::TField::Energy:
        LabeledEdit4->SetFocus();
        break;
    case model::TField::Range:
        LabeledEdit1->SetFocus();
        break;
    case model::TField::Psi0:
        LabeledEdit2->SetFocus();
        break;
    case model::TField::Dpsi0:
        LabeledEdit3->SetFocus();
        break;
    case model::TField::Steps:
        StepsEdit->SetFocus();
        break;
    }
}

// Only four of the fields are labelled edits. Steps falls through to the energy field here,
// whereas FocusField knows the spin edit for it.
vcl::TLabeledEdit *TForm1::Edit(model::TField which) const
{
    switch (which) {
    case model::TField::Range:
        return LabeledEdit1;
    case model::TField::Psi0:
        return LabeledEdit2;
    case model::TField::Dpsi0:
        return LabeledEdit3;
    case model::TField::Energy:
    case model::TField::Steps:
        break;
    }
    return LabeledEdit4;
}

// A rejected input: its field takes the focus, then the error box says
// why. Any fault ends a turning of the energy.
void TForm1::Guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const model::InputError &e) {
        // Turning is null until ConnectTurning, the last step of FormCreate, has run.
        if (Turning)
            Turning->Stop();
        FocusField(e.Field());
        // The model's error carries only the field; here it becomes an exception with a text for
        // the user. It is thrown after the focus has moved, because nothing in this method runs
        // after it.
        throw rtl::Exception(texts::FieldMessage(e.Field()).toStdString());
    } catch (...) {
        if (Turning)
            Turning->Stop();
        // Rethrown unchanged, so the type and message of any other fault reach the caller.
        throw;
    }
}

// Reads the fields at the moment of the call: H and -13.6 give "H:  -13.6 eV". The fields can be
// edited after a drawing, so the title a plot was drawn with may differ from this one.
QString TForm1::PlotTitle() const
{
    return ComboBox1->Text() + QStringLiteral(":  ") + LabeledEdit4->Text() + QStringLiteral(" eV");
}

void TForm1::FormResize(QObject *)
{
    vcl::TTabSheet *sheet = PageControl1->Pages(1);
    // Panel2 keeps its height and sits at the bottom, Panel1 takes the rest: on a sheet 700 high
    // with Panel2 at 65, Panel1 becomes 635 high and Panel2 starts at 635. The first must be set
    // before the second reads it.
    Panel1->SetHeight(sheet->Height() - Panel2->Height());
    Panel2->SetTop(Panel1->Height());
    Panel2->SetWidth(sheet->Width());
    // Resizing can happen before the plots are made, for example when FormCreate sets the window's
    // bounds; both pointers are null until then.
    if (ProbabilityPlot && PsiPlot) {
        ProbabilityPlot->SetHeight(Panel1->Height());
        PsiPlot->SetHeight(Panel1->Height());
        ProbabilityPlot->SetWidth(sheet->Width() - Panel1->Width() - Panel1->Left());
        PsiPlot->SetWidth(ProbabilityPlot->Width());
    }
}

void TForm1::FormCloseQuery(QObject *, bool &canClose)
{
    vcl::MessageBeep();
    canClose = vcl::Confirm(tr("Programm beenden?"));
}

// Goes through close() so that the quit buttons ask the same question as closing the window does.
void TForm1::Button2Click(QObject *) { close(); }

// The plot the display mode shows is drawn at once; the other's pixels
// wait until its picture is read or shown (a mode switch draws before it
// shows the new plot).
void TForm1::DrawPlots()
{
    const bool psiShown = RadioGroup1->ItemIndex() == 1;
    for (TFunction *plot : {ProbabilityPlot, PsiPlot}) {
        // True for exactly one of the two plots: with Psi selected, PsiPlot gives true == true and
        // is drawn now, while ProbabilityPlot gives false == true and waits.
        if ((plot == PsiPlot) == psiShown)
            plot->Draw(PlotTitle());
        else
            plot->DrawLater(PlotTitle());
    }
}

void TForm1::Button1Click(QObject *)
{
    // Only the energy is taken from the window. The other fields are not read, so stale or invalid
    // text in them cannot stop this command.
    model::CommandInput in;
    in.energyText = LabeledEdit4->Text().toStdString();
    TCommandFields fields(*this);
    Guarded([&] { Calculation->Automatic(in, fields); });
}

void TForm1::Button3Click(QObject *)
{
    // The values are matched by position: energy, range, Psi, Psi', steps. The first four are all
    // strings, so a swapped pair would compile and calculate with the wrong numbers.
    // ConnectTurning passes the same order.
    const model::CommandInput in{LabeledEdit4->Text().toStdString(), LabeledEdit1->Text().toStdString(),
                                 LabeledEdit2->Text().toStdString(), LabeledEdit3->Text().toStdString(),
                                 StepsEdit->Value()};
    TCommandFields fields(*this);
    Guarded([&] { Calculation->Manual(in, fields); });
}

// The change handlers' common part: an integer text, capped at the maximum
// (the cap writes the text and so runs the handler again, nested).
static void CheckChangedValue(TMySpinEdit *edit)
{
    std::int32_t v = 0;
    // Text that is no integer, such as "12a", ends the calling handler by exception, so
    // WmaxEditChange neither changes the model nor draws.
    if (!rtl::TryStrToInt(edit->Text().toStdString(), v)) {
        edit->SetFocus();
        vcl::MessageBeep();
        throw rtl::Exception(TMySpinEdit::ImpossibleValue());
    }
    // With a maximum of 100, an entry of 250 is rewritten to 100. The nested handler finds 100
    // within the limit and completes its work, then the outer one goes on and also reads 100.
    if (edit->Value() > edit->MaxValue())
        edit->SetValue(edit->MaxValue());
}

void TForm1::WmaxEditChange(QObject *)
{
    CheckChangedValue(WmaxEdit);
    // The field holds percent, the model a fraction: 11 becomes 0.11. The cast comes before the
    // division, since dividing integers would give 0 for everything below 100.
    Calculation->SetYMax(static_cast<long double>(WmaxEdit->Value()) / 100);
    DrawPlots();
}

// Nothing is drawn, because the step count only takes effect when the next manual command or
// preview reads it.
void TForm1::StepsEditChange(QObject *) { CheckChangedValue(StepsEdit); }

void TForm1::RadioGroup1Click(QObject *) { ApplyDisplayMode(); }

void TForm1::ApplyDisplayMode()
{
    // The new height is set while the old plot is still showing. The radio group already has its
    // new index, so the redraw from the Wmax handler draws the plot that is about to appear. The
    // heights mean 0.11 for W(r) and 1 for Psi(r).
    if (RadioGroup1->ItemIndex() == 0) {
        WmaxEdit->SetValue(11);
        PsiPlot->Hide();
        ProbabilityPlot->Show();
    } else {
        WmaxEdit->SetValue(100);
        PsiPlot->Show();
        ProbabilityPlot->Hide();
    }
}

void TForm1::ComboBox1Select(QObject *)
{
    int index = ComboBox1->ItemIndex();
    if (index < 0)
        index = 0;
    // Turns the list position into the nuclear charge, 0 into 1 and 1 into 2. The energy text
    // stays as it is, and this handler itself starts no run.
    Calculation->SelectElement(index + 1);
}

// The button is not looked at: any press while the right one is held opens
// the menu, at the pressed point.
void TForm1::ImageMouseDown(QObject *sender, vcl::TMouseButton, vcl::TShiftState shift, int x, int y)
{
    if (shift & vcl::ssRight) {
        // The coordinates belong to the pressed widget, which differs from call to call, so the
        // widget is passed along with them. The sender also goes to the menu as the picture it
        // opens for.
        const QPoint p = MenuPointFor(qobject_cast<QWidget *>(sender), x, y);
        PlotMenu->PopupFor(p.x(), p.y(), sender);
    }
}

void TForm1::WirePictureCommands()
{
    // The captions and value columns are supplied by callbacks that run when the menu asks, so
    // they reflect the model and fields at that time and not at start.
    PlotMenu->OnCaption = [this](vcl::TImage *picture) { return PrintCaption(picture); };
    PlotMenu->OnSampleColumns = [this](TFunction *plot) {
        const model::Calculation &c = *Calculation;
        using model::TQuantity;
        // The table for W(r) carries Psi(r) as a second column over the same x range, while the
        // table for Psi(r) holds that column alone. Each takes xMax from its own plot's window.
        if (plot == ProbabilityPlot)
            return TSampleTable{c.Window(TQuantity::Probability).xMax,
                                {{QStringLiteral("W(r)"), c.Samples(TQuantity::Probability).Samples()},
                                 {QStringLiteral("Psi(r)"), c.Samples(TQuantity::Psi).Samples()}}};
        return TSampleTable{c.Window(TQuantity::Psi).xMax,
                            {{QStringLiteral("Psi(r)"), c.Samples(TQuantity::Psi).Samples()}}};
    };
    // Save, copy and print, as the menu's first three entries.
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_S), 0}, {QKeySequence(Qt::CTRL | Qt::Key_C), 1}, {QKeySequence(Qt::CTRL | Qt::Key_P), 2}};
    for (const auto &[key, entry] : keys) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, entry = entry] {
            // On "Protokoll" saving is the log's.
            if (entry == 0 && PageControl1->ActivePage() == TabSheet4) {
                // The log page makes its controls when it is first shown, and here it is the
                // active page, so the button exists.
                TrialLogPage->SaveButton()->click();
                return;
            }
            vcl::TImage *picture = CurrentPicture();
            // The licence and log pages have no picture, so the shortcut does nothing there,
            // except that saving on the log page was handled above.
            if (!picture)
                return;
            // The target is set first because the entry acts on it; a click on an entry opened by
            // mouse gets its picture from PopupFor instead.
            PlotMenu->SetTarget(picture);
            PlotMenu->Items()[entry]->Click();
        });
    }
}

vcl::TImage *TForm1::CurrentPicture() const
{
    vcl::TTabSheet *page = PageControl1->ActivePage();
    if (page == TabSheet1)
        return TextImage;
    if (page == TabSheet2)
        return PsiPlot->isHidden() ? ProbabilityPlot : PsiPlot; // made later, so on top
    if (page == TabSheet5)
        return EvaluationPage->CurrentPicture();
    return nullptr;
}

QString TForm1::PrintCaption(vcl::TImage *picture) const
{
    const QString date = ShownDate(QDate::currentDate());
    auto *plot = qobject_cast<TFunction *>(picture);
    // A picture that is no plot has no run to describe, so its caption is just a name and the
    // date, such as "Theorie" for the theory picture.
    if (!plot)
        return (picture == TextImage ? tr("Theorie") : picture->accessibleName()) + QStringLiteral(", ") + date;
    // The title the picture carries; the numbers of the run it shows.
    const QString title = plot->Title().isEmpty() ? PlotTitle() : plot->Title();
    const auto quantity = plot == PsiPlot ? model::TQuantity::Psi : model::TQuantity::Probability;
    // The window's xMax is in metres and the caption in picometres, so 5e-10 appears as 500.
    const std::string range = rtl::FloatToStrGeneral(
        rtl::fp::Mul(Calculation->Window(quantity).xMax, solver::kMetresToPicometres), 15, 0);
    // All texts are passed in one arg call, which replaces the markers in a single pass. Chained
    // calls could replace a percent marker that happens to stand inside the title.
    return tr("%1, Schrittzahl %2, xmax %3 pm, %4")
        .arg(title, QString::number(Calculation->Samples(quantity).Count()), QString::fromStdString(range), date);
}

// The trial log page: made after the form's own controls, so its controls
// come after theirs in the tab order and nothing of the three pages moves.
void TForm1::ConnectTrialLog()
{
    TrialLogPage = new TTrialLogPage(TabSheet4, *Calculation);
    vcl::SetAlign(TrialLogPage, vcl::alClient);
    vcl::AlignChildren(TabSheet4);
    TrialLogPage->OnApply = [this](std::int32_t number) { ApplyTrial(number); };
    // Edited by hand, the range is the field's text again.
    connect(LabeledEdit1, &QLineEdit::textEdited, this, [this] { Calculation->ForgetTakenOverRange(); });
    TrialLogPage->OnEarlierCurvesChange = [this](QObject *s) { TrialLogPageChange(s); };
    // The menu entry does not change the option itself. It passes its tick to the page, whose
    // change handler then sets the tick from the model's option and redraws, so both controls show
    // the same state.
    PlotMenu->EarlierCurvesItem()->OnClick = [this](QObject *) {
        TrialLogPage->SetShowEarlierCurves(PlotMenu->EarlierCurvesItem()->isChecked());
    };
    // Captured by value in both painters below, since this local is gone when they run. The option
    // and the element are read at each painting, so a redraw is enough to show a change.
    const auto paintEarlier = [this](vcl::TCustomCanvas &canvas, TFunction *plot, model::TQuantity quantity) {
        if (Calculation->Options().earlierCurves)
            PaintEarlierCurves(canvas, {plot->Area(), plot->Title(), plot->Samples()},
                               Calculation->EarlierCurves(quantity, Calculation->Element()));
    };
    ProbabilityPlot->OnDrawBackground = [this, paintEarlier](vcl::TCustomCanvas &canvas) {
        paintEarlier(canvas, ProbabilityPlot, model::TQuantity::Probability);
    };
    PsiPlot->OnDrawBackground = [this, paintEarlier](vcl::TCustomCanvas &canvas) {
        paintEarlier(canvas, PsiPlot, model::TQuantity::Psi);
    };
    // The page makes its controls when first shown; they follow Button5.
    TrialLogPage->OnBuild = [this](QObject *) {
        QWidget *previous = Button5;
        for (QWidget *w : std::initializer_list<QWidget *>{TrialLogPage->Table(), TrialLogPage->ApplyButton(),
                                                          TrialLogPage->ClearButton(), TrialLogPage->SaveButton(),
                                                          TrialLogPage->EarlierCurvesBox()}) {
            setTabOrder(previous, w);
            previous = w;
        }
        Access->TrialLogBuilt(*TrialLogPage);
    };
}

void TForm1::ApplyTrial(std::int32_t number)
{
    // Empty when the model has no trial to give for this number; the fields then stay untouched.
    const std::optional<model::TakenOver> entry = Calculation->TakeOver(number);
    if (!entry)
        return;
    // The charge is turned back into a list position: z = 2 selects entry 1. The text is written
    // as well, because PlotTitle reads the text and not the index.
    ComboBox1->SetItemIndex(entry->z - 1);
    ComboBox1->SetText(ComboBox1->itemText(entry->z - 1));
    LabeledEdit4->SetText(QString::fromStdString(entry->energyText));
    // Setting a text by program does not emit textEdited, so the range just taken over is not
    // forgotten again, as it is when the user types in this field.
    LabeledEdit1->SetText(QString::fromStdString(entry->rangeText));
    LabeledEdit2->SetText(QString::fromStdString(entry->psi0Text));
    LabeledEdit3->SetText(QString::fromStdString(entry->dpsi0Text));
    StepsEdit->SetValue(entry->steps);
    // The page comes to the front before the focus is set, because a field on a hidden page cannot
    // take it. No run is started; the user does that from the filled fields.
    PageControl1->SetActivePage(TabSheet2);
    LabeledEdit4->SetFocus();
}

// Only plots that have been drawn are drawn again; before the first run
// they stay as they are.
void TForm1::TrialLogPageChange(QObject *)
{
    // Done even before the first run, so the menu's tick is right although the plots are not drawn
    // yet.
    PlotMenu->EarlierCurvesItem()->setChecked(Calculation->Options().earlierCurves);
    if (!Panel1->Visible())
        return;
    DrawPlots();
}

// After the trial log: its page and the plots' background are set up.
void TForm1::ConnectEvaluation()
{
    // The school's lock, once at start: the page offers what it allows.
    model::ViewOptions options = Calculation->Options();
    const TSchoolSettings school = ReadSchoolSettings();
    options.exactAllowed = school.exactValues;
    options.studyAllowed = school.convergenceStudy;
    // The options are read, changed in two places and written back whole, so the others keep their
    // values. This comes before the page is made, so that the page finds the permissions already
    // set.
    Calculation->SetOptions(options);
    // The tab's tip names only what the page offers.
    TabSheet5->SetHint(texts::EvaluationTabHint(options.exactAllowed, options.studyAllowed));
    PageControl1->UpdateTabHints();
    // The study's end comes back through the window's event loop.
    Calculation->Evaluation().ConvergenceStudy().SetPost(PostToThreadOf(this));
    QStringList elements;
    // Taken from the combo box, so the page's list has the same order and the same link between
    // position and nuclear charge.
    for (int i = 0; i < ComboBox1->count(); ++i)
        elements << ComboBox1->itemText(i);
    EvaluationPage = new TEvaluationPage(TabSheet5, *Calculation, elements);
    vcl::SetAlign(EvaluationPage, vcl::alClient);
    vcl::AlignChildren(TabSheet5);
    // Its pictures open the pictures' menu like the others.
    EvaluationPage->OnBuild = [this](QObject *) {
        for (TDrawnPicture *picture : EvaluationPage->Pictures())
            picture->OnMouseDown = TextImage->OnMouseDown;
        Access->EvaluationBuilt(*EvaluationPage);
    };
    // The exact curve over whatever the plots draw under their own; the
    // plots are drawn again when the options show or hide it.
    for (auto [plot, quantity] : {std::pair{ProbabilityPlot, model::TQuantity::Probability},
                                  std::pair{PsiPlot, model::TQuantity::Psi}}) {
        // The capture copies the present painter before the assignment replaces it. That painter
        // draws the earlier curves, so the exact curve lies over them; reading the member at
        // painting time would make this handler call itself.
        plot->OnDrawBackground = [this, plot, quantity, under = plot->OnDrawBackground](vcl::TCustomCanvas &canvas) {
            if (under)
                under(canvas);
            PaintExactCurve(canvas, *plot, *Calculation, quantity);
        };
    }
    // Shared: the model calls copies of its listeners.
    auto shown = std::make_shared<bool>(Calculation->Options().ExactSolutionShown());
    Calculation->Subscribe([this, shown](unsigned changes) {
        // Other options change through the same notice, so the state is compared with the last one
        // seen: if it was false and is still false, nothing is drawn; if it is now true, the
        // memory flips and the plots are redrawn once.
        if (!model::Has(changes, model::TChange::Options) || Calculation->Options().ExactSolutionShown() == *shown)
            return;
        *shown = !*shown;
        TrialLogPageChange(this);
    });
}

// Asked of the model, not of the combo box, which has no selected entry at start.
std::int32_t TForm1::NuclearCharge() const { return Calculation->Element(); }
