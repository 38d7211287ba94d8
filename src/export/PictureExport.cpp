/*
 * Draws a picture into a rectangle of a painter, and writes it as an SVG or PDF file by running
 * that same drawing on a vector device. Both writers take the bitmap's size for their page, paint
 * through PaintOn into a QBuffer and hand the finished bytes to WriteFileAtomically. A painter
 * that cannot begin therefore raises before the named file is written.
 */
#include "export/PictureExport.h"

#include "plots/DrawnPicture.h"
#include "plots/UFunction.h"

#include <vcl/ExtCtrls.h>
#include <vcl/PictureIO.h>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace {

QSize PictureSize(vcl::TImage *target)
{
    // Without a bitmap the page still gets a size, one by one; PaintPicture then draws nothing on
    // it.
    return target && target->HasBitmap() ? target->Bitmap().size() : QSize(1, 1);
}

} // namespace

void PaintPicture(QPainter &painter, vcl::TImage *target, const QRectF &rect)
{
    if (!target || !target->HasBitmap())
        return;
    const QImage &bitmap = target->Bitmap();
    const QRectF picture(QPointF(0, 0), QSizeF(bitmap.size()));
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    // From here on one unit is one bitmap pixel: 400 x 300 pixels in a rect of 800 x 600 give a
    // factor of 2 both ways.
    painter.scale(rect.width() / picture.width(), rect.height() / picture.height());
    auto *plot = qobject_cast<TFunction *>(target);
    // A plot whose DrawVector returns false falls back to its bitmap, like a picture of neither
    // class.
    if (auto *drawn = qobject_cast<TDrawnPicture *>(target))
        drawn->DrawVector(painter);
    else if (!plot || !plot->DrawVector(painter))
        painter.drawImage(picture, bitmap);
    painter.restore();
}

namespace {

// The picture painted on device, a vector writer whose output goes to
// buffer; the writer is done with it once device is gone.
void PaintOn(QPaintDevice &device, const QBuffer &buffer, vcl::TImage *target, QSize size, const QString &fileName)
{
    QPainter painter;
    if (!painter.begin(&device))
        vcl::RaiseCreateError(fileName, buffer.errorString());
    PaintPicture(painter, target, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
}

} // namespace

void WriteSvg(vcl::TImage *target, const QString &fileName)
{
    const QSize size = PictureSize(target);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        if (target)
            svg.setTitle(target->Name());
        PaintOn(svg, buffer, target, size, fileName);
    }
    vcl::WriteFileAtomically(fileName, buffer.data());
}

// One pixel of the picture is one point of the page.
void WritePdf(vcl::TImage *target, const QString &fileName)
{
    const QSize size = PictureSize(target);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72);
        // At 72 dots per inch a device unit is a point. ExactMatch keeps Qt from taking a standard
        // paper size close to this one.
        pdf.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (target)
            pdf.setTitle(target->Name());
        PaintOn(pdf, buffer, target, size, fileName);
    }
    vcl::WriteFileAtomically(fileName, buffer.data());
}
