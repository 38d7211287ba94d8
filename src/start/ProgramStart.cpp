/*
 * Sets up the language and its translators first, through the FTexts member, and then the version,
 * desktop file name and decimal separator. The translators are members, so they stay installed
 * just as long as the object lives.
 */
#include "start/ProgramStart.h"

#include <AppIdentity.h>
#include <rtl/SysUtils.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

// The translations' resource, made by the build in the static app library.
static void InitTranslations() { Q_INIT_RESOURCE(app_translations); }

// FBefore takes the old language before the body replaces it.
TProgramTexts::TProgramTexts(TLanguage language) : FBefore(Language())
{
    SetLanguage(language);
    if (language == TLanguage::English) {
        InitTranslations();
        if (FProgramTexts.load(QStringLiteral(":/i18n/wasserstoff_en.qm")))
            QCoreApplication::installTranslator(&FProgramTexts);
        // Qt's built-in texts are English already and need no translator.
        return;
    }
    if (FQtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&FQtTexts);
}

TProgramTexts::~TProgramTexts() { SetLanguage(FBefore); }

TProgramStart::TProgramStart(TLanguage language) : FTexts(language)
{
    QApplication::setApplicationVersion(QStringLiteral(WASSERSTOFF_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(WASSERSTOFF_APP_ID));
    // The number format follows the regional settings, whatever the language.
    const QString point = QLocale::system().decimalPoint();
    // A separator that is not one ASCII character, such as the Arabic U+066B, becomes a comma.
    rtl::SetDecimalSeparator(point.size() == 1 && point.at(0).unicode() < 128 ? point.at(0).toLatin1() : ',');
}
