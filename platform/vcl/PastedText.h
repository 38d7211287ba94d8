// The plain text a paste or drop inserts, found quickly whatever the offer
// holds: Qt's HTML reader takes time quadratic in the nesting depth (15 s
// for 20,000 nested inline tags), and the clipboard's owner may be another
// program that sends its data slowly or never.
#pragma once

#include <QString>
#include <QStringView>

class QMimeData;

namespace vcl {

// Rich text beyond either bound is not given to Qt's reader.
constexpr int kMaxReadHtmlDepth = 256;
constexpr qsizetype kMaxReadHtmlSize = 256 * 1024;

// Whether source offers text at all, from its formats alone: no data is
// fetched, so a right-click or a drag over the field never waits for it.
bool OffersText(const QMimeData *source);

// The offer's own plain text when it has one; else its HTML as plain
// text, through Qt's reader within the bounds and by TextWithoutTags
// beyond them; else nothing.
QString PlainTextOf(const QMimeData *source);

// How deeply the elements of html nest, counted up to limit + 1 in one
// pass; void elements and "<x/>" do not nest.
int HtmlDepth(QStringView html, int limit);

// html without its tags, comments, scripts and styles, in one pass: the
// common entities read, white space collapsed as a browser does, a line
// break for <br> and the end of a block.
QString TextWithoutTags(QStringView html);

} // namespace vcl
