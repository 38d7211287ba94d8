// --zoom for a projector: the factor fitted to the screen before Qt's
// application object exists, and what the window then says of it.
#pragma once

#include <QSize>
#include <QString>

// The least window in which every control of every page shows: the
// licence page's button ends 537 pixels down, the theory page's 843 to the
// right, under the tabs and inside the page margins.
inline constexpr QSize kLeastWindow(860, 580);

// The factor asked for and the one the window got.
struct TZoom {
    double wanted = 1;
    double factor = 1;
    bool Lowered() const { return factor < wanted; }
};

// The largest factor up to wanted, in hundredths and at least 1, under
// which a window of least pixels fits on the available part of a screen,
// both in device pixels of a screen scaled by screenScale already. Qt
// scales the screen's sizes to whole pixels, and the window that takes one
// of them back to whole device pixels: that must not come out a pixel
// larger than the screen (1024 / 1.19 = 860.5 gives 861, and 1025 again).
double FittingZoom(double wanted, QSize screen, QSize available, double screenScale = 1, QSize least = kLeastWindow);

// Fits wanted to the primary screen, which a short-lived application
// object made of argc, argv reads, and hands the factor to Qt
// (QT_SCALE_FACTOR, multiplied with one set already). Before the
// application object.
TZoom ApplyZoom(int argc, char *argv[], double wanted);

// The window title with the factor it got when the factor was lowered (the
// title itself otherwise).
QString ZoomedCaption(const QString &caption, const TZoom &zoom);
