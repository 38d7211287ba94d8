// The window for screen readers and the keyboard alone: German names and
// descriptions for every control, the plots described as text after every
// drawing, Tab stops on the pictures with a focus ring beside them, the
// picture menu from the keyboard (Menu key, Shift+F10) and page switching
// with Ctrl+Tab / Ctrl+Shift+Tab. Adds to the window; changes nothing a
// mouse user sees until the keyboard is used.
#pragma once

#include <model/EarlierRuns.h>
#include <solver/RunAnalysis.h>

#include <QObject>

#include <initializer_list>
#include <optional>

class QWidget;
class TForm1;
class TFocusRing;
class TFunction;
class TTrialLogPage;

namespace vcl {
class TImage;
}

class TAccessibility : public QObject {
    Q_OBJECT
public:
    // After the window's controls, plots and spin edits exist.
    explicit TAccessibility(TForm1 &form);

    // The Protokoll page has just made its controls.
    void TrialLogBuilt(TTrialLogPage &page);
    // More pictures whose menu the Menu key and Shift+F10 open.
    void AddPictures(std::initializer_list<vcl::TImage *> pictures);

    // The plots hold a new run that is not analysed yet; the model's
    // notice of the logged run brings its analysis.
    void RunChanged();
    // Both plots have been drawn.
    void PlotsDrawn();

    // The picture menu at picture, as the Menu key opens it.
    void OpenMenuAt(vcl::TImage *picture);

    const TFocusRing *FocusRing() const { return FRing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void NameControls();
    void MakePicturesFocusable();
    void AddPageKeys();
    void SwitchPage(int step);
    void Describe(TFunction *plot, model::TQuantity quantity);
    void DescribePlots();

    TForm1 &FForm;
    TFocusRing *FRing = nullptr;
    std::optional<solver::RunAnalysis> FAnalysis; // of the run the plots hold
    bool FDrawn = false;
    bool FRan = false;
    bool FDescribeQueued = false;
};

// The description of the theory picture: what it states, in short.
QString TheoryPictureDescription();
