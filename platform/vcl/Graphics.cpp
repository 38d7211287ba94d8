#include "Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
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
    QRgb *Row(i64 y) { return FBits + y * FStride; }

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

// Where the display stands to the picture: each picture pixel an s x s
// block at a whole factor s; at any other factor above 1 the screen's own
// pixels, a picture edge v at device edge round(v * factor).
struct Screen {
    QImage *image = nullptr;
    int scale = 1;
    qreal factor = 1;

    bool Blocks() const { return image && scale > 1; }
    bool Device() const { return image && scale == 1 && factor > 1; }
    i64 Edge(i64 v) const
    {
        const i64 lim = i64{1} << 40;
        return static_cast<i64>(std::floor(static_cast<double>(std::clamp<i64>(v, -lim, lim)) * factor + 0.5));
    }
    TextBox Edges(const TextBox &b) const { return {Edge(b.left), Edge(b.top), Edge(b.right), Edge(b.bottom)}; }
};

// The picture's pixels, mirrored onto the display when there is one.
// Coordinates stay the picture's. Line pixels go onto a device display
// only as a line of its own (PaintDeviceLine), not pixel by pixel.
class Raster {
public:
    // clip, when given, narrows every fill to that box of the picture.
    Raster(QImage &image, const Screen &screen, bool linePixels, const TextBox *clip = nullptr)
        : FImage(image), FScreen(screen), FClip(clip)
    {
        if (screen.Blocks() || (screen.Device() && !linePixels))
            FDisplay.emplace(*screen.image);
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
        if (!FDisplay)
            return;
        if (FScreen.scale > 1) {
            // Clipped first so that the scaled corners cannot overflow.
            const i64 lim = i64{1} << 40;
            auto s = [this, lim](i64 v) { return std::clamp<i64>(v, -lim, lim) * FScreen.scale; };
            FDisplay->Fill(s(x1), s(y1), s(x2), s(y2), c);
        } else {
            FDisplay->Fill(FScreen.Edge(x1), FScreen.Edge(y1), FScreen.Edge(x2), FScreen.Edge(y2), c);
        }
    }

private:
    Pixels FImage;
    std::optional<Pixels> FDisplay;
    const Screen &FScreen;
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

// The plan of the line from (x1, y1) to (x2, y2); false for no pixel.
bool PlanLine(i64 x1, i64 y1, i64 x2, i64 y2, LinePlan &l, bool &xMajor)
{
    const i64 dx = x2 - x1, dy = y2 - y1;
    xMajor = std::abs(dx) >= std::abs(dy);
    l.a0 = xMajor ? x1 : y1;
    l.b0 = xMajor ? y1 : x1;
    const i64 da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    l.sa = da < 0 ? -1 : 1;
    l.sb = db < 0 ? -1 : 1;
    l.n = std::abs(da);
    l.m = std::abs(db);
    return l.n > 0;
}

// A pen's stamp along the major (a) and the minor (b) axis of a line: the
// pixels p + low .. p + low + size - 1.
struct Stamp {
    int sizeA, lowA, sizeB, lowB;
};

// Calls fill(x1, y1, x2, y2) with the stamp of each line pixel i, in
// ascending order of i, for which keep(i) holds; only for the pixels whose
// stamp meets [amin, amax) x [bmin, bmax), given along the line's axes.
template <class Keep, class Fill>
void StampLine(const LinePlan &l, bool xMajor, const Stamp &st, const TextBox &area, Keep keep, Fill fill)
{
    const i64 amin = xMajor ? area.left : area.top, amax = xMajor ? area.right : area.bottom;
    const i64 bmin = xMajor ? area.top : area.left, bmax = xMajor ? area.bottom : area.right;
    i64 lo = 0, hi = l.n - 1;
    MajorRange(l, amin - st.lowA - st.sizeA + 1, amax - 1 - st.lowA, lo, hi);
    MinorRange(l, bmin - st.lowB - st.sizeB + 1, bmax - 1 - st.lowB, lo, hi);
    if (lo > hi)
        return;
    const i128 num = i128(2) * lo * l.m + l.n;
    i64 off = static_cast<i64>(num / (i128(2) * l.n));
    i64 rem = static_cast<i64>(num % (i128(2) * l.n));
    for (i64 i = lo; i <= hi; ++i) {
        if (keep(i)) {
            const i64 a = l.a0 + l.sa * i + st.lowA, b = l.b0 + l.sb * off + st.lowB;
            if (xMajor)
                fill(a, b, a + st.sizeA, b + st.sizeB);
            else
                fill(b, a, b + st.sizeB, a + st.sizeA);
        }
        rem += 2 * l.m;
        if (rem >= 2 * l.n) {
            rem -= 2 * l.n;
            ++off;
        }
    }
}

// Each line pixel stamps the pen's square (PenSize). A dotted pen of width 1
// sets every other pixel, counted from the start point, which is set.
void PaintLine(QImage &image, const Screen &screen, const TPen &pen, i64 x1, i64 y1, i64 x2, i64 y2,
               const TextBox *clip)
{
    LinePlan l{};
    bool xMajor = true;
    Raster raster(image, screen, true, clip);
    if (!PlanLine(x1, y1, x2, y2, l, xMajor) || raster.Width() <= 0)
        return;
    const int size = PenSize(pen);
    const int low = PenLow(size);
    const bool dotted = pen.Style == psDot && size == 1;
    const QRgb c = ColorToRgb(pen.Color);
    StampLine(
        l, xMajor, {size, low, size, low}, {0, 0, raster.Width(), raster.Height()},
        [dotted](i64 i) { return !dotted || i % 2 == 0; },
        [&raster, c](i64 xa, i64 ya, i64 xb, i64 yb) { raster.Fill(xa, ya, xb, yb, c); });
}

// The pixels a line's pen squares could cover, the end point's included,
// and margin pixels more all round.
TextBox LineReach(const TPen &pen, i64 x1, i64 y1, i64 x2, i64 y2, i64 margin)
{
    const int size = PenSize(pen);
    const i64 low = PenLow(size) - margin, high = low + size + 2 * margin;
    return {std::min(x1, x2) + low, std::min(y1, y2) + low, std::max(x1, x2) + high, std::max(y1, y2) + high};
}

// The line once more at the device display's own pixels: the ideal line
// between the centres of the pen's squares at both ends, by the picture's
// rule, with the pen as wide as on the picture at that factor. Along the
// line the stamp is one device pixel plus the pen's width less one, so that
// a thin pen gives a thin line at any slope, as on the picture. Dots are
// the picture's, each as long as a picture pixel there. The line stays
// inside the device box of its reach widened by a pixel all round, which
// TCanvas::LineTo weighs against a waiting text, so that it never meets a
// text box unseen; clip narrows it to that picture box.
void PaintDeviceLine(const Screen &screen, const TPen &pen, i64 x1, i64 y1, i64 x2, i64 y2, const TextBox *clip)
{
    const int size = PenSize(pen);
    const int low = PenLow(size);
    const TextBox reach = LineReach(pen, x1, y1, x2, y2, 1);
    TextBox area = screen.Edges(clip ? TextBox{std::max(reach.left, clip->left), std::max(reach.top, clip->top),
                                               std::min(reach.right, clip->right), std::min(reach.bottom, clip->bottom)}
                                     : reach);
    Pixels display(*screen.image);
    area = area.Clipped(display.Width(), display.Height());
    if (area.Empty())
        return;
    const qreal f = screen.factor;
    const auto centre = [f, low, size](i64 p) {
        return static_cast<i64>(std::floor((static_cast<double>(p) + low + size / 2.0) * f));
    };
    LinePlan l{};
    bool xMajor = true;
    if (!PlanLine(centre(x1), centre(y1), centre(x2), centre(y2), l, xMajor))
        return;
    const int across = std::max(1, static_cast<int>(std::lround(size * f)));
    const int along = 1 + static_cast<int>(std::lround((size - 1) * f));
    const bool dotted = pen.Style == psDot && size == 1;
    // Device pixel k lies on picture pixel k * n / N, counted from the start.
    const i64 n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    i64 j = -1, rem = 0;
    const auto keep = [&](i64 k) {
        if (!dotted)
            return true;
        if (j < 0) {
            j = static_cast<i64>(i128(k) * n / l.n);
            rem = static_cast<i64>(i128(k) * n % l.n);
        } else if ((rem += n) >= l.n) {
            const i64 steps = rem / l.n;
            j += steps;
            rem -= steps * l.n;
        }
        return j % 2 == 0;
    };
    const QRgb c = ColorToRgb(pen.Color);
    StampLine(l, xMajor, {along, PenLow(along), across, PenLow(across)}, area, keep,
              [&](i64 xa, i64 ya, i64 xb, i64 yb) {
                  display.Fill(std::max(xa, area.left), std::max(ya, area.top), std::min(xb, area.right),
                               std::min(yb, area.bottom), c);
              });
}

// Smoothed glyph coverage at the device display's pixels: runs of pixels
// with their coverage (1 to 255) in a text box whose top-left corner is
// device pixel (0, 0).
struct Coverage {
    struct Run {
        int y, x0, x1;
        std::size_t at; // first coverage of the run in alpha
    };
    std::vector<Run> runs;
    std::vector<std::uint8_t> alpha;
};

Coverage DeviceGlyphs(const QFont &font, int ascent, int w, int h, qreal f, const QString &text)
{
    QImage scratch(static_cast<int>(std::ceil(w * f)) + 1, static_cast<int>(std::ceil(h * f)) + 1,
                   QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // The picture's layout, only finer: the box's width stays the
        // advance at the picture's size, times the factor.
        p.scale(f, f);
        QFont smooth = font;
        smooth.setStyleStrategy(QFont::PreferAntialias);
        p.setFont(smooth);
        p.setPen(QColor(Qt::black));
        p.drawText(0, ascent, text);
    }
    Coverage g;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width();) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int x0 = x;
            const std::size_t at = g.alpha.size();
            for (; x < scratch.width() && qAlpha(row[x]) != 0; ++x)
                g.alpha.push_back(static_cast<std::uint8_t>(qAlpha(row[x])));
            g.runs.push_back({y, x0, x, at});
        }
    }
    return g;
}

// The colours between a text's brush and its ink, by coverage.
struct Blend {
    QRgb under = 0, over = 0;
    bool made = false;
    std::array<QRgb, 256> mix{};

    const std::array<QRgb, 256> &Of(QRgb u, QRgb o)
    {
        if (made && u == under && o == over)
            return mix;
        for (int a = 0; a < 256; ++a) {
            const auto ch = [a](int cu, int co) { return (co * a + cu * (255 - a) + 127) / 255; };
            mix[static_cast<std::size_t>(a)] =
                qRgb(ch(qRed(u), qRed(o)), ch(qGreen(u), qGreen(o)), ch(qBlue(u), qBlue(o)));
        }
        under = u, over = o, made = true;
        return mix;
    }
};

} // namespace

// What the canvas knows about texts: fonts built once, the advance of each
// text and its glyph pixels, per font; and the text whose pixels wait.
struct TTextCache {
    struct Glyphs {
        GlyphPixels fine; // at the display's scale
        GlyphPixels plain;
        Coverage device; // at a device display's pixels
        bool hasFine = false, hasPlain = false, hasDevice = false;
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
    Blend blend;       // device display: the last text's colours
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

    const Coverage &CoverageOf(Face &face, const QString &text, int w, qreal factor)
    {
        if (face.glyphs.size() >= kMaxTexts)
            face.glyphs.clear();
        Glyphs &g = face.glyphs[text];
        if (!g.hasDevice) {
            ++layouts;
            g.device = DeviceGlyphs(face.font, face.metrics.ascent(), w, face.metrics.height(), factor, text);
            g.hasDevice = true;
        }
        return g.device;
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

TCanvas::TCanvas(QImage &target, QImage &display, qreal factor) : FImage(target), FDisplay(&display)
{
    if (factor >= 2 && factor == std::floor(factor))
        FScale = static_cast<int>(factor);
    else
        FFactor = factor;
}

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
    const Screen screen{FDisplay, FScale, FFactor};
    {
        Raster raster(FImage, screen, false);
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
    if (screen.Blocks())
        glyphs(*FDisplay, FScale);
    if (screen.Device()) {
        // Over the box just filled: each pixel the brush and the ink mixed
        // by the glyphs' coverage, whatever lay there before.
        const Coverage &g = FText->CoverageOf(*t.face, t.text, t.w, FFactor);
        const std::array<QRgb, 256> &mix = FText->blend.Of(t.brush, t.ink);
        Pixels pixels(*FDisplay);
        const TextBox cut = screen.Edges({t.x, t.y, t.x + t.w, t.y + h}).Clipped(pixels.Width(), pixels.Height());
        const i64 ox = screen.Edge(t.x), oy = screen.Edge(t.y);
        for (const Coverage::Run &r : g.runs) {
            const i64 y = oy + r.y;
            if (y < cut.top || y >= cut.bottom)
                continue;
            const i64 x0 = std::max(ox + r.x0, cut.left), x1 = std::min(ox + r.x1, cut.right);
            if (x0 >= x1)
                continue;
            QRgb *out = pixels.Row(y) + x0;
            const std::uint8_t *alpha = g.alpha.data() + r.at + static_cast<std::size_t>(x0 - ox - r.x0);
            for (i64 x = x0; x < x1; ++x)
                *out++ = mix[*alpha++];
        }
    }
    for (const TTextCache::Pending::Line &l : t.overLines) {
        PaintLine(FImage, screen, l.pen, l.x1, l.y1, l.x2, l.y2, &t.box);
        if (screen.Device())
            PaintDeviceLine(screen, l.pen, l.x1, l.y1, l.x2, l.y2, &t.box);
    }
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
    const Screen screen{FDisplay, FScale, FFactor};
    Raster raster(FImage, screen, false);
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

    // A waiting text keeps waiting under a line that crosses its box: the
    // line is painted now and once more, cut at the box, over the text.
    const Screen screen{FDisplay, FScale, FFactor};
    if (FText->pending) {
        if (LineReach(FPen, x1, y1, x, y, screen.Device()).Meets(FText->pending->box)) {
            auto &over = FText->pending->overLines;
            if (over.size() >= TTextCache::kMaxOverLines)
                FlushText();
            else
                over.push_back({FPen, x1, y1, x, y});
        }
    }
    PaintLine(FImage, screen, FPen, x1, y1, x, y, nullptr);
    if (screen.Device())
        PaintDeviceLine(screen, FPen, x1, y1, x, y, nullptr);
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
