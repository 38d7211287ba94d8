// Drawing on a bitmap with the pixel rules of the platform's canvas:
// no antialiasing, LineTo leaves its end point undrawn, Rectangle fills with
// the brush and frames with the pen, TextOut paints an opaque box in the
// brush colour behind the text with its top-left corner at the given point.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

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

class TCanvas {
public:
    explicit TCanvas(QImage &target) : FImage(target) {}
    // Draws as well, s times finer, into display: every pixel becomes an
    // s x s block and text is set at the finer resolution. Only for showing
    // on a scaled screen; target stays the picture itself.
    TCanvas(QImage &target, QImage &display, int s) : FImage(target), FDisplay(&display), FScale(s) {}
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TPen &Pen() { return FPen; }
    TBrush &Brush() { return FBrush; }
    TFont &Font() { return FFont; }
    QPoint PenPos() const { return FPenPos; }

    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const QString &text);

    // Pixel size of text in the current font, as TextOut paints it.
    QSize TextExtent(const QString &text) const;

    // Records every following operation into calls (nullptr: stop).
    void SetRecorder(std::vector<TCanvasCall> *calls) { FRecorder = calls; }

    // Called after every operation that changed pixels.
    void SetOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }

private:
    void Record(TCanvasCall::Kind kind, int x1, int y1, int x2, int y2, const QString &text = {});

    QImage &FImage;
    QImage *FDisplay = nullptr;
    int FScale = 1;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    QPoint FPenPos;
    std::vector<TCanvasCall> *FRecorder = nullptr;
    std::function<void()> FOnChange;
};

} // namespace vcl
