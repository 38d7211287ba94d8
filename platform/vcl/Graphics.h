// Drawing on a bitmap with the pixel rules of the platform's canvas:
// no antialiasing, LineTo leaves its end point undrawn, Rectangle fills with
// the brush and frames with the pen, TextOut paints an opaque box in the
// brush colour behind the text with its top-left corner at the given point.
// The same operations go to a QPainter as vector drawing through the same
// interface.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace vcl {

// 0x00BBGGRR like the platform; system colours carry the top bit.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clBtnFace = 0x8000000F;

// The RGB value a colour stands for on screen.
QRgb ColorToRgb(TColor color);

enum class TPenStyle { psSolid, psDot };
using enum TPenStyle;

enum class TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
using enum TFontStyle;
using TFontStyles = unsigned; // a set of TFontStyle bits

inline constexpr TFontStyles Styles(TFontStyle s) { return static_cast<unsigned>(s); }

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
};

struct TFont {
    QString Name;        // empty: the canvas's default face
    int Size = 8;        // points, 96 dpi: 12 pt is 16 pixels
    TFontStyles Style = 0;
    TColor Color = clWindowText;
};

// One canvas operation with the state it ran in; tests read these instead
// of glyph pixels.
struct TCanvasCall {
    enum class Kind { Rectangle, MoveTo, LineTo, TextOut } kind;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // TextOut: x1, y1 only
    QString text;
    TPen pen;
    TBrush brush;
    TFont font;
};

struct TTextCache;

// What a drawing routine draws with: pen, brush and font, the current point,
// and four operations in picture coordinates.
class TCustomCanvas {
public:
    TCustomCanvas();
    virtual ~TCustomCanvas();
    TCustomCanvas(const TCustomCanvas &) = delete;
    TCustomCanvas &operator=(const TCustomCanvas &) = delete;

    TPen &Pen() { return FPen; }
    TBrush &Brush() { return FBrush; }
    TFont &Font() { return FFont; }
    QPoint PenPos() const { return FPenPos; }

    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void TextOut(int x, int y, const QString &text) = 0;

    // Pixel size of text in the current font, as TextOut paints it.
    QSize TextExtent(const QString &text) const;

    // A run of operations whose result only counts at its end (see
    // TCanvas); nested runs are one.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

    // Work done so far, for tests: texts laid out (advance or glyphs worked
    // out) and text boxes painted onto the pixels.
    int TextLayouts() const;
    int TextsPainted() const;

protected:
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    QPoint FPenPos;
    std::unique_ptr<TTextCache> FText;
};

// The exact pixels of the picture.
class TCanvas final : public TCustomCanvas {
public:
    explicit TCanvas(QImage &target);
    // Draws as well into display, for a screen scaled by factor: at a whole
    // factor s of 2 or more every pixel becomes an s x s block and text is
    // set at the finer resolution; at any other factor above 1 display has
    // the screen's own pixels (a picture edge v at round(v * factor)), where
    // fills cover the boxes they cover on the picture and lines and texts
    // are drawn anew, texts smoothed. Only for showing on a scaled screen;
    // target stays the picture itself, the same at every factor.
    TCanvas(QImage &target, QImage &display, qreal factor);
    ~TCanvas() override;

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const QString &text) override;

    // Records every following operation into calls (nullptr: stop).
    void SetRecorder(std::vector<TCanvasCall> *calls) { FRecorder = calls; }
    bool Recording() const { return FRecorder != nullptr; }

    // Called after every operation that changed pixels; inside a batch
    // once, at its end.
    void SetOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }

    // Between the outermost BeginBatch and its EndBatch a text's pixels wait
    // until a later operation could meet its box, and a text box that a
    // later one covers completely is never painted: the final pixels are the
    // same, but the bitmap is complete only after EndBatch.
    void BeginBatch() override;
    void EndBatch() override;

private:
    void Record(TCanvasCall::Kind kind, int x1, int y1, int x2, int y2, const QString &text = {});
    void Changed();
    void FlushText();

    QImage &FImage;
    QImage *FDisplay = nullptr;
    int FScale = 1;     // whole factor: blocks
    qreal FFactor = 1;  // any other: the screen's pixels
    std::vector<TCanvasCall> *FRecorder = nullptr;
    std::function<void()> FOnChange;
    int FBatch = 0;
    bool FBatchChanged = false;
};

// Vector drawing on a painter (SVG, PDF, print) in picture coordinates:
// pixel (x, y) is the unit square at (x, y). A pen square centred on the
// ideal line, lines as paths with the pen's width, texts in the same face
// (not the bitmap's unsmoothed rendering) on their opaque box. The painter
// gets its state back when the canvas ends.
class TPainterCanvas final : public TCustomCanvas {
public:
    // picture: the size of the picture drawn; texts wholly outside it are
    // left out, as on the bitmap.
    TPainterCanvas(QPainter &painter, QSize picture);
    ~TPainterCanvas() override;

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const QString &text) override;

private:
    void FlushPath();

    QPainter &FPainter;
    QSize FPicture;
};

// A batch for one scope, ended on every way out of it.
class TCanvasBatch {
public:
    explicit TCanvasBatch(TCustomCanvas &canvas) : FCanvas(canvas) { FCanvas.BeginBatch(); }
    ~TCanvasBatch() { FCanvas.EndBatch(); }
    TCanvasBatch(const TCanvasBatch &) = delete;
    TCanvasBatch &operator=(const TCanvasBatch &) = delete;

private:
    TCustomCanvas &FCanvas;
};

} // namespace vcl
