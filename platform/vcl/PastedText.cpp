/*
 * Turns a clipboard or drag offer into plain text, preferring the offer's own text to its HTML.
 * HTML is first checked for size and nesting depth, which decides between Qt's reader and the tag
 * stripper here. The depth count and the stripper both walk the string with TagAt and resume at
 * the end it reports, and both jump over scripts and styles with EndOfRawText. No state is kept
 * between calls.
 */
#include "PastedText.h"

#include <QMimeData>
#include <QTextDocumentFragment>

#include <algorithm>
#include <array>

namespace vcl {

namespace {

// These have no end tag, so counting them would raise the depth without ever lowering it again.
constexpr std::array kVoidElements{u"area",  u"base", u"br",   u"col",   u"embed",  u"hr",    u"img",
                                   u"input", u"link", u"meta", u"param", u"source", u"track", u"wbr"};
constexpr std::array kBlockElements{u"address", u"blockquote", u"dd",    u"div", u"dl", u"dt", u"h1",
                                    u"h2",      u"h3",         u"h4",    u"h5",  u"h6", u"li", u"ol",
                                    u"p",       u"pre",        u"table", u"tr",  u"ul"};

template <std::size_t N> bool OneOf(QStringView name, const std::array<const char16_t *, N> &names)
{
    return std::any_of(names.begin(), names.end(),
                       [name](const char16_t *n) { return name.compare(QStringView(n), Qt::CaseInsensitive) == 0; });
}

// One tag from the '<' at `at`: its name, whether it closes, whether it
// closes itself, and where it ends (after its '>', or the end of html).
struct Tag {
    QStringView name;
    bool closing = false;
    bool selfClosing = false;
    bool markup = false; // a comment, <!DOCTYPE ...> or <?...?>
    qsizetype end = 0;
};

// The returned end lies past at, so a caller that resumes there makes progress. The name is a view
// into html and must not outlive it.
Tag TagAt(QStringView html, qsizetype at)
{
    Tag tag;
    qsizetype i = at + 1;
    if (html.mid(i).startsWith(u"!--")) {
        const qsizetype close = html.indexOf(u"-->", i + 3);
        tag.markup = true;
        tag.end = close < 0 ? html.size() : close + 3;
        return tag;
    }
    if (i < html.size() && (html[i] == u'!' || html[i] == u'?'))
        tag.markup = true;
    if (i < html.size() && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < html.size() && (html[i].isLetterOrNumber() || html[i] == u'-' || html[i] == u':'))
        ++i;
    tag.name = html.mid(nameStart, i - nameStart);
    // Attribute values may hold '>'.
    QChar quote;
    for (; i < html.size(); ++i) {
        const QChar c = html[i];
        // Inside a quoted value only the same quote character counts, so the tag in <a
        // title="x>y"> ends at the second '>'.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            // For "<>" the character before is the '<' itself, so the index never falls before the
            // tag.
            tag.selfClosing = html[i - 1] == u'/';
            tag.end = i + 1;
            return tag;
        }
    }
    // An unfinished tag takes the rest of the input, which ends the caller's loop.
    tag.end = html.size();
    return tag;
}

// A script or style: its content is neither text nor tags.
bool HoldsNoMarkup(const Tag &tag)
{
    return !tag.closing && !tag.selfClosing &&
           (tag.name.compare(u"script", Qt::CaseInsensitive) == 0 ||
            tag.name.compare(u"style", Qt::CaseInsensitive) == 0);
}

// After the end tag of such an element whose content starts at `from`.
qsizetype EndOfRawText(QStringView html, const Tag &tag, qsizetype from)
{
    // In <script>if (a<b)</script>x the search passes over "<b" and finds "</script"; TagAt then
    // moves past its '>', so reading resumes at x.
    const qsizetype close = html.indexOf(QStringLiteral("</") + tag.name.toString(), from, Qt::CaseInsensitive);
    return close < 0 ? html.size() : TagAt(html, close).end;
}

// The character of "&name;" or "&#n;" at `at`, and where it ends; a lone
// '&' stands for itself.
QString EntityAt(QStringView html, qsizetype at, qsizetype &end)
{
    // Set first, so that each return of a plain '&' consumes one character and what follows is
    // read as ordinary text: "&foo;" comes out unchanged.
    end = at + 1;
    // Looked for nearby only, so that many a lone '&' stays linear.
    const qsizetype near = html.mid(at, 12).indexOf(u';');
    if (near < 0)
        return QStringLiteral("&");
    const qsizetype semicolon = at + near;
    const QStringView name = html.mid(at + 1, semicolon - at - 1);
    QString text;
    if (name.startsWith(u'#')) {
        bool ok = false;
        // "&#x41;" has the name "#x41": two characters are skipped and 41 is read in base 16,
        // giving 65, 'A'. "&#65;" skips one and reads base 10.
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                  : name.mid(1).toUInt(&ok, 10);
        const char32_t point = code;
        // Zero and numbers above the last Unicode code point leave text empty, so the '&' is kept
        // literally.
        if (ok && code > 0 && code <= 0x10FFFF)
            text = QString::fromUcs4(&point, 1);
    } else {
        static const std::array<std::pair<const char16_t *, char16_t>, 6> named{
            {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", 0x00A0}}};
        for (const auto &[n, c] : named)
            if (name == QStringView(n))
                text = QChar(c);
    }
    if (text.isEmpty())
        return QStringLiteral("&");
    end = semicolon + 1;
    return text;
}

} // namespace

bool OffersText(const QMimeData *source) { return source != nullptr && (source->hasText() || source->hasHtml()); }

QString PlainTextOf(const QMimeData *source)
{
    if (source == nullptr)
        return {};
    // An offer may announce plain text and still deliver an empty string; the HTML is then tried.
    if (source->hasText()) {
        QString text = source->text();
        if (!text.isEmpty())
            return text;
    }
    if (!source->hasHtml())
        return {};
    const QString html = source->html();
    // Size is compared first, so an oversized text is not scanned for depth. HtmlDepth answers
    // limit + 1 for anything deeper, which is enough for this comparison.
    if (html.size() <= kMaxReadHtmlSize && HtmlDepth(html, kMaxReadHtmlDepth) <= kMaxReadHtmlDepth)
        return QTextDocumentFragment::fromHtml(html).toPlainText();
    return TextWithoutTags(html);
}

// Tracks the current depth and the greatest seen: <p><b>x</b></p> goes 1, 2, 1, 0 and gives 2. End
// tags are not matched by name, and an element left open keeps counting, so <p>a<p>b also gives 2.
// The loop stops once the limit is exceeded.
int HtmlDepth(QStringView html, int limit)
{
    int depth = 0;
    int deepest = 0;
    for (qsizetype i = html.indexOf(u'<'); i >= 0 && deepest <= limit; i = html.indexOf(u'<', i)) {
        const Tag tag = TagAt(html, i);
        i = tag.end;
        if (tag.markup || tag.name.isEmpty() || tag.selfClosing || OneOf(tag.name, kVoidElements))
            continue;
        if (HoldsNoMarkup(tag)) {
            i = EndOfRawText(html, tag, i);
            continue;
        }
        // Held at zero, or stray end tags at the start would hide nesting that follows them.
        if (tag.closing)
            depth = std::max(depth - 1, 0);
        else
            deepest = std::max(deepest, ++depth);
    }
    return std::min(deepest, limit + 1);
}

// Copies characters and turns tags into line breaks: "<p>a  b</p><p>c<br>d</p>" becomes "a b", "c"
// and "d" on three lines. Decoded entities go straight to the result and are not scanned again, so
// "&lt;b&gt;" stays visible as text.
QString TextWithoutTags(QStringView html)
{
    QString text;
    text.reserve(html.size() / 2);
    bool blank = false; // white space seen since the last character kept
    // Adds no break at the start or after another one, so the end of one block and the start of
    // the next make a single break.
    const auto breakLine = [&text, &blank] {
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        blank = false;
    };
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html[i];
        if (c == u'<') {
            const Tag tag = TagAt(html, i);
            i = tag.end;
            if (tag.markup || tag.name.isEmpty())
                continue;
            if (HoldsNoMarkup(tag)) {
                i = EndOfRawText(html, tag, i);
            } else if (tag.name.compare(u"br", Qt::CaseInsensitive) == 0) {
                // Added unconditionally, unlike a block's break, so two <br> in a row leave an
                // empty line.
                text += u'\n';
                blank = false;
            } else if (OneOf(tag.name, kBlockElements)) {
                breakLine();
            }
            continue;
        }
        if (c.isSpace()) {
            blank = true;
            ++i;
            continue;
        }
        // White space is written only when a further character arrives, so it vanishes before a
        // break, after one and at either end of the text.
        if (blank && !text.isEmpty() && !text.endsWith(u'\n'))
            text += u' ';
        blank = false;
        if (c == u'&') {
            qsizetype end = i;
            text += EntityAt(html, i, end);
            i = end;
        } else {
            text += c;
            ++i;
        }
    }
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace vcl
