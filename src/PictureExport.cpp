/*
 * Paints a picture into any painter and exports it as SVG or PDF. Both writers size the page from
 * the bitmap, let PaintPicture draw into a memory buffer, and hand the finished bytes to
 * WriteWhole. The target file is therefore not touched until drawing has ended, and failures to
 * begin painting or to write surface as an rtl::Exception naming the file.
 */
#include "PictureExport.h"

#include "UFunction.h"

#include <rtl/SysUtils.h>
#include <vcl/ExtCtrls.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {

[[noreturn]] void RaiseCreateError(const QString &fileName, const QString &reason)
{
    const QString full = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    throw rtl::Exception(QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(full, reason).toStdString());
}

// The whole file or nothing: a temporary beside the target, renamed over it.
void WriteWhole(const QString &fileName, const QByteArray &data)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        RaiseCreateError(fileName, file.errorString());
    if (file.write(data) != data.size()) {
        // Read before cancelWriting, which sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        RaiseCreateError(fileName, reason);
    }
    // The rename happens only here; until then an existing target keeps its old content.
    if (!file.commit())
        RaiseCreateError(fileName, file.errorString());
}

// Without a bitmap the size falls back to 1 x 1, so the page is never built from a missing
// picture.
QSize PictureSize(vcl::TImage *target)
{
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
    // Intersecting keeps a clip the caller has already set.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    // From here on drawing uses bitmap pixels as units: a 400 x 300 bitmap in an 800 x 600 rect is
    // scaled by 2 both ways.
    painter.scale(rect.width() / picture.width(), rect.height() / picture.height());
    // A plot redraws itself as vectors; another kind of image, or a plot whose DrawVector returns
    // false, is drawn as its bitmap.
    auto *plot = qobject_cast<TFunction *>(target);
    if (!plot || !plot->DrawVector(painter))
        painter.drawImage(picture, bitmap);
    painter.restore();
}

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
        QPainter painter;
        if (!painter.begin(&svg))
            RaiseCreateError(fileName, buffer.errorString());
        PaintPicture(painter, target, QRectF(QPointF(0, 0), QSizeF(size)));
        // Ending the painter completes the document in the buffer, so it must come before the
        // buffer is read.
        painter.end();
    }
    WriteWhole(fileName, buffer.data());
}

// One pixel of the picture is one point of the page.
void WritePdf(vcl::TImage *target, const QString &fileName)
{
    const QSize size = PictureSize(target);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // At 72 dpi one device unit is one point, so PaintPicture's coordinates fit the page size
        // set next.
        pdf.setResolution(72);
        // ExactMatch stops Qt from swapping the size for a standard page format close to it.
        pdf.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        // A margin would shrink the paintable area and shift the picture's origin.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (target)
            pdf.setTitle(target->Name());
        QPainter painter;
        if (!painter.begin(&pdf))
            RaiseCreateError(fileName, buffer.errorString());
        PaintPicture(painter, target, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
    }
    WriteWhole(fileName, buffer.data());
}
