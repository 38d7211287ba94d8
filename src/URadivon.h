// The main window: theory page, calculator page with its two plots, licence
// page; the calculation commands and their handlers.
#pragma once

#include <vcl/ComCtrls.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <cstdint>
#include <optional>

class TFunction;
class TMySpinEdit;
class TMyPopupmenu;
class TTrialLogPage;
class TAccessibility;
class TEvaluationPage;

namespace solver {
enum class TTrialCommand;
struct TrialEntry;
} // namespace solver

class TForm1 : public vcl::TForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The components of the form description.
    vcl::TPanel *Panel1;
    vcl::TPanel *Panel2;
    vcl::TPageControl *PageControl1;
    vcl::TTabSheet *TabSheet1;
    vcl::TTabSheet *TabSheet2;
    vcl::TTabSheet *TabSheet3;
    vcl::TTabSheet *TabSheet4; // "Protokoll", between "Berechnung" and "Lizenz"
    vcl::TTabSheet *TabSheet5; // "Auswertung", between "Protokoll" and "Lizenz"
    vcl::TImage *TextImage;
    vcl::TLabel *Label1;
    vcl::TLabel *Label2;
    vcl::TLabel *Label3;
    vcl::TLabel *Label4;
    vcl::TLabeledEdit *LabeledEdit1;
    vcl::TLabeledEdit *LabeledEdit2;
    vcl::TLabeledEdit *LabeledEdit3;
    vcl::TLabeledEdit *LabeledEdit4;
    vcl::TRadioGroup *RadioGroup1;
    vcl::TButton *Button1;
    vcl::TButton *Button2;
    vcl::TButton *Button3;
    vcl::TButton *Button4;
    vcl::TComboBox *ComboBox1;
    vcl::TMemo *Memo1;
    vcl::TScrollBox *ScrollBox1;
    vcl::TButton *Button5;

    void FormCreate(QObject *sender);
    void Button1Click(QObject *sender);
    void Button2Click(QObject *sender);
    void Button3Click(QObject *sender);
    void RadioGroup1Click(QObject *sender);
    void ComboBox1Select(QObject *sender);
    void FormResize(QObject *sender);
    void ImageMouseDown(QObject *sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void FormCloseQuery(QObject *sender, bool &canClose);

    // Integrates with the start values and step count of the fields and
    // fills both plots; draws nothing.
    void Solve(long double energyEv, long double xmax);
    void WmaxEditChange(QObject *sender);
    void StepsEditChange(QObject *sender);

    // Run-time parts, read by tests.
    TFunction *Probability() const { return ProbabilityPlot; }
    TFunction *Psi() const { return PsiPlot; }
    TMySpinEdit *Wmax() const { return WmaxEdit; }
    TMySpinEdit *Steps() const { return StepsEdit; }
    std::int32_t NuclearCharge() const { return Z; }
    TMyPopupmenu *Menu() const { return PlotMenu; }
    TTrialLogPage *TrialLog() const { return TrialLogPage; }
    TAccessibility *Accessibility() const { return Access; }
    TEvaluationPage *Evaluation() const { return EvaluationPage; }

private:
    void CreateComponents();
    // Wmax and the visible plot for the selected display mode.
    void ApplyDisplayMode();
    QString PlotTitle() const;
    // The menu's captions, value columns and keyboard shortcuts.
    void WirePictureCommands();
    // The picture on the current page: on "Berechnung" the plot shown.
    vcl::TImage *CurrentPicture() const;
    QString PrintCaption(vcl::TImage *picture) const;
    // Both plots with the current title; each shows when it is visible.
    void DrawPlots();

    TFunction *ProbabilityPlot = nullptr;
    TFunction *PsiPlot = nullptr;
    TMySpinEdit *WmaxEdit = nullptr;
    TMySpinEdit *StepsEdit = nullptr;
    std::int32_t Z = 0;
    TMyPopupmenu *PlotMenu = nullptr;

    // The trial log: fed after every completed command, and back.
    void ConnectTrialLog();
    void RecordTrial(solver::TTrialCommand command, long double energy);
    void ApplyTrial(const solver::TrialEntry &entry);
    void TrialLogPageChange(QObject *sender);
    TTrialLogPage *TrialLogPage = nullptr;
    // Names, descriptions and the keyboard's ways; a child of the window.
    TAccessibility *Access = nullptr;
    // The range "Übernehmen" wrote, to the bit, while the field shows its
    // text unedited: "manuell" then integrates what the entry's run did.
    struct TAppliedRange {
        QString text;
        long double xmax = 0;
    };
    std::optional<TAppliedRange> AppliedRange;

    // The evaluation page: reads the log, draws the exact curves on request.
    void ConnectEvaluation();
    TEvaluationPage *EvaluationPage = nullptr;
};
