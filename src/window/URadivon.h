// The main window: theory page, calculator page with its two plots, licence
// page; the calculation commands and their handlers.
#pragma once

#include <vcl/ComCtrls.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <cstdint>
#include <functional>
#include <memory>

class TFunction;
class TMySpinEdit;
class TMyPopupmenu;
class TTrialLogPage;
class TAccessibility;
class TEvaluationPage;
class TEnergyTurning;

namespace model {
class Calculation;
enum class TField;
enum class TTrialCommand;
enum class TQuantity;
} // namespace model

class TForm1 : public vcl::TForm {
    Q_OBJECT
public:
    // The window maps calculation, which must outlive it.
    explicit TForm1(model::Calculation &calculation, QWidget *parent = nullptr);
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

    void WmaxEditChange(QObject *sender);
    void StepsEditChange(QObject *sender);

    // Run-time parts, read by tests.
    TFunction *Probability() const { return ProbabilityPlot; }
    TFunction *Psi() const { return PsiPlot; }
    TMySpinEdit *Wmax() const { return WmaxEdit; }
    TMySpinEdit *Steps() const { return StepsEdit; }
    std::int32_t NuclearCharge() const;
    TMyPopupmenu *Menu() const { return PlotMenu; }
    TTrialLogPage *TrialLog() const { return TrialLogPage; }
    TAccessibility *Accessibility() const { return Access; }
    // The state of the calculation that the window maps.
    model::Calculation &Model() const { return *Calculation; }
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
    TMyPopupmenu *PlotMenu = nullptr;

    // The model and its views: the plots show its run, the page its log.
    model::Calculation *Calculation;
    int CalculationSubscription = 0;
    void ShowRun();
    void ShowRun(TFunction *plot, model::TQuantity quantity);
    // A command on the model with this window showing its steps.
    class TCommandFields;
    void Guarded(const std::function<void()> &command);
    vcl::TLabeledEdit *Edit(model::TField which) const;
    void FocusField(model::TField which);

    // The trial log: fed after every completed command, and back.
    void ConnectTrialLog();
    void ApplyTrial(std::int32_t number);
    void TrialLogPageChange(QObject *sender);
    TTrialLogPage *TrialLogPage = nullptr;
    // Names, descriptions and the keyboard's ways; a child of the window.
    TAccessibility *Access = nullptr;
    // The evaluation page: reads the log, draws the exact curves on request.
    void ConnectEvaluation();
    TEvaluationPage *EvaluationPage = nullptr;
    // Turning the energy: previews shown through LiveFields, the readout
    // beside the commands.
    void ConnectTurning();
    void ShowReadout(unsigned changes);
    std::unique_ptr<TCommandFields> LiveFields;
    TEnergyTurning *Turning = nullptr;
    vcl::TLabel *LiveReadout = nullptr;

public:
    TEnergyTurning *EnergyTurning() const { return Turning; }
    vcl::TLabel *Readout() const { return LiveReadout; }
};
