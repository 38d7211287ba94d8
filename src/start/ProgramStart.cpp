#include "start/ProgramStart.h"

#include <AppIdentity.h>
#include <rtl/SysUtils.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

void InstallGermanQtTexts(QTranslator &texts)
{
    if (texts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&texts);
}

TProgramStart::TProgramStart()
{
    QApplication::setApplicationVersion(QStringLiteral(WASSERSTOFF_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(WASSERSTOFF_APP_ID));
    InstallGermanQtTexts(FQtTexts);
    const QString point = QLocale::system().decimalPoint();
    rtl::SetDecimalSeparator(point.size() == 1 && point.at(0).unicode() < 128 ? point.at(0).toLatin1() : ',');
}
