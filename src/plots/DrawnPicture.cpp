/*
 * Draws one picture into two targets through the shared Paint: the control's own bitmap in Redraw,
 * and a caller's QPainter in DrawVector. A resize leads to Redraw, which first makes the bitmap
 * fit the control. DrawVector takes its size from that bitmap, so without one it draws nothing.
 */
#include "plots/DrawnPicture.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TDrawnPicture::TDrawnPicture(QWidget *parent) : vcl::TImage(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 200);
}

void TDrawnPicture::Paint(vcl::TCustomCanvas &canvas, QSize size)
{
    // The canvas keeps its pen, brush and font between drawings, so they are reset here; otherwise
    // what one OnPaint set would carry into the next.
    canvas.Pen() = vcl::TPen{};
    canvas.Pen().Width = 2;
    canvas.Brush() = vcl::TBrush{};
    canvas.Font() = vcl::TFont{};
    canvas.Font().Size = 12;
    canvas.Font().Color = vcl::clBlack;
    canvas.Rectangle(0, 0, size.width(), size.height());
    if (OnPaint)
        OnPaint(canvas, size);
}

void TDrawnPicture::Redraw()
{
    // A QImage with a zero side is null, so a control 0 wide and 40 high still gets a 1 x 40
    // bitmap.
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (!HasBitmap() || Bitmap().size() != size) {
        QImage white(size, QImage::Format_RGB32);
        white.fill(Qt::white);
        SetPicture(white);
    }
    vcl::TCanvas &canvas = Canvas();
    const vcl::TCanvasBatch batch(canvas);
    Paint(canvas, size);
}

void TDrawnPicture::DrawVector(QPainter &painter)
{
    if (!HasBitmap())
        return;
    vcl::TPainterCanvas canvas(painter, Bitmap().size());
    Paint(canvas, Bitmap().size());
}

void TDrawnPicture::resizeEvent(QResizeEvent *event)
{
    vcl::TImage::resizeEvent(event);
    Redraw();
}

// The focus frame is the widget's, not the picture's: it is never saved.
void TDrawnPicture::paintEvent(QPaintEvent *event)
{
    vcl::TImage::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}

void TDrawnPicture::focusInEvent(QFocusEvent *event)
{
    vcl::TImage::focusInEvent(event);
    update();
}

void TDrawnPicture::focusOutEvent(QFocusEvent *event)
{
    vcl::TImage::focusOutEvent(event);
    update();
}

void DashedLine(vcl::TCustomCanvas &canvas, int x1, int x2, int y, int dash, int gap)
{
    // The last dash is cut at x2: from 0 to 20 with dash 8 and gap 5 it draws 0 to 8 and 13 to 20.
    // dash + gap must be positive, or x never reaches x2.
    for (int x = x1; x < x2; x += dash + gap) {
        canvas.MoveTo(x, y);
        canvas.LineTo(std::min(x + dash, x2), y);
    }
}
