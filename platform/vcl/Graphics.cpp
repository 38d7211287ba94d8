#include "Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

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

void TCanvas::Record(TCanvasCall::Kind kind, int x1, int y1, int x2, int y2, const QString &text)
{
    if (FRecorder)
        FRecorder->push_back({kind, x1, y1, x2, y2, text, FPen, FBrush, FFont});
}

// Placeholder rasterisation through QPainter; exact pixel rules follow.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Record(TCanvasCall::Kind::Rectangle, x1, y1, x2, y2);
    QPainter p(&FImage);
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), QColor(ColorToRgb(FBrush.Color)));
    if (FOnChange)
        FOnChange();
}

void TCanvas::MoveTo(int x, int y)
{
    Record(TCanvasCall::Kind::MoveTo, x, y, x, y);
    FPenPos = {x, y};
}

void TCanvas::LineTo(int x, int y)
{
    Record(TCanvasCall::Kind::LineTo, FPenPos.x(), FPenPos.y(), x, y);
    QPainter p(&FImage);
    p.setPen(QPen(QColor(ColorToRgb(FPen.Color)), FPen.Width));
    p.drawLine(FPenPos, QPoint(x, y));
    FPenPos = {x, y};
    if (FOnChange)
        FOnChange();
}

static QFont CanvasFont(const TFont &f)
{
    QFont font(f.Name.isEmpty() ? QStringLiteral("Sans Serif") : f.Name);
    font.setPixelSize((f.Size * 96 + 36) / 72);
    font.setUnderline((f.Style & Styles(fsUnderline)) != 0);
    font.setBold((f.Style & Styles(fsBold)) != 0);
    font.setItalic((f.Style & Styles(fsItalic)) != 0);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QSize TCanvas::TextExtent(const QString &text) const
{
    QFontMetrics fm(CanvasFont(FFont));
    return {fm.horizontalAdvance(text), fm.height()};
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    Record(TCanvasCall::Kind::TextOut, x, y, x, y, text);
    const QFont font = CanvasFont(FFont);
    QFontMetrics fm(font);
    QPainter p(&FImage);
    p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), QColor(ColorToRgb(FBrush.Color)));
    p.setFont(font);
    p.setPen(QColor(ColorToRgb(FFont.Color)));
    p.drawText(x, y + fm.ascent(), text);
    FPenPos = {x + fm.horizontalAdvance(text), y};
    if (FOnChange)
        FOnChange();
}

} // namespace vcl
