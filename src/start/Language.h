// The language the program speaks, chosen once at start, and what is picked
// by it rather than translated: the theory picture and the licence notice.
// German is the language of the code's own texts; English comes from the
// translation in translations/.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

enum class TLanguage { German, English };

// The program's language; German until the start has chosen.
TLanguage Language();
void SetLanguage(TLanguage language);

// English when the first of the desktop's UI languages is English, German
// in every other case ("C" included).
TLanguage DesktopLanguage(const QStringList &uiLanguages);
TLanguage DesktopLanguage();

// "en" or "de" in any case, as the command line takes them.
std::optional<TLanguage> LanguageNamed(QStringView name);
QString LanguageCode(TLanguage language);

// The theory picture's resources: its pixels as the build stores them and
// the PNG for screens scaled by 2.
struct TTheoryPictureResources {
    QString pixels;
    QString fine;
};
TTheoryPictureResources TheoryPictureResources(TLanguage language = Language());

// A text of the code (German) in language, whichever language the program
// speaks: for what is read in either language, and for texts needed before
// Qt's application object exists.
QString Translated(TLanguage language, const char *context, const char *source);

// The licence notice of the "Lizenz" page, trimmed; English shows the
// licence's own English wording.
QString LicenseNotice(TLanguage language = Language());
