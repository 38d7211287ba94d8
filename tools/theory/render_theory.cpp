// Renders the picture of the "Theorie" tab (assets/theory.png) and its
// English twin (assets/theory_en.png).
// Usage: QT_QPA_PLATFORM=offscreen render_theory <output.png> [scale [de|en]]

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Sets a page of text and formulas as a list of lines and paints it into a PNG of fixed layout
// size. Typesetter turns strings with script markers into trees of boxes, whose width, ascent and
// descent are settled while they are built, so painting only reads them. main walks the lines
// twice: the first pass checks widths, evens out line heights and adds up what the content needs,
// the second paints with the remaining height shared out as gaps. All measures are in layout
// pixels; the scale factor touches only the image. A layout that does not fit ends the run before
// a picture is written.
constexpr int kWidth = 687;
constexpr int kHeight = 785;
constexpr int kLeft = 40;
constexpr int kFormulaIndent = kLeft + 18;
// 687 − 26 = 661, so wrapped text starting at kLeft has 621 px to fill.
constexpr int kRightLimit = kWidth - 26;
constexpr int kTop = 22;
// 785 − 66 = 719; together with kTop this leaves 697 px of height for the content.
constexpr int kBottomLimit = kHeight - 60 - 6; // the lowest 60 rows stay empty
constexpr int kDotsPerMeter = 11811; // 300 dpi
constexpr int kTextPx = 14;
constexpr int kTitlePx = 16;

// The presets below are filled by position, so a change in the order of these fields would alter
// them without a compile error.
struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
constexpr Style kPlain{};
constexpr Style kBold{true, false, false};
constexpr Style kItalic{false, true, false};
constexpr Style kUnderline{false, false, true};
constexpr Style kBoldUnderline{true, false, true};
constexpr Style kItalicUnderline{false, true, true};

// Measuring and painting both take their fonts from here, so the widths found by the layout are
// those that get drawn.
QFont makeFont(int px, Style s)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // Steers the substitution towards a sans-serif face if neither family is installed.
    f.setStyleHint(QFont::SansSerif);
    // Pixel sizes, because point sizes would be scaled by the image's 300 dpi.
    f.setPixelSize(px);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setUnderline(s.underline);
    return f;
}

// Extents are those of the ink, so that fractions sit tightly on their rule
// and line gaps are what the eye sees.
struct Box {
    qreal width = 0;
    // Both extents count away from the baseline, ascent upwards and descent downwards, so their
    // sum is the height. The width is the advance, not the ink.
    qreal ascent = 0;
    qreal descent = 0;
    virtual ~Box() = default;
    // x is the left edge and baseline a y coordinate that grows downwards; a box places its
    // children relative to these two.
    virtual void paint(QPainter &p, qreal x, qreal baseline) const = 0;
};
using BoxPtr = std::unique_ptr<Box>;

struct TextBox final : Box {
    QString text;
    QFont font;
    TextBox(QString t, QFont f) : text(std::move(t)), font(std::move(f))
    {
        // The parameters have been moved from by now, so the measuring has to use the members.
        const QFontMetricsF fm(font);
        width = fm.horizontalAdvance(text);
        const QRectF ink = fm.tightBoundingRect(text);
        // Ink above the baseline has a negative y, hence the sign. The clamps matter for glyphs
        // that miss the baseline: a minus with ink from −6 to −5 gets ascent 6 and descent 0, not
        // −5.
        ascent = std::max<qreal>(0, -ink.top());
        descent = std::max<qreal>(0, ink.bottom());
        // The ink of the glyphs does not include the underline, so without this the next line
        // would move too close to it.
        if (font.underline())
            descent = std::max(descent, fm.underlinePos() + fm.lineWidth());
    }
    void paint(QPainter &p, qreal x, qreal baseline) const override
    {
        p.setFont(font);
        p.drawText(QPointF(x, baseline), text);
    }
};

// Ascent and descent stay 0, so a space widens a row without making it taller.
struct SpaceBox final : Box {
    explicit SpaceBox(qreal w) { width = w; }
    void paint(QPainter &, qreal, qreal) const override {}
};

struct HBox final : Box {
    std::vector<BoxPtr> items;
    // Widths add up while the extents take the maximum, since the items share one baseline. The
    // measures are read before the move, which leaves b empty.
    void add(BoxPtr b)
    {
        width += b->width;
        ascent = std::max(ascent, b->ascent);
        descent = std::max(descent, b->descent);
        items.push_back(std::move(b));
    }
    void paint(QPainter &p, qreal x, qreal baseline) const override
    {
        for (const auto &b : items) {
            b->paint(p, x, baseline);
            x += b->width;
        }
    }
};

// Superscript and subscript sharing one horizontal slot (ψ₁²).
struct ScriptBox final : Box {
    // A positive raise lifts the box above the baseline, a negative one lowers it.
    std::vector<std::pair<BoxPtr, qreal>> parts; // box, raise
    void add(BoxPtr b, qreal raise)
    {
        // The parts lie above one another, so the wider one decides the width. A raise adds to the
        // ascent and takes from the descent: ascent 7 raised by 5.6 reaches 12.6, and descent 0
        // with a raise of −2.24 reaches 2.24.
        width = std::max(width, b->width);
        ascent = std::max(ascent, b->ascent + raise);
        descent = std::max(descent, b->descent - raise);
        parts.emplace_back(std::move(b), raise);
    }
    void paint(QPainter &p, qreal x, qreal baseline) const override
    {
        for (const auto &[b, raise] : parts)
            b->paint(p, x, std::round(baseline - raise));
    }
};

struct FracBox final : Box {
    BoxPtr num;
    BoxPtr den;
    // Height of the middle of the rule above the baseline.
    qreal axis;
    qreal rule;
    qreal gap;
    qreal side; // clear space left and right of the rule
    FracBox(BoxPtr n, BoxPtr d, qreal axisHeight, qreal ruleWidth, qreal gapWidth, qreal sideSpace,
            qreal overhang)
        : num(std::move(n)), den(std::move(d)), axis(axisHeight), rule(ruleWidth), gap(gapWidth),
          side(sideSpace)
    {
        // The rule is later drawn over the width less the side space, so overhang is what it
        // sticks out beyond the wider part. With side 2 and overhang 1, a part 20 wide gives a box
        // of 26 and a rule of 22.
        width = std::max(num->width, den->width) + 2 * (side + overhang);
        // Both extents are counted from the baseline through the axis. With axis 5, rule 1, gap 2
        // and parts of ascent 10 and descent 0, the ascent is 5 + 0.5 + 2 + 10 = 17.5 and the
        // descent −5 + 0.5 + 2 + 10 = 7.5.
        ascent = axis + rule / 2 + gap + num->descent + num->ascent;
        descent = -axis + rule / 2 + gap + den->ascent + den->descent;
    }
    void paint(QPainter &p, qreal x, qreal baseline) const override
    {
        // Whole pixels keep the rule one crisp line.
        const qreal ruleTop = std::round(baseline - axis - rule / 2);
        p.fillRect(QRectF(x + side, ruleTop, width - 2 * side, rule), Qt::black);
        // Both parts are centred and hang on the rounded rule rather than on the baseline, so
        // their distance to it follows the rule's rounding.
        num->paint(p, x + (width - num->width) / 2, std::round(ruleTop - gap - num->descent));
        den->paint(p, x + (width - den->width) / 2,
                   std::round(ruleTop + rule + gap + den->ascent));
    }
};

class Typesetter {
public:
    // Scripts are 0.72 of the text size, rounded: 14 gives 10, 16 gives 12.
    explicit Typesetter(int px) : px_(px), scriptPx_(static_cast<int>(std::lround(px * 0.72))) {}

    // Plain text with "^x", "_x", "^{..}", "_{..}" for scripts.
    BoxPtr text(const QString &m, Style s = kPlain) const
    {
        auto row = std::make_unique<HBox>();
        const QFont base = makeFont(px_, s);
        const QFont small = makeFont(scriptPx_, s);
        QString run;
        // Collects ordinary characters into one TextBox. It has to run before a script slot is
        // added and once more at the end, or text would land behind its script or be lost.
        auto flush = [&] {
            if (!run.isEmpty())
                row->add(std::make_unique<TextBox>(run, base));
            run.clear();
        };
        // Expects i on the character after the marker and leaves it behind the group. Braces do
        // not nest, and their content is taken literally, without further scripts. Markup must be
        // well formed: something follows each marker, and each opening brace has its closing one.
        auto group = [&](qsizetype &i) {
            if (m[i] == u'{') {
                const qsizetype end = m.indexOf(u'}', i);
                const QString g = m.mid(i + 1, end - i - 1);
                i = end + 1;
                return g;
            }
            return QString(m[i++]);
        };
        for (qsizetype i = 0; i < m.size();) {
            if (m[i] != u'^' && m[i] != u'_') {
                run += m[i++];
                continue;
            }
            flush();
            QString sup;
            QString sub;
            // Adjacent markers share a slot in either order: "ψ_1^2" yields sub "1" and sup "2"
            // stacked behind the ψ. A second marker of the same kind would replace the first.
            while (i < m.size() && (m[i] == u'^' || m[i] == u'_')) {
                const bool up = m[i] == u'^';
                ++i;
                (up ? sup : sub) = group(i);
            }
            auto slot = std::make_unique<ScriptBox>();
            if (!sup.isEmpty())
                slot->add(std::make_unique<TextBox>(sup, small),
                          sub.isEmpty() ? 0.40 * px_ : 0.43 * px_);
            // With both scripts present they are pushed further apart: at 14 px the raises are
            // 6.02 and −3.78 instead of 5.6 and −2.24 for a single one.
            if (!sub.isEmpty())
                slot->add(std::make_unique<TextBox>(sub, small),
                          sup.isEmpty() ? -0.16 * px_ : -0.27 * px_);
            // A little air after the script, 1.12 px at 14 px. It must follow the add calls,
            // because those take a maximum and would swallow it.
            slot->width += 0.08 * px_;
            row->add(std::move(slot));
        }
        flush();
        return row;
    }

    BoxPtr frac(const QString &num, const QString &den, Style s = kPlain) const
    {
        const QFontMetricsF fm(makeFont(px_, s));
        // The rule sits on the height of the minus sign, like the math axis.
        const qreal axis = -fm.tightBoundingRect(QStringLiteral("−")).center().y();
        // Numerator and denominator keep the full text size; the numbers are rule, gap, side space
        // and overhang in pixels.
        return std::make_unique<FracBox>(text(num, s), text(den, s), axis, 1.0, 2.0, 2.0, 1.0);
    }

    BoxPtr space(qreal em) const { return std::make_unique<SpaceBox>(em * px_); }

    // The fold adds the parts from left to right. Strings go through text() in the plain style, so
    // a styled part has to come in as a ready box, whose ownership passes to the row.
    template <class... Parts> BoxPtr row(Parts &&...parts) const
    {
        auto r = std::make_unique<HBox>();
        (r->add(toBox(std::forward<Parts>(parts))), ...);
        return r;
    }

    // Greedy word wrap of plain text.
    QStringList wrap(const QString &t, Style s, qreal maxWidth) const
    {
        const QFontMetricsF fm(makeFont(px_, s));
        QStringList lines;
        QString line;
        for (const QString &word : t.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            // The test for an empty line lets a word wider than maxWidth stand on a line of its
            // own instead of producing an empty one before it. The width check in main then
            // reports it.
            if (!line.isEmpty() && fm.horizontalAdvance(candidate) > maxWidth) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        if (!line.isEmpty())
            lines << line;
        return lines;
    }

private:
    BoxPtr toBox(BoxPtr b) const { return b; }
    BoxPtr toBox(const char *s) const { return text(QString::fromUtf8(s)); }

    int px_;
    int scriptPx_;
};

struct Line {
    BoxPtr box; // null: blank line
    int indent = kLeft;
    bool continuation = false; // wrapped part of the previous line's paragraph
};

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the first font is measured, which already happens while the lines are
    // being built.
    QGuiApplication app(argc, argv);
    // An optional whole factor renders the same layout that much finer, for
    // screens scaled by it; "en" after it renders the English picture.
    const int scale = argc >= 3 ? std::atoi(argv[2]) : 1;
    const QString language = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("de");
    // atoi returns 0 for text without a leading number, so such a scale is refused here as well.
    if (argc < 2 || argc > 4 || scale < 1 || (language != u"de" && language != u"en")) {
        std::fprintf(stderr, "usage: %s <output.png> [scale [de|en]]\n", argv[0]);
        return 2;
    }
    // The same formulas in both languages; only the words differ.
    const bool english = language == u"en";
    const auto say = [english](const char *de, const char *en) { return english ? en : de; };

    const Typesetter ts(kTextPx);
    const Typesetter title(kTitlePx);
    std::vector<Line> lines;
    // A null box stands for a blank line.
    auto add = [&](BoxPtr b, int indent = kLeft, bool cont = false) {
        lines.push_back({std::move(b), indent, cont});
    };
    // Pieces after the first always continue the paragraph; sameParagraph makes the first one do
    // so too, so that a further sentence follows at line pitch instead of after a gap.
    auto addWrapped = [&](const char *text, Style s, bool sameParagraph = false) {
        const QStringList parts = ts.wrap(QString::fromUtf8(text), s, kRightLimit - kLeft);
        for (qsizetype i = 0; i < parts.size(); ++i)
            add(ts.text(parts[i], s), kLeft, sameParagraph || i > 0);
    };
    // Builds a new fraction on each call, since a box has one owner and cannot be put into two
    // rows.
    const auto fracPre = [&] { return ts.frac("8π^2m_e", "h^2"); };

    add(title.text(say("Numerische Lösung der Schrödingergleichung beim Wasserstoff:",
                       "Numerical solution of the Schrödinger equation for hydrogen:"),
                   kBoldUnderline));
    add(ts.text(say("zeitunabhängige Schrödingergleichung:", "time-independent Schrödinger equation:"),
                kItalicUnderline));
    add(ts.row("Ψ″(x,y,z) + ", fracPre(), " · (E − E_{pot}) · ψ(x,y,z) = 0,", ts.space(1.2),
               "E_{pot} = −", ts.frac("e^2", "4πε_0r"), ts.space(1.0),
               ts.text(say("(für Wasserstoffatom)", "(for the hydrogen atom)"), kItalic)),
        kFormulaIndent);
    addWrapped(say("Mit der Variablenseparation nach Radius r und den Raumwinkeln θ und Φ folgt "
                   "für den winkelunabhängiger Radialanteil:",
                   "Separating the variables into the radius r and the solid angles θ and Φ gives "
                   "for the angle-independent radial part:"),
               kPlain);
    add(ts.row("Ψ″(r) + ", ts.frac("2", "r"), " · ψ′(r) + ", fracPre(),
               " · (E − E_{pot}) · ψ(r) = 0"),
        kFormulaIndent);
    add(ts.row(say("Es wird die ", "The program computes the "),
               ts.text(say("Aufenthaltswahrscheinlichkeit in der Kugelschale ΔV = 4πr^2Δr:",
                           "probability in the spherical shell ΔV = 4πr^2Δr:"),
                       kItalic)));
    add(ts.text("w_1(r) = ψ_1^2(r) · ΔV = ψ_1^2(r) · 4πr^2Δr"), kFormulaIndent);
    add(ts.text(say("berechnet. Das steht für den 1s-, 2s- und den 3s-Zustand usw.",
                    "This holds for the 1s, 2s and 3s states and so on.")));
    add(nullptr);
    add(ts.row(ts.text(say("Numerische Berechnungen", "Numerical calculations"), kItalicUnderline),
               ts.text(say(" (stabil: E < 0):", " (stable: E < 0):"), kItalic)));
    add(ts.row("Ψ″(r) = ", fracPre(), " · (−E + E_{pot}) · ψ(r) − ", ts.frac("2", "r"),
               " · ψ′(r)"),
        kFormulaIndent);
    add(ts.text("ψ′ = ψ′ + ψ″ · Δr"), kFormulaIndent);
    add(ts.text("ψ = ψ + ψ′ · Δr"), kFormulaIndent);
    add(nullptr);
    add(ts.text(say("Die Kugelschale ist üblicherweise Δr = 1 · 10^{−11} m "
                    "(sonst ändern sich die Amplituden von w(r)!) dick.",
                    "The spherical shell is usually Δr = 1 · 10^{−11} m thick "
                    "(otherwise the amplitudes of w(r) change!).")));
    addWrapped(say("Die Aufenthaltswahrscheinlichkeit w(r) in der Kugelschale der Dicke Δr gilt als "
                   "richtig, wenn sie für große Werte gegen Null geht.",
                   "The probability w(r) in the spherical shell of thickness Δr counts as "
                   "correct when it goes to zero for large values."),
               kBold);
    addWrapped(say("Ferner wird sie automatisch so normiert, dass das Integral 1 beträgt.",
                   "Furthermore it is normalised automatically so that its integral is 1."),
               kBold, true);
    add(ts.text(say("Die höheren Elemente werden berechnet, indem man in die Kernladung Z·e einsetzt.",
                    "The higher elements are calculated by putting in the nuclear charge Z·e.")));
    add(ts.row(ts.text(say("Startwerte", "Start values"), kUnderline),
               say(" für E = −13,6057 eV (Grundzustand nach Bohr):",
                   " for E = −13.6057 eV (ground state after Bohr):")));
    add(ts.text(say("n = 100000 Rechenschritte,   r = 0 m,   ψ_1(0) = 1.465625 · 10^{15},   "
                    "ψ_1′(0) = −2.769628 · 10^{25}",
                    "n = 100000 steps,   r = 0 m,   ψ_1(0) = 1.465625 · 10^{15},   "
                    "ψ_1′(0) = −2.769628 · 10^{25}")));
    add(ts.text(say("Der Algorithmus ist sehr stabil gegenüber Veränderungen in ψ und ψ′.",
                    "The algorithm is very stable against changes in ψ and ψ′.")));
    addWrapped(say("Ziel ist es, die Energieeigenwerte E, die zu den stationären Zuständen gehören, "
                   "herauszuprobieren.",
                   "The aim is to find by trying the energy eigenvalues E that belong to the "
                   "stationary states."),
               kBold);

    // Every ordinary text line gets the same extents, whatever letters it has.
    const QFontMetricsF fm(makeFont(kTextPx, kPlain));
    const qreal textAscent = -fm.tightBoundingRect(QStringLiteral("ÄÖÜbdfhkl(")).top();
    const qreal textDescent = fm.tightBoundingRect(QStringLiteral("gjpqy(")).bottom();
    const qreal continuationPitch = std::round(fm.lineSpacing() + 1);
    const qreal blankExtra = std::round(0.6 * fm.lineSpacing());

    bool ok = true;
    qreal natural = 0;
    int gaps = 0;
    // Besides measuring, this pass raises the extents stored in the boxes; the painting pass
    // relies on those raised values.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line &l = lines[i];
        if (!l.box) {
            natural += blankExtra;
            continue;
        }
        // Only notes the failure and goes on, so that one run reports every line that is too wide.
        // The number printed counts blank lines and wrapped pieces too.
        if (l.indent + l.box->width > kRightLimit) {
            std::fprintf(stderr, "line %zu is %.0f px too wide\n", i + 1,
                         l.indent + l.box->width - kRightLimit);
            ok = false;
        }
        l.box->ascent = std::max(l.box->ascent, textAscent);
        l.box->descent = std::max(l.box->descent, textDescent);
        if (l.continuation) {
            // Same extents as the line before, so the pitch is all it adds.
            natural += continuationPitch;
        } else {
            natural += l.box->ascent + l.box->descent;
            // Counts exactly the places where the second pass inserts a gap: before each line with
            // a box that is neither the first entry nor a continuation.
            gaps += i > 0 ? 1 : 0;
        }
    }
    const qreal freeSpace = (kBottomLimit - kTop) - natural;
    // Demands at least 4 px per gap; 20 gaps would need 80 px free. Content taller than the page
    // makes freeSpace negative and fails here too.
    if (freeSpace < gaps * 4.0) {
        std::fprintf(stderr, "content is too tall (%.0f px free)\n", freeSpace);
        ok = false;
    }
    if (!ok)
        return 1;
    const qreal gap = freeSpace / gaps;

    // With scale 2 the image has 1374 × 1570 pixels, but the pixel ratio keeps the painter's
    // coordinates at 687 × 785, so the layout above holds unchanged. The density grows alike,
    // which keeps the printed size.
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.setDotsPerMeterX(kDotsPerMeter * scale);
    image.setDotsPerMeterY(kDotsPerMeter * scale);
    // A new QImage has undefined pixels, so the ground must be filled before painting.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);

    qreal y = kTop; // bottom of the ink drawn so far
    qreal baseline = 0;
    qreal extra = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        if (!l.box) {
            extra += blankExtra;
            continue;
        }
        if (l.continuation) {
            // Counts from the previous baseline, not from the ink, which keeps the pitch within a
            // paragraph even.
            baseline += continuationPitch;
        } else {
            // Blank lines draw nothing themselves; their height waits in extra until the next
            // paragraph.
            if (i > 0)
                y += gap + extra;
            baseline = std::round(y + l.box->ascent);
        }
        extra = 0;
        l.box->paint(p, l.indent, baseline);
        y = baseline + l.box->descent;
    }
    p.end();

    // The gaps were chosen to end at the limit, but each rounded baseline is carried on in y, so
    // the roundings can add up. One pixel of that is tolerated.
    if (y > kBottomLimit + 1) {
        std::fprintf(stderr, "content ends at %.0f, below %d\n", y, kBottomLimit);
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
