/*
 * Runs the pictures' context menu: each entry acts on the target that SetTarget stored, which
 * PopupFor sets from the clicked object before the menu opens. Saving asks for a name first and
 * lets its extension choose the writer; printing lays out a page with PaintPage inside a callback
 * given to the preview. Saving values collects the sample table, asks for the file and then, for
 * long tables, how many lines to write. Target is a QPointer, so the handlers test it before use,
 * and a cancelled question ends an action without a file being written.
 */
#include "export/UMyPopupmenu.h"
#include "export/GermanDate.h"

#include "export/PictureExport.h"
#include "export/SaveFileName.h"
#include "plots/UFunction.h"

#include <vcl/Choice.h>
#include <vcl/PictureIO.h>
#include <vcl/Printers.h>

#include <QClipboard>
#include <QDate>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace {

// The names the pictures' files are offered under: the pictures' own names,
// in English the English words.
const char *const kPictureFileNames[] = {
    QT_TRANSLATE_NOOP("TMyPopupmenu", "Wahrscheinlichkeit"),
    QT_TRANSLATE_NOOP("TMyPopupmenu", "Energieleiter"),
    QT_TRANSLATE_NOOP("TMyPopupmenu", "Konvergenz"),
};

// Compares with the untranslated names and translates only on a match; a picture of another name
// keeps it. Saving, printing and the values file all propose their names through here.
QString FileNameOf(const vcl::TImage *picture)
{
    const QString name = picture->Name();
    for (const char *known : kPictureFileNames)
        if (name == QString::fromUtf8(known))
            return TMyPopupmenu::tr(known);
    return name;
}

} // namespace

QPoint MenuPointFor(QWidget *control, int x, int y)
{
    // Without a control the point is passed through as it is.
    return control ? control->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
}

TPictureFormat PictureFormatFor(const QString &fileName)
{
    const QString ext = ExtensionOf(fileName).toLower();
    if (ext == QLatin1String(".bmp"))
        return TPictureFormat::Bmp;
    if (ext == QLatin1String(".png"))
        return TPictureFormat::Png;
    if (ext == QLatin1String(".svg"))
        return TPictureFormat::Svg;
    if (ext == QLatin1String(".pdf"))
        return TPictureFormat::Pdf;
    return TPictureFormat::Jpeg;
}

// The BMP, PNG and JPEG cases read target directly, so it must not be null; SavePicture tests it
// before the call.
void WritePicture(vcl::TImage *target, TPictureFormat format, const QString &fileName)
{
    switch (format) {
    case TPictureFormat::Bmp:
        vcl::WriteBmp(target->Bitmap(), fileName);
        break;
    case TPictureFormat::Png:
        vcl::WritePng(target->Bitmap(), fileName);
        break;
    case TPictureFormat::Svg:
        WriteSvg(target, fileName);
        break;
    case TPictureFormat::Pdf:
        WritePdf(target, fileName);
        break;
    case TPictureFormat::Jpeg:
        vcl::WriteJpeg(target->Bitmap(), fileName, 90);
        break;
    }
}

void PaintPage(QPainter &painter, const QRectF &page, vcl::TImage *target, const QString &caption)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    painter.setFont(font);
    // Measured for the painter's own device: a printer has far more dots per inch than a screen,
    // and screen metrics would make the line height too small for the printed text.
    const QFontMetricsF metrics(font, painter.device());
    const qreal line = metrics.height();
    // Two line heights are kept free below the picture: half a line of gap, the caption, and half
    // a line to spare. With a page 1000 high and lines of 40, the picture gets 920 and the caption
    // lies from 940 to 980. A page lower than two lines leaves a height of 0, not a negative one.
    const QRectF room(page.left(), page.top(), page.width(), std::max<qreal>(0, page.height() - 2 * line));
    // The tighter side decides: 400 x 200 pixels in a room of 800 x 920 become 800 x 400. Spare
    // width is split on both sides, spare height stays below.
    const QSizeF size = QSizeF(target->Bitmap().size()).scaled(room.size(), Qt::KeepAspectRatio);
    const QRectF picture(QPointF(room.left() + (room.width() - size.width()) / 2, room.top()), size);
    PaintPicture(painter, target, picture);
    painter.setPen(Qt::black);
    const QRectF under(picture.left(), picture.bottom() + line / 2, picture.width(), line);
    painter.drawText(under, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(caption, Qt::ElideRight, std::max(page.width(), picture.width())));
}

TMyPopupmenu::TMyPopupmenu()
    : vcl::TPopupMenu(nullptr), FSaveItem(new vcl::TMenuItem(this)), FCopyItem(new vcl::TMenuItem(this)),
      FPrintItem(new vcl::TMenuItem(this)), FValuesItem(new vcl::TMenuItem(this)),
      FEarlierCurvesSeparator(nullptr), FEarlierCurvesItem(new vcl::TMenuItem(this))
{
    FSaveItem->SetCaption(tr("Bild speichern"));
    FSaveItem->OnClick = [this](QObject *sender) { SavePicture(sender); };
    Items().Add(FSaveItem);
    FCopyItem->SetCaption(tr("Bild kopieren"));
    FCopyItem->OnClick = [this](QObject *sender) { CopyPicture(sender); };
    // Shown only: the window's own shortcuts do the work, also with the menu closed.
    FCopyItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Items().Add(FCopyItem);
    FPrintItem->SetCaption(tr("Bild drucken …"));
    FPrintItem->OnClick = [this](QObject *sender) { PrintPicture(sender); };
    FPrintItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Items().Add(FPrintItem);
    FValuesItem->SetCaption(tr("Werte speichern …"));
    FValuesItem->OnClick = [this](QObject *sender) { SaveValues(sender); };
    Items().Add(FValuesItem);
    // Added between the two items because menu order is the order of adding. It is kept in a field
    // so that SetTarget can hide it along with the entry below it.
    FEarlierCurvesSeparator = addSeparator();
    FEarlierCurvesItem->SetCaption(tr("Frühere Kurven anzeigen"));
    FEarlierCurvesItem->setCheckable(true);
    Items().Add(FEarlierCurvesItem);
}

void TMyPopupmenu::SetTarget(vcl::TImage *target)
{
    // The pointer turns null by itself when the picture is destroyed, and the handlers then do
    // nothing.
    FTarget = target;
    // Only plots have samples and earlier curves.
    const bool plot = qobject_cast<TFunction *>(target) != nullptr;
    FValuesItem->setVisible(plot);
    FEarlierCurvesSeparator->setVisible(plot);
    FEarlierCurvesItem->setVisible(plot);
}

void TMyPopupmenu::PopupFor(int X, int Y, QObject *Sender)
{
    // A Sender that is no TImage gives a null target: the menu still opens, with the plot entries
    // hidden.
    SetTarget(qobject_cast<vcl::TImage *>(Sender));
    Popup(X, Y);
}

void TMyPopupmenu::SavePicture(QObject *)
{
    if (!FTarget)
        return;
    // Filter 2, counted from 1, is JPEG and has to match the default extension "jpg".
    const std::optional<QString> fileName =
        AskSaveFileName(this, {QStringLiteral("Bitmap|*.bmp|JPEG|*.jpg|PNG|*.png|SVG|*.svg|PDF|*.pdf"),
                               QStringLiteral("jpg"), 2, FileNameOf(FTarget)});
    if (!fileName)
        return;
    // The format follows the final name, not the filter chosen in the dialog: "Bild.PNG" is
    // written as PNG.
    WritePicture(FTarget, PictureFormatFor(*fileName), *fileName);
}

void TMyPopupmenu::CopyPicture(QObject *)
{
    // The clipboard gets the bitmap for plots too, not their vector drawing.
    if (FTarget)
        QGuiApplication::clipboard()->setImage(FTarget->Bitmap());
}

void TMyPopupmenu::PrintPicture(QObject *)
{
    if (!FTarget)
        return;
    const QString date = ShownDate(QDate::currentDate());
    const QString caption = OnCaption ? OnCaption(FTarget) : date;
    // The callback below holds this QPointer by value, so a picture destroyed before a page is
    // painted leaves the page unpainted instead of a dangling pointer.
    QPointer<vcl::TImage> target = FTarget;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FileNameOf(FTarget));
    // The page turned the picture's way; the dialog can still change it.
    const QSize size = FTarget->Bitmap().size();
    // A square picture counts as upright.
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // "Print to file" proposes the folder and name "Bild speichern" does, as
    // PDF; the file name alone must not turn the default printer into it.
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFileName(DataFolder() + FileNameOf(FTarget) + QStringLiteral(".pdf"));
    // QPrinter switches to PDF by itself on a file name ending in ".pdf", so the format is read
    // before that call and put back after it.
    printer.setOutputFormat(format);
    vcl::PrintWithPreview(printer, [target, caption](QPrinter &p) {
        if (!target)
            return;
        // The painter's origin is the printable area's corner.
        QPainter painter(&p);
        // Only the size of pageRect is used; its top left corner would add the margins a second
        // time.
        PaintPage(painter, QRectF(QPointF(0, 0), p.pageRect(QPrinter::DevicePixel).size()), target, caption);
    });
}

void TMyPopupmenu::SaveValues(QObject *)
{
    auto *plot = qobject_cast<TFunction *>(FTarget.data());
    if (!plot)
        return;
    // The columns only refer to their samples, so these must stay in place through both questions
    // until WriteSamplesCsv returns.
    const TSampleTable table =
        OnSampleColumns ? OnSampleColumns(plot) : TSampleTable{plot->XMax(), {{plot->Name(), plot->Samples()}}};
    const std::optional<QString> fileName =
        AskSaveFileName(this, {QStringLiteral("CSV|*.csv"), QStringLiteral("csv"), 1, FileNameOf(plot)});
    if (!fileName)
        return;
    // Steps, not samples: 1001 samples are 1000 steps. A first column without samples gives -1,
    // which ThinningStep answers with 1, so no question is asked.
    const std::int32_t count =
        table.columns.empty() ? 0 : static_cast<std::int32_t>(table.columns.front().samples.size()) - 1;
    const std::optional<std::int32_t> every = AskThinning(count);
    if (!every)
        return;
    WriteSamplesCsv(table, *fileName, *every);
}

std::optional<std::int32_t> AskThinning(std::int32_t count)
{
    const std::int32_t k = ThinningStep(count);
    // A step of 1 would make both answers the same.
    if (k == 1)
        return 1;
    const QString all = TMyPopupmenu::tr("Alle Werte (%1 Zeilen)").arg(SampleLines(count, 1));
    // For 25000 steps k is 25, and the two choices show 25001 and 1001 lines.
    const QString thinned = TMyPopupmenu::tr("Jeden %1. Wert (%2 Zeilen)").arg(k).arg(SampleLines(count, k));
    // A spreadsheet of a hundred thousand lines is rarely what is wanted.
    const bool thinnedFirst = count > kThinnedFirstAbove;
    const std::optional<int> chosen =
        vcl::Choose({TMyPopupmenu::tr("Werte speichern"),
                     TMyPopupmenu::tr("Die Rechnung hat %1 Schritte. Welche Werte sollen in die Datei?").arg(count),
                     thinnedFirst ? QStringList{thinned, all} : QStringList{all, thinned}, 0});
    if (!chosen)
        return std::nullopt;
    // The answer is a position in the list, whose order depends on thinnedFirst. Position 0 with
    // the thinned entry first, or position 1 with it second, makes both sides equal and gives k;
    // the other two cases give 1.
    return (*chosen == 0) == thinnedFirst ? k : 1;
}
