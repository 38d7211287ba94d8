#include "Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace vcl {

QRgb ColorToRgb(TColor color)
{
    switch (color) {
    case clWindowText:
        return qRgb(0, 0, 0);
    case clBtnFace:
        return qRgb(240, 240, 240);
    default:
        return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
}

namespace {

using i64 = std::int64_t;
using i128 = __int128;

int ClampToInt(i64 v)
{
    return static_cast<int>(std::clamp<i64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Direct access to the 32-bit pixels of one image; every write is clipped.
class Pixels {
public:
    explicit Pixels(QImage &image)
    {
        if (image.isNull())
            return;
        const QImage::Format f = image.format();
        if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        FBits = reinterpret_cast<QRgb *>(image.bits());
        FStride = image.bytesPerLine() / 4;
        FWidth = image.width();
        FHeight = image.height();
    }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Fills [x1, x2) x [y1, y2), clipped to the image.
    void Fill(i64 x1, i64 y1, i64 x2, i64 y2, QRgb c)
    {
        x1 = std::max<i64>(x1, 0);
        y1 = std::max<i64>(y1, 0);
        x2 = std::min<i64>(x2, FWidth);
        y2 = std::min<i64>(y2, FHeight);
        if (x1 >= x2 || y1 >= y2)
            return;
        for (i64 y = y1; y < y2; ++y) {
            QRgb *row = FBits + y * FStride;
            std::fill(row + x1, row + x2, c);
        }
    }

private:
    QRgb *FBits = nullptr;
    qsizetype FStride = 0;
    int FWidth = 0;
    int FHeight = 0;
};

// The picture's pixels, mirrored s times finer into the display image when
// there is one. Coordinates stay the picture's.
class Raster {
public:
    Raster(QImage &image, QImage *display, int scale) : FImage(image), FScale(scale)
    {
        if (display && scale > 1)
            FDisplay.emplace(*display);
    }

    int Width() const { return FImage.Width(); }
    int Height() const { return FImage.Height(); }

    void Fill(i64 x1, i64 y1, i64 x2, i64 y2, QRgb c)
    {
        FImage.Fill(x1, y1, x2, y2, c);
        if (FDisplay) {
            // Clipped first so that the scaled corners cannot overflow.
            const i64 lim = i64{1} << 40;
            auto s = [this, lim](i64 v) { return std::clamp<i64>(v, -lim, lim) * FScale; };
            FDisplay->Fill(s(x1), s(y1), s(x2), s(y2), c);
        }
    }

private:
    Pixels FImage;
    std::optional<Pixels> FDisplay;
    int FScale;
};

// The pen's square: a line pixel p covers p + PenLow .. p + PenLow + size - 1
// in both directions, so a 2-pixel pen reaches one pixel right and down.
int PenSize(const TPen &pen) { return std::max(1, pen.Width); }
int PenLow(int size) { return -(size - 1) / 2; }

// A line of n pixels along its major axis a and m (<= n) steps along its
// minor axis b. Pixel i (0 <= i < n; pixel n is the undrawn end point) sits
// at a0 + sa*i, b0 + sb*Offset(i), Offset(i) = floor((2*i*m + n) / (2*n)):
// the ideal line rounded to the nearest pixel, a tie going away from the
// start. Every pixel follows from i alone, so clipping only narrows the
// range of i and cannot move a pixel.
struct LinePlan {
    i64 a0, b0;
    int sa, sb;
    i64 n, m;

    i64 Offset(i64 i) const { return static_cast<i64>((i128(2) * i * m + n) / (i128(2) * n)); }
};

// The range [lo, hi] of i whose major coordinate lies in [amin, amax].
void MajorRange(const LinePlan &l, i64 amin, i64 amax, i64 &lo, i64 &hi)
{
    if (l.sa > 0) {
        lo = std::max(lo, amin - l.a0);
        hi = std::min(hi, amax - l.a0);
    } else {
        lo = std::max(lo, l.a0 - amax);
        hi = std::min(hi, l.a0 - amin);
    }
}

// Narrows [lo, hi] to the i whose minor coordinate lies in [bmin, bmax];
// Offset grows with i, so both ends are found by bisection.
void MinorRange(const LinePlan &l, i64 bmin, i64 bmax, i64 &lo, i64 &hi)
{
    const i64 offLo = l.sb > 0 ? bmin - l.b0 : l.b0 - bmax;
    const i64 offHi = l.sb > 0 ? bmax - l.b0 : l.b0 - bmin;
    if (lo > hi)
        return;
    // first i >= lo with Offset(i) >= offLo
    i64 a = lo, b = hi + 1;
    while (a < b) {
        const i64 mid = a + (b - a) / 2;
        if (l.Offset(mid) >= offLo)
            b = mid;
        else
            a = mid + 1;
    }
    const i64 newLo = a;
    // last i <= hi with Offset(i) <= offHi
    a = lo - 1;
    b = hi;
    while (a < b) {
        const i64 mid = b - (b - a) / 2;
        if (l.Offset(mid) <= offHi)
            a = mid;
        else
            b = mid - 1;
    }
    lo = newLo;
    hi = a;
}

} // namespace

void TCanvas::Record(TCanvasCall::Kind kind, int x1, int y1, int x2, int y2, const QString &text)
{
    if (FRecorder)
        FRecorder->push_back({kind, x1, y1, x2, y2, text, FPen, FBrush, FFont});
}

// Fills [x1, x2) x [y1, y2) with the brush; the frame takes the pixels less
// than the pen width from an edge, inside the rectangle, always solid.
// Reversed corners are swapped.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Record(TCanvasCall::Kind::Rectangle, x1, y1, x2, y2);
    i64 l = std::min(x1, x2), r = std::max(x1, x2);
    i64 t = std::min(y1, y2), b = std::max(y1, y2);
    Raster raster(FImage, FDisplay, FScale);
    const QRgb pen = ColorToRgb(FPen.Color);
    const i64 w = PenSize(FPen);
    if (r - l <= 2 * w || b - t <= 2 * w) {
        raster.Fill(l, t, r, b, pen);
    } else {
        raster.Fill(l + w, t + w, r - w, b - w, ColorToRgb(FBrush.Color));
        raster.Fill(l, t, r, t + w, pen);
        raster.Fill(l, b - w, r, b, pen);
        raster.Fill(l, t + w, l + w, b - w, pen);
        raster.Fill(r - w, t + w, r, b - w, pen);
    }
    if (FOnChange)
        FOnChange();
}

void TCanvas::MoveTo(int x, int y)
{
    Record(TCanvasCall::Kind::MoveTo, x, y, x, y);
    FPenPos = {x, y};
}

// Each line pixel stamps the pen's square (PenSize). A dotted pen of width 1
// sets every other pixel, counted from the start point, which is set; the
// pattern starts afresh with every LineTo. Wider dotted pens draw solid.
void TCanvas::LineTo(int x, int y)
{
    Record(TCanvasCall::Kind::LineTo, FPenPos.x(), FPenPos.y(), x, y);
    const i64 x1 = FPenPos.x(), y1 = FPenPos.y();
    FPenPos = {x, y};

    const i64 dx = i64(x) - x1, dy = i64(y) - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    LinePlan l{};
    l.a0 = xMajor ? x1 : y1;
    l.b0 = xMajor ? y1 : x1;
    const i64 da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    l.sa = da < 0 ? -1 : 1;
    l.sb = db < 0 ? -1 : 1;
    l.n = std::abs(da);
    l.m = std::abs(db);

    Raster raster(FImage, FDisplay, FScale);
    if (l.n > 0 && raster.Width() > 0) {
        const int size = PenSize(FPen);
        const int low = PenLow(size);
        const bool dotted = FPen.Style == psDot && size == 1;
        // Positions whose square reaches the bitmap.
        const i64 aExtent = xMajor ? raster.Width() : raster.Height();
        const i64 bExtent = xMajor ? raster.Height() : raster.Width();
        const i64 first = -low - size + 1;
        i64 lo = 0, hi = l.n - 1;
        MajorRange(l, first, aExtent - 1 - low, lo, hi);
        MinorRange(l, first, bExtent - 1 - low, lo, hi);
        if (lo <= hi) {
            const QRgb c = ColorToRgb(FPen.Color);
            const i128 num = i128(2) * lo * l.m + l.n;
            i64 off = static_cast<i64>(num / (i128(2) * l.n));
            i64 rem = static_cast<i64>(num % (i128(2) * l.n));
            for (i64 i = lo; i <= hi; ++i) {
                if (!dotted || i % 2 == 0) {
                    const i64 a = l.a0 + l.sa * i + low, b = l.b0 + l.sb * off + low;
                    if (xMajor)
                        raster.Fill(a, b, a + size, b + size, c);
                    else
                        raster.Fill(b, a, b + size, a + size, c);
                }
                rem += 2 * l.m;
                if (rem >= 2 * l.n) {
                    rem -= 2 * l.n;
                    ++off;
                }
            }
        }
    }
    if (FOnChange)
        FOnChange();
}

static QFont CanvasFont(const TFont &f)
{
    QFont font(f.Name.isEmpty() ? QStringLiteral("Liberation Sans") : f.Name);
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setStyleStrategy(QFont::NoAntialias);
    // Points at 96 dots per inch, rounded.
    font.setPixelSize(std::max(1, (f.Size * 96 + 36) / 72));
    font.setUnderline((f.Style & Styles(fsUnderline)) != 0);
    font.setBold((f.Style & Styles(fsBold)) != 0);
    font.setItalic((f.Style & Styles(fsItalic)) != 0);
    return font;
}

QSize TCanvas::TextExtent(const QString &text) const
{
    QFontMetrics fm(CanvasFont(FFont));
    return {fm.horizontalAdvance(text), fm.height()};
}

// The box is the text's advance by the font's height; glyphs are cut at it.
void TCanvas::TextOut(int x, int y, const QString &text)
{
    Record(TCanvasCall::Kind::TextOut, x, y, x, y, text);
    const QFont font = CanvasFont(FFont);
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(text), h = fm.height();
    FPenPos = {ClampToInt(i64(x) + w), y};
    {
        Raster raster(FImage, FDisplay, FScale);
        raster.Fill(x, y, i64(x) + w, i64(y) + h, ColorToRgb(FBrush.Color));
    }
    const bool visible = i64(x) < FImage.width() && i64(y) < FImage.height() && i64(x) + w > 0 && i64(y) + h > 0;
    if (w > 0 && visible) {
        auto glyphs = [&](QImage &image, int scale) {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.scale(scale, scale);
            p.setClipRect(QRect(x, y, w, h));
            p.setFont(font);
            p.setPen(QColor(ColorToRgb(FFont.Color)));
            p.drawText(x, y + fm.ascent(), text);
        };
        glyphs(FImage, 1);
        if (FDisplay && FScale > 1)
            glyphs(*FDisplay, FScale);
    }
    if (FOnChange)
        FOnChange();
}

} // namespace vcl
