// The window for screen readers and the keyboard alone: German names and
// descriptions for every control, the plots described as text from the
// model, the result of each run, the study's progress and end announced
// without moving the focus, Tab stops on the pictures with a focus ring
// beside them, the picture menu from the keyboard (Menu key, Shift+F10) and
// page switching with Ctrl+Tab / Ctrl+Shift+Tab. Adds to the window;
// changes nothing a mouse user sees until the keyboard is used.
#pragma once

#include <model/EarlierRuns.h>
#include <solver/RunAnalysis.h>

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

class QWidget;
class TAnnouncer;
class TEvaluationPage;
class TFocusRing;
class TFunction;
class TMyPopupmenu;
class TMySpinEdit;
class TTrialLogPage;

namespace model {
class Calculation;
}

namespace vcl {
class TComboBox;
class TImage;
class TLabel;
class TLabeledEdit;
class TMemo;
class TPageControl;
class TPanel;
class TRadioGroup;
class TScrollBox;
} // namespace vcl

// The window's parts the layer names, describes and adds keys to; the
// window fills them in once its controls, plots and spin edits exist.
struct TAccessibleWindow {
    QWidget *window = nullptr;
    const model::Calculation *model = nullptr;
    vcl::TPageControl *pages = nullptr;
    // Theorie
    vcl::TScrollBox *theory = nullptr;
    vcl::TImage *theoryPicture = nullptr;
    // Berechnung: the parameter panel with its labels and fields ...
    vcl::TPanel *parameters = nullptr;
    TMySpinEdit *wmax = nullptr;
    vcl::TLabel *wmaxLabel = nullptr;
    TMySpinEdit *steps = nullptr;
    vcl::TLabel *stepsLabel = nullptr;
    vcl::TLabeledEdit *range = nullptr;
    vcl::TLabel *startValuesLabel = nullptr;
    vcl::TLabeledEdit *psi0 = nullptr;
    vcl::TLabeledEdit *dpsi0 = nullptr;
    // ... the calculation panel under the plots ...
    vcl::TPanel *calculation = nullptr;
    vcl::TRadioGroup *display = nullptr;
    vcl::TComboBox *element = nullptr;
    vcl::TLabel *elementLabel = nullptr;
    vcl::TLabeledEdit *energy = nullptr;
    // ... and the plots with their menu.
    TFunction *probabilityPlot = nullptr;
    TFunction *psiPlot = nullptr;
    TMyPopupmenu *menu = nullptr;
    // Lizenz
    vcl::TMemo *licence = nullptr;
};

class TAccessibility : public QObject {
    Q_OBJECT
public:
    TAccessibility(const TAccessibleWindow &window, QObject *parent);

    // The Protokoll page has just made its controls.
    void TrialLogBuilt(TTrialLogPage &page);
    // The Auswertung page has just made its controls: its pictures open
    // the picture menu, its study is announced.
    void EvaluationBuilt(TEvaluationPage &page);
    // More pictures whose menu the Menu key and Shift+F10 open.
    void AddPictures(std::initializer_list<vcl::TImage *> pictures);

    // The picture menu at picture, as the Menu key opens it.
    void OpenMenuAt(vcl::TImage *picture);

    const TFocusRing *FocusRing() const { return FRing; }
    // What was announced last, as a screen reader was told.
    QString LastAnnouncement() const;
    int Announcements() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void NameControls();
    void MakePicturesFocusable();
    void KeepPlotTabStops();
    void ModelChanged(unsigned changes);
    // The text a plot's description is now: from the model and the plot.
    QString Description(const TFunction *plot) const;
    void TellDescriptionChanges();
    void SwitchPage(int step);
    void StudyProgress(int value, int maximum);
    void StudyStatusChanged(TEvaluationPage &page);

    TAccessibleWindow FWindow;
    TFocusRing *FRing = nullptr;
    TAnnouncer *FAnnouncer = nullptr;
    // The analysis of the run logged last and the samples it analysed: it
    // describes the plots while they show those samples.
    std::optional<solver::RunAnalysis> FAnalysis;
    std::uint64_t FAnalysedVersion = 0;
    std::uint64_t FStartVersion = 0; // the samples before any run
    std::size_t FLoggedRuns = 0;
    QString FToldProbability, FToldPsi; // the descriptions told last
    int FStudyQuarter = 0;               // of the running study, announced
};

// The description of the theory picture: what it states, in short.
QString TheoryPictureDescription();
