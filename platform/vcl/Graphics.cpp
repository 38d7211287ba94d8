#include "Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdint>
#include <deque>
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

struct TextBox {
    i64 left, top, right, bottom; // [left, right) x [top, bottom)

    bool Empty() const { return left >= right || top >= bottom; }
    TextBox Clipped(i64 w, i64 h) const
    {
        return {std::max<i64>(left, 0), std::max<i64>(top, 0), std::min<i64>(right, w), std::min<i64>(bottom, h)};
    }
    bool Contains(const TextBox &o) const
    {
        return left <= o.left && top <= o.top && right >= o.right && bottom >= o.bottom;
    }
    bool Meets(const TextBox &o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// The picture's pixels, mirrored s times finer into the display image when
// there is one. Coordinates stay the picture's.
class Raster {
public:
    // clip, when given, narrows every fill to that box of the picture.
    Raster(QImage &image, QImage *display, int scale, const TextBox *clip = nullptr)
        : FImage(image), FScale(scale), FClip(clip)
    {
        if (display && scale > 1)
            FDisplay.emplace(*display);
    }

    int Width() const { return FImage.Width(); }
    int Height() const { return FImage.Height(); }

    void Fill(i64 x1, i64 y1, i64 x2, i64 y2, QRgb c)
    {
        if (FClip) {
            x1 = std::max(x1, FClip->left);
            y1 = std::max(y1, FClip->top);
            x2 = std::min(x2, FClip->right);
            y2 = std::min(y2, FClip->bottom);
            if (x1 >= x2 || y1 >= y2)
                return;
        }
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
    const TextBox *FClip;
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

// A run of glyph pixels in one row of a text box: [x0, x1) at row y.
struct Span {
    int y, x0, x1;
};

QFont CanvasFont(const TFont &f)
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

// The glyph pixels of text in a w x h box at scale s, as the painter sets
// them without antialiasing: the same at every whole-pixel origin, so they
// are worked out once and copied. Glyphs that the painter blends in part
// (an underline at an odd scale) cannot be copied: then Copyable is false.
struct GlyphPixels {
    std::vector<Span> spans;
    bool copyable = true;
};

GlyphPixels GlyphSpans(const QFont &font, int ascent, int w, int h, int s, const QString &text)
{
    QImage scratch(w * s, h * s, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.scale(s, s);
        p.setClipRect(QRect(0, 0, w, h));
        p.setFont(font);
        p.setPen(QColor(Qt::black));
        p.drawText(0, ascent, text);
    }
    GlyphPixels g;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width();) {
            const int a = qAlpha(row[x]);
            if (a == 0) {
                ++x;
                continue;
            }
            if (a != 255) {
                g.copyable = false;
                g.spans.clear();
                return g;
            }
            const int x0 = x;
            while (x < scratch.width() && qAlpha(row[x]) == 255)
                ++x;
            g.spans.push_back({y, x0, x});
        }
    }
    return g;
}

// Each line pixel stamps the pen's square (PenSize). A dotted pen of width 1
// sets every other pixel, counted from the start point, which is set.
void PaintLine(QImage &image, QImage *display, int scale, const TPen &pen, i64 x1, i64 y1, i64 x2, i64 y2,
               const TextBox *clip)
{
    const i64 dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    LinePlan l{};
    l.a0 = xMajor ? x1 : y1;
    l.b0 = xMajor ? y1 : x1;
    const i64 da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    l.sa = da < 0 ? -1 : 1;
    l.sb = db < 0 ? -1 : 1;
    l.n = std::abs(da);
    l.m = std::abs(db);

    const int size = PenSize(pen);
    const int low = PenLow(size);
    Raster raster(image, display, scale, clip);
    if (l.n > 0 && raster.Width() > 0) {
        const bool dotted = pen.Style == psDot && size == 1;
        // Positions whose square reaches the bitmap.
        const i64 aExtent = xMajor ? raster.Width() : raster.Height();
        const i64 bExtent = xMajor ? raster.Height() : raster.Width();
        const i64 first = -low - size + 1;
        i64 lo = 0, hi = l.n - 1;
        MajorRange(l, first, aExtent - 1 - low, lo, hi);
        MinorRange(l, first, bExtent - 1 - low, lo, hi);
        if (lo <= hi) {
            const QRgb c = ColorToRgb(pen.Color);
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
}

} // namespace

// What the canvas knows about texts: fonts built once, the advance of each
// text and its glyph pixels, per font; and the text whose pixels wait.
struct TTextCache {
    struct Glyphs {
        GlyphPixels fine; // at the display's scale
        GlyphPixels plain;
        bool hasFine = false, hasPlain = false;
    };
    struct Face {
        QString name;
        int size;
        TFontStyles style;
        QFont font;
        QFontMetrics metrics;
        QHash<QString, int> advances;
        QHash<QString, Glyphs> glyphs;
    };
    struct Pending {
        Face *face;
        QString text;
        i64 x, y;
        int w;
        QRgb brush, ink;
        TextBox box; // clipped to the picture
        struct Line {
            TPen pen;
            i64 x1, y1, x2, y2;
        };
        std::vector<Line> overLines; // painted after the text, over its box
    };

    // A handful of fonts at most; a plot uses two.
    static constexpr std::size_t kMaxFaces = 8;
    // Labels differ in a few digits; beyond this many texts of one font the
    // cache starts afresh rather than grow without bound.
    static constexpr qsizetype kMaxTexts = 1 << 14;
    // Advances are small; a plot's maximum labels (tens of thousands at
    // large energies) stay known from one drawing to the next.
    static constexpr qsizetype kMaxAdvances = 1 << 17;
    // Lines crossing a waiting text before it is painted anyway.
    static constexpr std::size_t kMaxOverLines = 64;

    std::deque<Face> faces;
    std::optional<Pending> pending;
    QPainterPath path; // painter canvas: the solid lines not yet stroked
    TPen pathPen;
    int layouts = 0;
    int painted = 0;

    Face &FaceFor(const TFont &f)
    {
        for (Face &face : faces)
            if (face.name == f.Name && face.size == f.Size && face.style == f.Style)
                return face;
        // The waiting text's face stays; a deque keeps references to the rest.
        if (faces.size() >= kMaxFaces && !(pending && pending->face == &faces.front()))
            faces.pop_front();
        const QFont font = CanvasFont(f);
        faces.push_back({f.Name, f.Size, f.Style, font, QFontMetrics(font), {}, {}});
        return faces.back();
    }

    int Advance(Face &face, const QString &text)
    {
        auto it = face.advances.constFind(text);
        if (it != face.advances.constEnd())
            return *it;
        if (face.advances.size() >= kMaxAdvances)
            face.advances.clear();
        ++layouts;
        const int w = face.metrics.horizontalAdvance(text);
        face.advances.insert(text, w);
        return w;
    }

    const GlyphPixels &SpansOf(Face &face, const QString &text, int w, int scale)
    {
        if (face.glyphs.size() >= kMaxTexts)
            face.glyphs.clear();
        Glyphs &g = face.glyphs[text];
        const bool fine = scale > 1;
        if (!(fine ? g.hasFine : g.hasPlain)) {
            ++layouts;
            (fine ? g.fine : g.plain) = GlyphSpans(face.font, face.metrics.ascent(), w, face.metrics.height(), scale, text);
            (fine ? g.hasFine : g.hasPlain) = true;
        }
        return fine ? g.fine : g.plain;
    }
};

TCustomCanvas::TCustomCanvas() : FText(std::make_unique<TTextCache>()) {}

TCustomCanvas::~TCustomCanvas() = default;

int TCustomCanvas::TextLayouts() const { return FText->layouts; }
int TCustomCanvas::TextsPainted() const { return FText->painted; }

QSize TCustomCanvas::TextExtent(const QString &text) const
{
    TTextCache::Face &face = FText->FaceFor(FFont);
    return {FText->Advance(face, text), face.metrics.height()};
}

TCanvas::TCanvas(QImage &target) : FImage(target) {}

TCanvas::TCanvas(QImage &target, QImage &display, int s) : FImage(target), FDisplay(&display), FScale(s) {}

TCanvas::~TCanvas() = default;

void TCanvas::Record(TCanvasCall::Kind kind, int x1, int y1, int x2, int y2, const QString &text)
{
    if (FRecorder)
        FRecorder->push_back({kind, x1, y1, x2, y2, text, FPen, FBrush, FFont});
}

void TCanvas::Changed()
{
    if (FBatch > 0)
        FBatchChanged = true;
    else if (FOnChange)
        FOnChange();
}

void TCanvas::BeginBatch() { ++FBatch; }

void TCanvas::EndBatch()
{
    if (FBatch == 0 || --FBatch > 0)
        return;
    FlushText();
    if (FBatchChanged && FOnChange) {
        FBatchChanged = false;
        FOnChange();
    }
    FBatchChanged = false;
}

// Paints the waiting text: the opaque box, then its glyphs, both cut at the
// box and the bitmap.
void TCanvas::FlushText()
{
    if (!FText->pending)
        return;
    const TTextCache::Pending t = std::move(*FText->pending);
    FText->pending.reset();
    ++FText->painted;
    const int h = t.face->metrics.height();
    {
        Raster raster(FImage, FDisplay, FScale);
        raster.Fill(t.x, t.y, t.x + t.w, t.y + h, t.brush);
    }
    if (t.w <= 0)
        return;
    const auto glyphs = [&](QImage &image, int scale) {
        const GlyphPixels &g = FText->SpansOf(*t.face, t.text, t.w, scale);
        if (!g.copyable) {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.scale(scale, scale);
            p.setClipRect(QRect(int(t.x), int(t.y), t.w, h));
            p.setFont(t.face->font);
            p.setPen(QColor(t.ink));
            p.drawText(int(t.x), int(t.y) + t.face->metrics.ascent(), t.text);
            return;
        }
        Pixels pixels(image);
        const i64 ox = t.x * scale, oy = t.y * scale;
        for (const Span &sp : g.spans)
            pixels.Fill(ox + sp.x0, oy + sp.y, ox + sp.x1, oy + sp.y + 1, t.ink);
    };
    glyphs(FImage, 1);
    if (FDisplay && FScale > 1)
        glyphs(*FDisplay, FScale);
    for (const TTextCache::Pending::Line &l : t.overLines)
        PaintLine(FImage, FDisplay, FScale, l.pen, l.x1, l.y1, l.x2, l.y2, &t.box);
}

// Fills [x1, x2) x [y1, y2) with the brush; the frame takes the pixels less
// than the pen width from an edge, inside the rectangle, always solid.
// Reversed corners are swapped.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Record(TCanvasCall::Kind::Rectangle, x1, y1, x2, y2);
    FlushText();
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
    Changed();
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

    const int size = PenSize(FPen);
    const int low = PenLow(size);
    // A waiting text keeps waiting under a line that crosses its box: the
    // line is painted now and once more, cut at the box, over the text.
    if (FText->pending) {
        const TextBox reach{std::min(x1, i64(x)) + low, std::min(y1, i64(y)) + low, std::max(x1, i64(x)) + low + size,
                            std::max(y1, i64(y)) + low + size};
        if (reach.Meets(FText->pending->box)) {
            auto &over = FText->pending->overLines;
            if (over.size() >= TTextCache::kMaxOverLines)
                FlushText();
            else
                over.push_back({FPen, x1, y1, x, y});
        }
    }
    PaintLine(FImage, FDisplay, FScale, FPen, x1, y1, x, y, nullptr);
    Changed();
}

// The box is the text's advance by the font's height; glyphs are cut at it.
// A box outside the bitmap changes nothing; one that a later box covers is
// dropped while it waits.
void TCanvas::TextOut(int x, int y, const QString &text)
{
    Record(TCanvasCall::Kind::TextOut, x, y, x, y, text);
    TTextCache::Face &face = FText->FaceFor(FFont);
    const int w = FText->Advance(face, text), h = face.metrics.height();
    FPenPos = {ClampToInt(i64(x) + w), y};
    const TextBox box = TextBox{x, y, i64(x) + w, i64(y) + h}.Clipped(FImage.width(), FImage.height());
    if (!box.Empty()) {
        if (FText->pending && !box.Contains(FText->pending->box))
            FlushText();
        FText->pending =
            TTextCache::Pending{&face, text, x, y, w, ColorToRgb(FBrush.Color), ColorToRgb(FFont.Color), box, {}};
        if (FBatch == 0)
            FlushText();
    }
    Changed();
}

// --- painter canvas ------------------------------------------------------

TPainterCanvas::TPainterCanvas(QPainter &painter, QSize picture) : FPainter(painter), FPicture(picture)
{
    FPainter.save();
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.setRenderHint(QPainter::TextAntialiasing, true);
}

TPainterCanvas::~TPainterCanvas()
{
    FlushPath();
    FPainter.restore();
}

void TPainterCanvas::FlushPath()
{
    if (FText->path.isEmpty())
        return;
    const TPen &p = FText->pathPen;
    FPainter.strokePath(FText->path, QPen(QColor(ColorToRgb(p.Color)), PenSize(p), Qt::SolidLine, Qt::SquareCap,
                                          Qt::MiterJoin));
    FText->path = QPainterPath();
}

void TPainterCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    FlushPath();
    const qreal l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    const qreal w = PenSize(FPen);
    const QColor pen(ColorToRgb(FPen.Color));
    if (r - l <= 2 * w || b - t <= 2 * w) {
        FPainter.fillRect(QRectF(l, t, r - l, b - t), pen);
        return;
    }
    FPainter.fillRect(QRectF(l, t, r - l, b - t), QColor(ColorToRgb(FBrush.Color)));
    FPainter.setPen(QPen(pen, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawRect(QRectF(l + w / 2, t + w / 2, r - l - w, b - t - w));
}

void TPainterCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }

void TPainterCanvas::LineTo(int x, int y)
{
    const QPoint from = FPenPos, to(x, y);
    FPenPos = to;
    if (from == to)
        return; // no pixel either
    const int size = PenSize(FPen);
    const qreal c = PenLow(size) + qreal(size) / 2;
    const QPointF a(from.x() + c, from.y() + c), b(to.x() + c, to.y() + c);
    if (FPen.Style == psDot && size == 1) {
        // Dots of one pixel from the start pixel's edge: dash and gap 1.
        FlushPath();
        const QPointF d = b - a;
        const qreal len = std::max(std::abs(d.x()), std::abs(d.y()));
        const QPointF half = d / len / 2;
        QPen pen(QColor(ColorToRgb(FPen.Color)), 1, Qt::CustomDashLine, Qt::FlatCap);
        pen.setDashPattern({1, 1});
        FPainter.setPen(pen);
        FPainter.drawLine(a - half, b - half);
        return;
    }
    QPainterPath &path = FText->path;
    if (!path.isEmpty() && (FText->pathPen.Color != FPen.Color || PenSize(FText->pathPen) != size))
        FlushPath();
    if (path.isEmpty() || path.currentPosition() != a)
        path.moveTo(a);
    FText->pathPen = FPen;
    path.lineTo(b);
}

void TPainterCanvas::TextOut(int x, int y, const QString &text)
{
    TTextCache::Face &face = FText->FaceFor(FFont);
    const int w = FText->Advance(face, text), h = face.metrics.height();
    FPenPos = {ClampToInt(i64(x) + w), y};
    FlushPath();
    // Wholly outside the picture: nothing of it would show.
    const TextBox box{x, y, i64(x) + w, i64(y) + h};
    if (box.Clipped(FPicture.width(), FPicture.height()).Empty())
        return;
    FPainter.fillRect(QRectF(x, y, w, h), QColor(ColorToRgb(FBrush.Color)));
    QFont font = face.font;
    font.setStyleStrategy(QFont::PreferDefault);
    FPainter.setFont(font);
    FPainter.setPen(QColor(ColorToRgb(FFont.Color)));
    FPainter.drawText(QPointF(x, y + face.metrics.ascent()), text);
}

} // namespace vcl
