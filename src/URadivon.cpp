/*
 * Builds the main window and runs the calculator. CreateComponents makes the pages and their
 * controls; FormCreate then adds what depends on their sizes, the plots and spin edits, and
 * connects the menu, the trial log and the evaluation page. Both run commands take the same path:
 * read the fields, Solve into the plots' sample arrays, DrawPlots, then RecordTrial, which logs
 * what the plots hold. The fields are the input of a run, while Z follows the element list and
 * AppliedRange remembers the exact range of a log entry taken back into the fields.
 */
#include "URadivon.h"
#include "Accessibility.h"
#include "UFunction.h"
#include "UMyPopupmenu.h"
#include "UMySpinEdit.h"
#include "TrialLogPage.h"
#include "DrawnPicture.h"
#include "EvaluationPage.h"
#include "SchoolSettings.h"
#include "EnterKey.h"

#include <solver/Constants.h>
#include <vcl/Dialogs.h>
#include <solver/Estimator.h>
#include <solver/Integrator.h>
#include <solver/TrialLog.h>
#include <rtl/Math.h>
#include <rtl/SysUtils.h>

#include <QDate>
#include <QFile>
#include <QResource>
#include <QGuiApplication>
#include <QCheckBox>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>

#include <cstring>

namespace {

using vcl::TLabeledEdit;
using LP = TLabeledEdit::TLabelPosition;

// Returns its argument with its own type, so that a control can be made, hinted and stored in one
// expression.
template <class T>
T *Hinted(T *control, const QString &hint, bool show = true)
{
    control->SetHint(hint);
    control->SetShowHint(show);
    return control;
}

// The number-entry rule for one field. On success the normalised text goes
// back into the field; on failure the field takes the focus and message is
// raised.
long double ReadNumber(TLabeledEdit *field, const char *message)
{
    const std::string normalized = rtl::NormalizeNumberEntry(field->Text().toStdString());
    long double v = 0;
    if (!rtl::TryTextToFloat(normalized, v)) {
        field->SetFocus();
        throw rtl::Exception(message);
    }
    field->SetText(QString::fromStdString(normalized));
    return v;
}

// The theory picture from the pixels the build stored for it, used in place
// where they are aligned for 32-bit pixels (no copy, no decoding).
QImage TheoryPicture()
{
    // Both objects are static because the returned image may point straight into their bytes; they
    // have to outlive every use of the picture.
    static const QResource pixels(QStringLiteral(":/theory.argb32"));
    static const QByteArray unpacked =
        pixels.compressionAlgorithm() == QResource::NoCompression ? QByteArray() : pixels.uncompressedData();
    const auto *data = unpacked.isEmpty() ? pixels.data() : reinterpret_cast<const uchar *>(unpacked.constData());
    const qint64 size = unpacked.isEmpty() ? pixels.size() : unpacked.size();
    std::uint32_t dims[2] = {0, 0};
    if (!data || size < 8)
        return {};
    // The data starts with width and height as two 32-bit numbers in the machine's byte order.
    // memcpy reads them without asking for an aligned address.
    std::memcpy(dims, data, sizeof dims);
    const int w = static_cast<int>(dims[0]), h = static_cast<int>(dims[1]);
    // The size must fit the header exactly, which also keeps the reads below inside the data: a
    // picture of 2 x 3 pixels needs 8 + 2 * 3 * 4 = 32 bytes. The product is formed in 64 bits.
    if (size != 8 + qint64{w} * h * 4)
        return {};
    const uchar *first = data + 8;
    // This QImage constructor takes the buffer over without copying or owning it. Unaligned pixels
    // go to the copy below instead, whose memory belongs to the image.
    if (reinterpret_cast<std::uintptr_t>(first) % alignof(std::uint32_t) == 0)
        return QImage(first, w, h, qsizetype{w} * 4, QImage::Format_ARGB32);
    QImage copy(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        std::memcpy(copy.scanLine(y), first + qint64{y} * w * 4, static_cast<std::size_t>(w) * 4);
    return copy;
}

QString LicenseText()
{
    QFile f(QStringLiteral(":/license_de.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

const char *const kEnergyMessage = " Die Energieeingabe ist unsinnig! ";
const char *const kRangeMessage = " Der maximale X-Wert ist unsinnig! ";

} // namespace

// CreateComponents has to come first: FormCreate places the plots by the panels' sizes and copies
// TextImage's mouse handler to them.
TForm1::TForm1(QWidget *parent) : vcl::TForm(parent)
{
    CreateComponents();
    FormCreate(this);
}

// The menu is made without a parent, so no Qt parent deletes it and the form does.
TForm1::~TForm1() { delete PlotMenu; }

// Q_INIT_RESOURCE must not be used inside a namespace, hence a function at global scope. It runs
// before TheoryPicture and LicenseText read the resources.
static void InitResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(theory_pixels);
}

void TForm1::CreateComponents()
{
    using namespace vcl;
    InitResources();
    SetName(QStringLiteral("Form1"));
    SetCaption(QStringLiteral("Numerische Lösung der Schrödingergleichung für wasserstoffähnliche Elemente"));
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPointSize(12);
    setFont(font);
    resize(1058, 804);

    PageControl1 = new TPageControl(this);
    SetAlign(PageControl1, alClient);
    TabSheet1 = Hinted(new TTabSheet(PageControl1, QStringLiteral("Theorie")),
                       QStringLiteral("Theorie hinter der numerischen Lösung"));
    TabSheet2 = Hinted(new TTabSheet(PageControl1, QStringLiteral("Berechnung")), QStringLiteral("Berechnungen"));
    TabSheet4 = Hinted(new TTabSheet(PageControl1, QStringLiteral("Protokoll")),
                       QStringLiteral("Protokoll der Versuche"));
    TabSheet5 = Hinted(new TTabSheet(PageControl1, QStringLiteral("Auswertung")),
                       QStringLiteral("Energieleiter, exakte Werte, Konvergenz"));
    TabSheet3 = Hinted(new TTabSheet(PageControl1, QStringLiteral("Lizenz")), QStringLiteral("Lizenz"), false);
    PageControl1->UpdateTabHints();

    // Theorie
    Button2 = Hinted(new TButton(QStringLiteral("beenden"), TabSheet1), QStringLiteral("beendet das Programm"));
    Button2->SetBounds(768, 24, 75, 25);
    ScrollBox1 = new TScrollBox(TabSheet1);
    SetAlign(ScrollBox1, alLeft);
    ScrollBox1->SetWidth(713);
    TextImage = new TImage;
    TextImage->SetName(QStringLiteral("TextImage"));
    TextImage->SetAutoSize(true);
    TextImage->SetPicture(TheoryPicture(), QStringLiteral(":/theory@2x.png"));
    TextImage->resize(687, 785);
    ScrollBox1->setWidget(TextImage);

    // Berechnung
    Panel1 = new TPanel(TabSheet2);
    Panel1->SetBounds(-4, 0, 117, 537);
    // Hidden until the first automatic run succeeds, which puts the manual command and its fields
    // out of reach before then. TrialLogPageChange takes the panel's visibility as the sign that
    // the plots have been drawn.
    Panel1->Hide();
    Label1 = new TLabel(QStringLiteral("Wmax in %:"), Panel1);
    Label1->SetBounds(4, 32, Label1->sizeHint().width(), 20);
    Label2 = new TLabel(QStringLiteral("Schrittzahl:"), Panel1);
    Label2->SetBounds(4, 104, Label2->sizeHint().width(), 20);
    LabeledEdit1 = Hinted(new TLabeledEdit(QStringLiteral("xmax in pm:"), LP::lpAbove, 3, Panel1),
                          QStringLiteral("maximaler x-Wert im Display"));
    LabeledEdit1->SetBounds(4, 228, 92, 28);
    Label3 = new TLabel(QStringLiteral("Anfangswerte:"), Panel1);
    Label3->SetBounds(4, 294, Label3->sizeHint().width(), 20);
    LabeledEdit2 = Hinted(new TLabeledEdit(QStringLiteral("Psi"), LP::lpAbove, 3, Panel1),
                          QStringLiteral("Anfangswert Psi"));
    LabeledEdit2->SetBounds(4, 339, 105, 28);
    LabeledEdit3 = Hinted(new TLabeledEdit(QStringLiteral("Psi'"), LP::lpAbove, 3, Panel1),
                          QStringLiteral("Anfangswert Psi'"));
    LabeledEdit3->SetBounds(4, 392, 105, 28);
    Button3 = Hinted(new TButton(QStringLiteral("manuell"), Panel1),
                     QStringLiteral("alle eingetragenen Werte werden benutzt"));
    Button3->SetBounds(0, 440, 105, 28);
    Button3->OnClick = [this](QObject *s) { Button3Click(s); };

    Panel2 = new TPanel(TabSheet2);
    Panel2->SetBounds(0, 543, 1047, 65);
    RadioGroup1 = Hinted(new TRadioGroup({QStringLiteral("W(r)"), QStringLiteral("Psi(r)")}, 2, Panel2),
                         QStringLiteral("Aufenthaltswahrscheinlichkeit / Wellenfunktion"));
    RadioGroup1->SetBounds(0, 6, 137, 50);
    // Set before OnClick is connected: the handler works on WmaxEdit and the plots, which
    // FormCreate makes later.
    RadioGroup1->SetItemIndex(0);
    RadioGroup1->OnClick = [this](QObject *s) { RadioGroup1Click(s); };
    Label4 = new TLabel(QStringLiteral("Element:"), Panel2);
    Label4->SetBounds(169, 24, Label4->sizeHint().width(), 20);
    ComboBox1 = Hinted(new TComboBox({QStringLiteral("H"), QStringLiteral("He +"), QStringLiteral("Li 2+"),
                                      QStringLiteral("Be 3+"), QStringLiteral("B 4+")},
                                     Panel2),
                       QStringLiteral("wasserstoffähnliche Elemente"));
    ComboBox1->SetBounds(231, 21, 74, 28);
    ComboBox1->SetText(QStringLiteral("H"));
    // No list entry is selected at the start. FormCreate sets Z to 1 itself, matching the H shown,
    // and ComboBox1Select treats an index of -1 as H too.
    ComboBox1->SetItemIndex(-1);
    ComboBox1->OnSelect = [this](QObject *s) { ComboBox1Select(s); };
    LabeledEdit4 = Hinted(new TLabeledEdit(QStringLiteral("Energie in eV:"), LP::lpLeft, 10, Panel2),
                          QStringLiteral("vermuteter Energieeigenwert"));
    LabeledEdit4->SetBounds(428, 21, 121, 28);
    Button1 = Hinted(new TButton(QStringLiteral("automatisch"), Panel2),
                     QStringLiteral("Anfangswerte nach Bohr, xmax, ymax, Schrittzahl aus Erfahrung"));
    Button1->SetBounds(585, 16, 97, 33);
    Button1->OnClick = [this](QObject *s) { Button1Click(s); };
    Button4 = Hinted(new TButton(QStringLiteral("beenden"), Panel2), QStringLiteral("beendet das Programm"));
    Button4->SetBounds(728, 16, 75, 33);

    // Lizenz
    Memo1 = new TMemo(TabSheet3);
    SetAlign(Memo1, alTop);
    Memo1->SetHeight(473);
    Memo1->setPlainText(LicenseText());
    Button5 = Hinted(new TButton(QStringLiteral("beenden"), TabSheet3), QStringLiteral("beendet das Programm"));
    Button5->SetBounds(488, 512, 75, 25);

    for (TButton *b : {Button2, Button4, Button5})
        b->OnClick = [this](QObject *s) { Button2Click(s); };
    TextImage->OnMouseDown = [this](QObject *s, TMouseButton b, TShiftState sh, int x, int y) {
        ImageMouseDown(s, b, sh, x, y);
    };
    // The plots, made in FormCreate, share it.
    OnResize = [this](QObject *s) { FormResize(s); };
    OnCloseQuery = [this](QObject *s, bool &c) { FormCloseQuery(s, c); };

    PageControl1->SetActivePage(TabSheet1);
    AlignChildren(this);
}

void TForm1::FormCreate(QObject *)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The panels and plots below are measured from the page, so the form gets its bounds before
    // any of them is placed.
    SetBoundsNow(0, 0, screen.width(), screen.height());
    setWindowState(Qt::WindowMaximized);

    // Panel1 takes the height that Panel2 leaves: on a page 700 pixels high, with Panel2 at 65, it
    // gets 635 and Panel2 starts at 635. FormResize repeats this rule.
    Panel1->SetHeight(PageControl1->Pages(1)->Height() - Panel2->Height());
    Panel2->SetTop(Panel1->Height());
    Panel2->SetWidth(PageControl1->Pages(1)->Width());

    Z = 1;
    // With Z = 1 this is the ground state of hydrogen, about -13.6 eV.
    LabeledEdit4->SetText(QString::fromStdString(rtl::FloatToStrGeneral(Z * -solver::kRydberg, 6, 2)));

    // The plot fills the page to the right of Panel1, which starts at -4 and is 117 wide. On a
    // page 1000 wide the plot starts at 113 and is 1000 - 117 + 4 = 887 wide, so it ends at the
    // page's edge. This constructor takes the height before the width, unlike SetBounds.
    ProbabilityPlot = new TFunction(TabSheet2, Panel1->Left() + Panel1->Width(), Panel1->Top(), Panel1->Height(),
                                    TabSheet2->Width() - Panel1->Width() - Panel1->Left());
    ProbabilityPlot->SetName(QStringLiteral("Wahrscheinlichkeit"));
    ProbabilityPlot->OnMouseDown = TextImage->OnMouseDown;
    // Lies exactly over ProbabilityPlot; ApplyDisplayMode decides which of the two is seen.
    PsiPlot = new TFunction(TabSheet2, ProbabilityPlot->Left(), ProbabilityPlot->Top(), ProbabilityPlot->Height(),
                            ProbabilityPlot->Width());
    PsiPlot->SetName(QStringLiteral("Psi"));
    PsiPlot->OnMouseDown = TextImage->OnMouseDown;

    WmaxEdit = new TMySpinEdit(Panel1, 5, Label1->Top() + Label1->Height() + 10, Panel1->Width() - 10);
    WmaxEdit->SetText(QStringLiteral("11"));
    WmaxEdit->SetMaxValue(100);
    WmaxEdit->SetMinValue(1);
    // Connected after the text and limits are set, because WmaxEditChange draws the plots and
    // reports to Access, which is made further down.
    WmaxEdit->OnChange = [this](QObject *s) { WmaxEditChange(s); };
    WmaxEdit->SetHint(QStringLiteral("maximale Höhe"));
    WmaxEdit->SetShowHint(true);

    StepsEdit = new TMySpinEdit(Panel1, 5, Label2->Top() + Label2->Height() + 10, Panel1->Width() - 10);
    StepsEdit->SetText(QStringLiteral("100000"));
    StepsEdit->SetMaxValue(1000000);
    StepsEdit->SetMinValue(100);
    StepsEdit->OnChange = [this](QObject *s) { StepsEditChange(s); };
    StepsEdit->SetHint(QStringLiteral("Schrittanzahl"));
    StepsEdit->SetShowHint(true);

    // Tab order: within Panel1, Panel2 and the other pages as designed.
    const std::initializer_list<QWidget *> order{LabeledEdit2, LabeledEdit3, LabeledEdit1, Button3,
                                                 WmaxEdit,     StepsEdit,    LabeledEdit4, RadioGroup1->Button(0),
                                                 Button1,      Button4,      ComboBox1,    Button2,
                                                 ScrollBox1,   Memo1,        Button5};
    QWidget *previous = nullptr;
    for (QWidget *w : order) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    // The menu comes before WirePictureCommands and ConnectTrialLog, which attach handlers to it.
    // The two Connect calls must keep their order as well: the evaluation page wraps the
    // background handlers that the trial log sets on the plots.
    PlotMenu = new TMyPopupmenu();
    WirePictureCommands();
    Access = new TAccessibility(*this);
    ConnectTrialLog();
    ConnectEvaluation();
    // Enter runs the command that reads the field.
    ClickOnEnter(LabeledEdit4, Button1);
    for (vcl::TLabeledEdit *field : {LabeledEdit1, LabeledEdit2, LabeledEdit3})
        ClickOnEnter(field, Button3);
}

QString TForm1::PlotTitle() const
{
    // Reads the fields as they stand now, giving for example "H:  -13.6 eV". Draw stores the
    // result in the plot, so a later edit of the fields does not change the title of a finished
    // drawing.
    return ComboBox1->Text() + QStringLiteral(":  ") + LabeledEdit4->Text() + QStringLiteral(" eV");
}

void TForm1::FormResize(QObject *)
{
    vcl::TTabSheet *sheet = PageControl1->Pages(1);
    Panel1->SetHeight(sheet->Height() - Panel2->Height());
    Panel2->SetTop(Panel1->Height());
    Panel2->SetWidth(sheet->Width());
    // OnResize is connected in CreateComponents, so a resize can arrive before FormCreate has made
    // the plots.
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
    canClose = vcl::Confirm(QStringLiteral("Programm beenden?"));
}

void TForm1::Button2Click(QObject *) { close(); }

// Takes the start values and the step count from their fields, fills both plots' samples with one
// integration and sets their windows; drawing is left to DrawPlots, which the caller runs next. A
// bad entry raises before this method touches the plots. energyEv is in eV, xmax in metres.
void TForm1::Solve(long double energyEv, long double xmax)
{
    const long double psi0 = ReadNumber(LabeledEdit2, " Der Wert der Wellenfunktion PSI(0) ist unsinnig! ");
    const long double dpsi0 = ReadNumber(LabeledEdit3, " Die Ableitung der Wellenfunktion PSI'(0) ist unsinnig! ");
    const std::int32_t n = StepsEdit->Value();
    // Below one step the plots could not hold the run; refuse before they
    // are resized.
    if (n < 1) {
        StepsEdit->SetFocus();
        throw solver::EStepCount();
    }
    // Resizing comes before Integrate, which writes into the plots' own arrays: n = 100000 steps
    // need 100001 samples. WritableSamples must likewise be asked for after the resize, since that
    // may move the storage.
    ProbabilityPlot->SetCount(n);
    PsiPlot->SetCount(n);
    const solver::RunResult r =
        solver::Integrate({energyEv, xmax, Z, n, psi0, dpsi0}, ProbabilityPlot->WritableSamples(), PsiPlot->WritableSamples());
    Access->RunChanged();
    // W's height is fixed; the psi window holds 0, psi(0) and every sample,
    // with a fixed eleventh below the axis when psi stays positive.
    ProbabilityPlot->SetWindow((-xmax) / 20, xmax, -1.0L / 110.0L, 0.11L);
    // Samples between -2 and 5 give a window of -2 to 5. If psi stays positive with a maximum of
    // 11, the window is -1 to 11; if it has no positive value, the top is 0.
    PsiPlot->SetWindow((-xmax) / 20, xmax, r.psiMin < 0 ? r.psiMin : (-r.psiMax) / 11, r.psiMax > 0 ? r.psiMax : 0);
    if (EvaluationPage)
        EvaluationPage->RunShown({Z, energyEv, xmax, n, psi0});
}

// The hidden plot is drawn too, so that it holds the current run when ApplyDisplayMode brings it
// up. Access is told after both are finished.
void TForm1::DrawPlots()
{
    ProbabilityPlot->Draw(PlotTitle());
    PsiPlot->Draw(PlotTitle());
    Access->PlotsDrawn();
}

// Works out range and start values from the energy and Z and writes them into the fields. Solve
// reads the start values back from there, so the run uses the rounded numbers shown; the range is
// passed to it unrounded.
void TForm1::Button1Click(QObject *)
{
    long double energy = 0;
    solver::RangeEstimate range{};
    // An rtl::Exception from the estimate or from setting the range is reported as a bad energy as
    // well, since the energy is the only entry these steps use.
    try {
        energy = ReadNumber(LabeledEdit4, kEnergyMessage);
        range = solver::EstimateRange(energy, Z);
        ProbabilityPlot->SetXMax(range.xmax);
        ProbabilityPlot->SetXMin((-range.xmax) / 20);
    } catch (const rtl::Exception &) {
        LabeledEdit4->SetFocus();
        throw rtl::Exception(kEnergyMessage);
    }
    // Replaces whatever step count was entered; Solve reads it from this field.
    StepsEdit->SetValue(100000);
    // The field is in picometres: 5e-10 m appears as 500.
    LabeledEdit1->SetText(
        QString::fromStdString(rtl::FloatToStrGeneral(rtl::fp::Mul(range.xmax, solver::kMetresToPicometres), 15, 0)));
    const solver::StartValues start = solver::EstimateStartValues(Z, range.b);
    LabeledEdit2->SetText(QString::fromStdString(rtl::FloatToStrExponent(start.psi0, 6, 2)));
    LabeledEdit3->SetText(QString::fromStdString(rtl::FloatToStrExponent(start.dpsi0, 6, 2)));
    // Must come before Solve. A changed WmaxEdit runs WmaxEditChange, which sets the upper edge of
    // both plots; after Solve it would overwrite the psi window fitted to the samples.
    ApplyDisplayMode();
    Solve(energy, range.xmax);
    DrawPlots();
    Panel1->Show();
    RecordTrial(solver::TTrialCommand::Automatic, energy);
}

// Runs with the fields as entered. Unlike the automatic command it leaves the step count, the
// start values and the choice of plot alone.
void TForm1::Button3Click(QObject *)
{
    const long double energy = ReadNumber(LabeledEdit4, kEnergyMessage);
    long double range = 0;
    {
        // The range field shows its normalised text even when it fails.
        const std::string normalized = rtl::NormalizeNumberEntry(LabeledEdit1->Text().toStdString());
        LabeledEdit1->SetText(QString::fromStdString(normalized));
        if (!rtl::TryTextToFloat(normalized, range)) {
            LabeledEdit1->SetFocus();
            throw rtl::Exception(kRangeMessage);
        }
    }
    long double xmax = rtl::fp::Mul(range, solver::kPicometresToMetres);
    // The text of a log entry's range is rounded, so converting it could give a slightly different
    // xmax and thus another curve. While the field still shows the applied text, the exact value
    // of that entry is used instead.
    if (AppliedRange && AppliedRange->text == LabeledEdit1->Text())
        xmax = AppliedRange->xmax;
    Solve(energy, xmax);
    DrawPlots();
    RecordTrial(solver::TTrialCommand::Manual, energy);
}

// The change handlers' common part: an integer text, capped at the maximum
// (the cap writes the text and so runs the handler again, nested).
static void CheckChangedValue(TMySpinEdit *edit)
{
    // The conversion serves as a test: a text such as "12a" raises here, before Value is asked
    // for.
    std::int32_t v = 0;
    if (!rtl::TryStrToInt(edit->Text().toStdString(), v)) {
        edit->SetFocus();
        vcl::MessageBeep();
        throw rtl::Exception(TMySpinEdit::kImpossibleValue);
    }
    // Entering 2000000 steps writes 1000000 back; the nested call then finds the value equal to
    // the maximum and ends. The lower limit is not applied here, as typing 1000 passes through 1
    // and 10.
    if (edit->Value() > edit->MaxValue())
        edit->SetValue(edit->MaxValue());
}

void TForm1::WmaxEditChange(QObject *)
{
    CheckChangedValue(WmaxEdit);
    // The field holds percent, the window a fraction: 11 becomes 0.11. The psi plot gets the same
    // upper edge, which replaces the one from Solve until the next run.
    ProbabilityPlot->SetYMax(static_cast<long double>(WmaxEdit->Value()) / 100);
    PsiPlot->SetYMax(static_cast<long double>(WmaxEdit->Value()) / 100);
    DrawPlots();
}

void TForm1::StepsEditChange(QObject *) { CheckChangedValue(StepsEdit); }

void TForm1::RadioGroup1Click(QObject *) { ApplyDisplayMode(); }

void TForm1::ApplyDisplayMode()
{
    if (RadioGroup1->ItemIndex() == 0) {
        // A changed value runs WmaxEditChange, so both plots are rescaled and redrawn before the
        // visible one is switched.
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
    // The list is ordered by nuclear charge, so "Li 2+" at index 2 gives Z = 3. RecordTrial and
    // ApplyTrial rely on the reverse, index Z - 1.
    Z = index + 1;
}

// The button is not looked at: any press while the right one is held opens
// the menu, at the pressed point.
void TForm1::ImageMouseDown(QObject *sender, vcl::TMouseButton, vcl::TShiftState shift, int x, int y)
{
    if (shift & vcl::ssRight) {
        const QPoint p = MenuPointFor(qobject_cast<QWidget *>(sender), x, y);
        PlotMenu->PopupFor(p.x(), p.y(), sender);
    }
}

void TForm1::WirePictureCommands()
{
    PlotMenu->OnCaption = [this](vcl::TImage *picture) { return PrintCaption(picture); };
    PlotMenu->OnSampleColumns = [this](TFunction *plot) {
        // Exporting from the W(r) plot writes both curves side by side; the psi plot exports psi
        // alone.
        if (plot == ProbabilityPlot)
            return std::vector<TSampleColumn>{{QStringLiteral("W(r)"), ProbabilityPlot},
                                              {QStringLiteral("Psi(r)"), PsiPlot}};
        return std::vector<TSampleColumn>{{QStringLiteral("Psi(r)"), plot}};
    };
    // Save, copy and print, as the menu's first three entries.
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_S), 0}, {QKeySequence(Qt::CTRL | Qt::Key_C), 1}, {QKeySequence(Qt::CTRL | Qt::Key_P), 2}};
    for (const auto &[key, entry] : keys) {
        auto *shortcut = new QShortcut(key, this);
        // entry is copied into the handler, which outlives the local keys array.
        connect(shortcut, &QShortcut::activated, this, [this, entry = entry] {
            // On "Protokoll" saving is the log's.
            if (entry == 0 && PageControl1->ActivePage() == TabSheet4) {
                TrialLogPage->SaveButton()->click();
                return;
            }
            vcl::TImage *picture = CurrentPicture();
            if (!picture)
                return;
            // The menu's entries act on its target, which a right click would otherwise set, so
            // the target has to be in place before Click.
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
    // isHidden reports an explicit Hide, whatever the state of the page around the plots. Until
    // ApplyDisplayMode first runs, neither plot is hidden and PsiPlot is chosen.
    if (page == TabSheet2)
        return PsiPlot->isHidden() ? ProbabilityPlot : PsiPlot; // made later, so on top
    if (page == TabSheet5)
        return EvaluationPage->CurrentPicture();
    return nullptr;
}

QString TForm1::PrintCaption(vcl::TImage *picture) const
{
    const QString date = QLocale(QLocale::German).toString(QDate::currentDate(), QStringLiteral("dd.MM.yyyy"));
    auto *plot = qobject_cast<TFunction *>(picture);
    if (!plot)
        return (picture == TextImage ? QStringLiteral("Theorie") : picture->accessibleName()) + QStringLiteral(", ") + date;
    // The stored title belongs to the drawing itself, so the caption stays right when the energy
    // field has been edited since. Before the first drawing there is none, and the fields supply
    // it.
    const QString title = plot->Title().isEmpty() ? PlotTitle() : plot->Title();
    const std::string range = rtl::FloatToStrGeneral(rtl::fp::Mul(plot->XMax(), solver::kMetresToPicometres), 15, 0);
    return QStringLiteral("%1, Schrittzahl %2, xmax %3 pm, %4")
        .arg(title, QString::number(plot->Count()), QString::fromStdString(range), date);
}

// The trial log page: made after the form's own controls, so its controls
// come after theirs in the tab order and nothing of the three pages moves.
void TForm1::ConnectTrialLog()
{
    TrialLogPage = new TTrialLogPage(TabSheet4);
    vcl::SetAlign(TrialLogPage, vcl::alClient);
    vcl::AlignChildren(TabSheet4);
    TrialLogPage->OnApply = [this](const solver::TrialEntry &e) { ApplyTrial(e); };
    // Qt sends textEdited for typing but not for setText. Writing the field in ApplyTrial or
    // Button3Click therefore keeps AppliedRange, while an edit by the user drops it.
    connect(LabeledEdit1, &QLineEdit::textEdited, this, [this] { AppliedRange.reset(); });
    TrialLogPage->OnEarlierCurvesChange = [this](QObject *s) { TrialLogPageChange(s); };
    // The page's switch is the state and the menu item mirrors it: the click sets the switch,
    // whose change reaches TrialLogPageChange, which checks the item again and redraws the plots.
    PlotMenu->EarlierCurvesItem()->OnClick = [this](QObject *) {
        TrialLogPage->SetShowEarlierCurves(PlotMenu->EarlierCurvesItem()->isChecked());
    };
    // Z is read when the plot is drawn, not when the handler is connected, so the earlier curves
    // follow the element selected at that moment.
    ProbabilityPlot->OnDrawBackground = [this](QObject *) {
        TrialLogPage->PaintEarlierCurves(*ProbabilityPlot, TCurveQuantity::Probability, Z);
    };
    PsiPlot->OnDrawBackground = [this](QObject *) {
        TrialLogPage->PaintEarlierCurves(*PsiPlot, TCurveQuantity::Psi, Z);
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

// Texts as the fields show them after the run: the number-entry rule has
// normalised them, and "Übernehmen" writes them back unchanged.
void TForm1::RecordTrial(solver::TTrialCommand command, long double energy)
{
    solver::TrialEntry e;
    e.command = command;
    e.z = Z;
    // Looked up from Z rather than from the displayed text, so the name and the charge in the
    // entry agree.
    e.element = ComboBox1->itemText(Z - 1).toStdString();
    e.energyText = LabeledEdit4->Text().toStdString();
    e.energy = energy;
    e.steps = ProbabilityPlot->Count();
    e.rangeText = LabeledEdit1->Text().toStdString();
    // Solve has just set this on the plot. It is not converted back from rangeText, so that
    // ApplyTrial can return the very xmax of the run.
    e.xmax = ProbabilityPlot->XMax();
    e.psi0Text = LabeledEdit2->Text().toStdString();
    e.dpsi0Text = LabeledEdit3->Text().toStdString();
    TrialLogPage->Record(std::move(e), *ProbabilityPlot, *PsiPlot);
    // Record must have run: back() is then the entry it has just added, with the analysis of this
    // run.
    Access->RunAnalysed(TrialLogPage->Log().Entries().back().analysis);
}

// Puts a logged trial back into the fields and shows the calculation page, but starts no run; the
// manual command then repeats the trial with the applied values.
void TForm1::ApplyTrial(const solver::TrialEntry &entry)
{
    ComboBox1->SetItemIndex(entry.z - 1);
    ComboBox1->SetText(ComboBox1->itemText(entry.z - 1));
    // Called directly so that Z follows the entry without relying on the list to report a change
    // made by code.
    ComboBox1Select(ComboBox1);
    LabeledEdit4->SetText(QString::fromStdString(entry.energyText));
    LabeledEdit1->SetText(QString::fromStdString(entry.rangeText));
    // Remembers the text as the field returns it, because Button3Click compares against the
    // field's text.
    AppliedRange = TAppliedRange{LabeledEdit1->Text(), entry.xmax};
    LabeledEdit2->SetText(QString::fromStdString(entry.psi0Text));
    LabeledEdit3->SetText(QString::fromStdString(entry.dpsi0Text));
    StepsEdit->SetValue(entry.steps);
    PageControl1->SetActivePage(TabSheet2);
    LabeledEdit4->SetFocus();
}

// Only plots that have been drawn are drawn again; before the first run
// they stay as they are.
void TForm1::TrialLogPageChange(QObject *)
{
    PlotMenu->EarlierCurvesItem()->setChecked(TrialLogPage->ShowEarlierCurves());
    if (!Panel1->Visible())
        return;
    DrawPlots();
}

// After the trial log: its page and the plots' background are set up.
void TForm1::ConnectEvaluation()
{
    QStringList elements;
    for (int i = 0; i < ComboBox1->count(); ++i)
        elements << ComboBox1->itemText(i);
    EvaluationPage = new TEvaluationPage(TabSheet5, elements, ReadSchoolSettings());
    vcl::SetAlign(EvaluationPage, vcl::alClient);
    vcl::AlignChildren(TabSheet5);
    // The return type is spelled out to hand over a reference to the log's own entries; left to
    // deduction, the lambda would return a copy of the vector, at odds with the reference it is to
    // supply.
    EvaluationPage->OnEntries = [this]() -> const std::vector<solver::TrialEntry> & {
        return TrialLogPage->Log().Entries();
    };
    EvaluationPage->OnDefaultElement = [this] { return Z; };
    EvaluationPage->OnExactSolutionChange = [this](QObject *s) { TrialLogPageChange(s); };
    // Its pictures open the pictures' menu like the others.
    EvaluationPage->OnBuild = [this](QObject *) {
        // These pictures exist once the page has made its controls, so they are wired here rather
        // than directly after the constructor.
        EvaluationPage->Ladder()->OnMouseDown = TextImage->OnMouseDown;
        EvaluationPage->StudyPicture()->OnMouseDown = TextImage->OnMouseDown;
        Access->AddPictures({EvaluationPage->Ladder(), EvaluationPage->StudyPicture()});
    };
    // The exact curve over whatever the plots draw under their own.
    for (auto [plot, quantity] : {std::pair{ProbabilityPlot, TCurveQuantity::Probability},
                                  std::pair{PsiPlot, TCurveQuantity::Psi}}) {
        // The handler set by ConnectTrialLog is copied into under before the new one replaces it.
        // Calling plot->OnDrawBackground from inside would call this handler again without end.
        // Running under first puts the exact curve above the earlier ones.
        plot->OnDrawBackground = [this, plot, quantity, under = plot->OnDrawBackground](QObject *s) {
            if (under)
                under(s);
            EvaluationPage->PaintExactSolution(*plot, quantity);
        };
    }
}
