// The plot control: one sampled curve, its world window and a title, drawn
// with axes, scales, maximum markers and the title on the control's bitmap.
#pragma once

#include "plots/PlotArea.h"
#include "plots/RecordedDrawing.h"
#include "plots/TextPlaces.h"

#include <rtl/SampleBuffer.h>
#include <vcl/ExtCtrls.h>

#include <QPoint>
#include <QSize>
#include <QString>

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;

class TFunction : public vcl::TImage {
    Q_OBJECT
public:
    // Note: height before width.
    TFunction(QWidget *parent, int left, int top, int height, int width);
    ~TFunction() override;

    std::int32_t Count() const { return FValues->Count(); }
    // Keeps the first samples and adds zeros. A negative count is taken
    // as 0 so that the array always holds Count + 1 samples.
    void SetCount(std::int32_t n);

    long double Values(std::int32_t i) const { return (*FValues)[i]; }
    void SetValues(std::int32_t i, long double v) { OwnSamples().Set(i, v); }
    // Samples 0..Count for writing in place; the picture is then no longer
    // the one drawn.
    std::span<long double> WritableSamples() { return OwnSamples().Writable(); }
    // Samples 0..Count for reading; the picture stays as drawn.
    std::span<const long double> Samples() const { return FValues->Samples(); }
    // Shows samples kept elsewhere (not owned; they must outlive their
    // showing). Writing a sample or the count afterwards copies them into
    // the plot's own array first.
    void ShowSamples(const rtl::SampleBuffer &samples) { FValues = &samples; }
    // Back to the plot's own array, as it was left.
    void ShowOwnSamples() { FValues = &FOwnValues; }
    // The plot's own array, for filling it on its own.
    rtl::SampleBuffer &OwnSamples();

    long double XMin() const { return FXMin; }
    long double XMax() const { return FXMax; }
    long double YMin() const { return FYMin; }
    long double YMax() const { return FYMax; }
    void SetXMin(long double v) { FXMin = v, FAsDrawn = false; }
    void SetXMax(long double v) { FXMax = v, FAsDrawn = false; }
    void SetYMin(long double v) { FYMin = v, FAsDrawn = false; }
    void SetYMax(long double v) { FYMax = v, FAsDrawn = false; }
    // Writing the window it has keeps the picture as drawn.
    void SetWindow(long double xMin, long double xMax, long double yMin, long double yMax)
    {
        const auto same = [](long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); };
        if (same(xMin, FXMin) && same(xMax, FXMax) && same(yMin, FYMin) && same(yMax, FYMax))
            return;
        FXMin = xMin;
        FXMax = xMax;
        FYMin = yMin;
        FYMax = yMax;
        FAsDrawn = false;
    }

    QString Title() const { return FTitle; }
    void SetTitle(const QString &t) { FTitle = t, FAsDrawn = false; }

    std::int32_t Px() const { return FPx; }
    std::int32_t Py() const { return FPy; }

    // Maps a world point with the control's current size; px is stored
    // before py is computed. Raises on equal range ends and on points that
    // do not convert to an integer.
    void WorldToPixel(long double x, long double y, std::int32_t &px, std::int32_t &py);

    void Draw(const QString &title);
    // Draw for a plot that is not on screen: the same in everything it
    // sets and raises, but its operations are kept and put on the bitmap
    // only when the picture is next read or painted, as they would have
    // been drawn now. A canvas that records its calls draws at once.
    void DrawLater(const QString &title);

    // Repeats the last Draw on painter as vector drawing, in picture
    // coordinates; the plot, its bitmap and its canvas stay as they are.
    // False, with nothing drawn, when the plot has changed since (or never
    // drew): then only the bitmap still shows that picture.
    bool DrawVector(QPainter &painter);

    // Runs inside every drawing on the cleared picture: what it draws on
    // the canvas it is given lies under axes, scales, markers, title and
    // curve.
    std::function<void(vcl::TCustomCanvas &)> OnDrawBackground;

    // The window and the control's current size, as WorldToPixel maps them.
    TPlotArea Area() const;

    // For the projector (--zoom), set once at start: no text of a plot lies
    // on another (see TTextPlaces). Off, every pixel is as always.
    static void SetProjectorLayout(bool on) { FProjectorLayout = on; }
    static bool ProjectorLayout() { return FProjectorLayout; }

private:
    // Draw's first step and what DrawVector compares against.
    void BeginDraw(const QString &title, vcl::TCanvas &canvas);
    // A waiting drawing whose pixels the next one covers is dropped.
    void DropCoveredDrawing();
    // The marked maxima of the samples shown, searched once for each
    // version of them: a redraw of the same run reads no sample for them.
    const std::vector<std::int32_t> &Maxima();
    // The picture from the model on canvas: Draw's steps after the title.
    void Paint(vcl::TCustomCanvas &canvas);
    // The row of world y: the rule of WorldToPixel, also used by the curve.
    std::int32_t Row(long double y) const;
    void DrawScale(const TScale &scale);
    void DrawDecorations(long double dx);
    void DrawAxes();
    void DrawScales();
    void DrawMaximumMarkers(long double dx);

    rtl::SampleBuffer FOwnValues;
    const rtl::SampleBuffer *FValues = &FOwnValues;
    std::int32_t FPx = 0;
    std::int32_t FPy = 0;
    long double FXMin = -1;
    long double FXMax = 1;
    long double FYMin = -1;
    long double FYMax = 1;
    QString FTitle;
    // What the drawing in progress draws on, and where its texts lie in
    // the projector's layout.
    vcl::TCustomCanvas *FCanvas = nullptr;
    TTextPlaces *FPlaces = nullptr;
    static inline bool FProjectorLayout = false;
    // The samples, window, title and size are those of the last Draw.
    bool FAsDrawn = false;
    const rtl::SampleBuffer *FDrawnValues = nullptr;
    std::uint64_t FDrawnVersion = 0;
    QSize FDrawnSize;
    // The canvas state that Draw started from (a failed Draw leaves its own).
    vcl::TPen FDrawnPen;
    vcl::TBrush FDrawnBrush;
    vcl::TFont FDrawnFont;
    // DrawLater's operations; kept from one drawing to the next for its
    // texts' layouts.
    std::unique_ptr<TRecordedDrawing> FRecording;
    struct TMaxima {
        const rtl::SampleBuffer *samples = nullptr;
        std::uint64_t version = 0;
        std::vector<std::int32_t> at;
        // Their labels at the spacing dx they were made for (none: empty).
        long double labelsDx = 0;
        std::vector<QString> labels;
    } FMaxima;
};
