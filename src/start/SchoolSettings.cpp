#include "start/SchoolSettings.h"

#include <AppIdentity.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

QStringList SchoolSettingsDirs(const QString &systemDir)
{
    const QString env = qEnvironmentVariable("XDG_CONFIG_DIRS");
    QStringList dirs;
    for (const QString &d : env.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d)) // relative entries are invalid by the XDG rules
            dirs << d;
    // A student can set the variable: the system's folder counts all the same.
    if (!dirs.contains(systemDir) && !dirs.contains(systemDir + QLatin1Char('/')))
        dirs << systemDir;
    return dirs;
}

QStringList SchoolSettingsFiles(const QStringList &dirs)
{
    QStringList files;
    for (const QString &d : dirs) {
        const QString file = d + QStringLiteral("/" WASSERSTOFF_APP_ID "/schule.conf");
        if (QFileInfo(file).isFile() && !files.contains(file))
            files << file;
    }
    return files;
}

QString SchoolSettingsFile(const QStringList &dirs) { return SchoolSettingsFiles(dirs).value(0); }

namespace {

// Teachers write what they say: "aus", "nein", "false", "0" and "off" switch off.
bool Off(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("aus") || v == QLatin1String("nein") || v == QLatin1String("false") ||
           v == QLatin1String("0") || v == QLatin1String("off") || v == QLatin1String("no");
}

} // namespace

TSchoolSettings ReadSchoolSettings(const QStringList &dirs)
{
    TSchoolSettings s;
    for (const QString &file : SchoolSettingsFiles(dirs)) {
        // Only read: nothing is ever set, so QSettings writes nothing back.
        QSettings ini(file, QSettings::IniFormat);
        // Group and key in any case, as a hand-written file may have them;
        // a key switched off in any file stays off.
        for (const QString &group : ini.childGroups()) {
            const bool evaluation = group.compare(QLatin1String("Auswertung"), Qt::CaseInsensitive) == 0;
            const bool session = group.compare(QLatin1String("Sitzung"), Qt::CaseInsensitive) == 0;
            if (!evaluation && !session)
                continue;
            ini.beginGroup(group);
            for (const QString &key : ini.childKeys()) {
                if (!Off(ini.value(key).toString()))
                    continue;
                if (evaluation && key.compare(QLatin1String("ExakteWerte"), Qt::CaseInsensitive) == 0)
                    s.exactValues = false;
                if (evaluation && key.compare(QLatin1String("Konvergenz"), Qt::CaseInsensitive) == 0)
                    s.convergenceStudy = false;
                if (session && key.compare(QLatin1String("Merken"), Qt::CaseInsensitive) == 0)
                    s.keepSession = false;
            }
            ini.endGroup();
        }
    }
    return s;
}
