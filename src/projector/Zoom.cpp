#include "projector/Zoom.h"
#include "start/Language.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Qt scales a screen's size to whole pixels and a window's back to whole
// device pixels, each side rounded to the nearest: a window as large as the
// scaled screen may come out a device pixel larger than the screen.
int Scaled(int device, double scale) { return qRound(device * (1 / scale)); }
bool ComesBackWithin(int device, double scale) { return qRound(Scaled(device, scale) * scale) <= device; }

bool Fits(double factor, QSize screen, QSize available, double screenScale, QSize least)
{
    const double scale = factor * screenScale;
    for (const QSize size : {screen, available})
        if (!ComesBackWithin(size.width(), scale) || !ComesBackWithin(size.height(), scale))
            return false;
    return Scaled(available.width(), scale) >= least.width() && Scaled(available.height(), scale) >= least.height();
}

} // namespace

double FittingZoom(double wanted, QSize screen, QSize available, double screenScale, QSize least)
{
    if (available.isEmpty() || !(screenScale > 0) || Fits(wanted, screen, available, screenScale, least))
        return wanted;
    // In hundredths, from the largest that may fit down to 1, which leaves the
    // screen as it is.
    const double fits = std::min(available.width() / (screenScale * least.width()),
                                 available.height() / (screenScale * least.height()));
    for (int hundredths = static_cast<int>(std::floor(std::min(wanted, fits) * 100)); hundredths > 100; --hundredths)
        if (Fits(hundredths / 100.0, screen, available, screenScale, least))
            return hundredths / 100.0;
    return 1;
}

TZoom ApplyZoom(int argc, char *argv[], double wanted)
{
    bool ok = false;
    const double set = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    const double already = ok && set > 0 ? set : 1.0;
    QSize whole, available;
    double screenScale = 1;
    {
        QGuiApplication probe(argc, argv);
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            screenScale = screen->devicePixelRatio();
            whole = screen->geometry().size() * screenScale;
            available = screen->availableGeometry().size() * screenScale;
        }
    }
    const TZoom zoom{wanted, FittingZoom(wanted, whole, available, screenScale)};
    qputenv("QT_SCALE_FACTOR", QByteArray::number(zoom.factor * already));
    return zoom;
}

QString ZoomedCaption(const QString &caption, const TZoom &zoom)
{
    if (!zoom.Lowered())
        return caption;
    const QLocale locale(Language() == TLanguage::English ? QLocale::English : QLocale::German);
    return caption + QCoreApplication::translate("TZoom", " – %1-mal so groß (--zoom %2 passt nicht auf den Bildschirm)")
                         .arg(locale.toString(zoom.factor), locale.toString(zoom.wanted));
}
