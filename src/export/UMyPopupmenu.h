// The right-click menu of the pictures: saving the picture last clicked as
// a BMP, JPEG, PNG, SVG or PDF file (by default in the folder "Daten"; see
// SaveFileName.h for where that is), copying it, printing it with a caption,
// and for the plots saving their samples as CSV.
#pragma once

#include "export/SampleExport.h"

#include <vcl/ExtCtrls.h>
#include <vcl/Menus.h>

#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;
class TFunction;

enum class TPictureFormat { Bmp, Jpeg, Png, Svg, Pdf };

// By the file name's extension, in any case; anything unknown is JPEG.
TPictureFormat PictureFormatFor(const QString &fileName);

// Writes target's picture in that format.
void WritePicture(vcl::TImage *target, TPictureFormat format, const QString &fileName);

// One printed page: the picture as large as the page allows with its aspect
// kept, and the caption in one line under it.
void PaintPage(QPainter &painter, const QRectF &page, vcl::TImage *target, const QString &caption);

class TMyPopupmenu : public vcl::TPopupMenu {
    Q_OBJECT
public:
    TMyPopupmenu();

    // (X, Y) in screen coordinates.
    void PopupFor(int X, int Y, QObject *Sender);

    // What the entries act on, as a right-click on it would set it; the
    // keyboard's way in.
    void SetTarget(vcl::TImage *target);
    vcl::TImage *Target() const { return FTarget; }
    // Checkable, under the rest and shown for plots only; what it switches
    // is the owner's.
    vcl::TMenuItem *EarlierCurvesItem() const { return FEarlierCurvesItem; }

    void SavePicture(QObject *Sender);
    void CopyPicture(QObject *Sender);
    void PrintPicture(QObject *Sender);
    void SaveValues(QObject *Sender);

    // The printed caption for a picture; without one only the date.
    std::function<QString(vcl::TImage *)> OnCaption;
    // The values saved for a plot; without one the plot's own samples
    // under its name.
    std::function<TSampleTable(TFunction *)> OnSampleColumns;

private:
    QPointer<vcl::TImage> FTarget; // not owned
    vcl::TMenuItem *FSaveItem;     // owned by the menu
    vcl::TMenuItem *FCopyItem;
    vcl::TMenuItem *FPrintItem;
    vcl::TMenuItem *FValuesItem;
    QAction *FEarlierCurvesSeparator;
    vcl::TMenuItem *FEarlierCurvesItem;
};

// For a values file of count steps: every sample (1) or every k-th one
// (about kThinnedLines lines, the first and the last always), asked when
// that makes a difference, the thinned one offered first above
// kThinnedFirstAbove steps; nullopt when cancelled.
inline constexpr std::int32_t kThinnedFirstAbove = 10000;
std::optional<std::int32_t> AskThinning(std::int32_t count);

// The screen point of a press at (x, y) in control's own coordinates, where
// the menu for that press opens.
QPoint MenuPointFor(QWidget *control, int x, int y);
