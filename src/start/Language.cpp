/*
 * Keeps the program's language in one file-level variable and picks what depends on a language:
 * picture resources, the licence text and single translated texts. DesktopLanguage and
 * LanguageNamed only work out a value; nothing changes for Language() until SetLanguage stores it.
 * The functions that take a TLanguage go by that argument, so they can answer for a language the
 * program is not running in.
 */
#include "start/Language.h"

#include <QFile>
#include <QLocale>
#include <QTranslator>

// The resources of the static app library, which the linker would drop.
static void InitResources() { Q_INIT_RESOURCE(resources); }
// Q_INIT_RESOURCE must not be used inside a namespace, so these helpers stand outside the one
// below.
static void InitTranslations() { Q_INIT_RESOURCE(app_translations); }

namespace {

TLanguage TheLanguage = TLanguage::German;

} // namespace

TLanguage Language() { return TheLanguage; }

void SetLanguage(TLanguage language) { TheLanguage = language; }

TLanguage DesktopLanguage(const QStringList &uiLanguages)
{
    if (uiLanguages.isEmpty())
        return TLanguage::German;
    // Only the first entry counts: a list of "fr", "en" gives German.
    return QLocale(uiLanguages.constFirst()).language() == QLocale::English ? TLanguage::English
                                                                             : TLanguage::German;
}

TLanguage DesktopLanguage() { return DesktopLanguage(QLocale::system().uiLanguages()); }

std::optional<TLanguage> LanguageNamed(QStringView name)
{
    const QStringView code = name.trimmed();
    if (code.compare(u"en", Qt::CaseInsensitive) == 0)
        return TLanguage::English;
    if (code.compare(u"de", Qt::CaseInsensitive) == 0)
        return TLanguage::German;
    return std::nullopt;
}

QString LanguageCode(TLanguage language)
{
    return language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("de");
}

TTheoryPictureResources TheoryPictureResources(TLanguage language)
{
    InitResources();
    if (language == TLanguage::English)
        return {QStringLiteral(":/theory_en.argb32"), QStringLiteral(":/theory_en@2x.png")};
    return {QStringLiteral(":/theory.argb32"), QStringLiteral(":/theory@2x.png")};
}

QString LicenseNotice(TLanguage language)
{
    InitResources();
    QFile f(language == TLanguage::English ? QStringLiteral(":/license_en.txt") : QStringLiteral(":/license_de.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString Translated(TLanguage language, const char *context, const char *source)
{
    if (language == TLanguage::English) {
        // Loaded once, at the first request for English; a failed load is remembered as well and
        // not tried again.
        static QTranslator english;
        static const bool loaded = [] {
            InitTranslations();
            return english.load(QStringLiteral(":/i18n/wasserstoff_en.qm"));
        }();
        // An empty result means there is no translation, so the German source is returned.
        if (loaded)
            if (QString text = english.translate(context, source); !text.isEmpty())
                return text;
    }
    return QString::fromUtf8(source);
}
