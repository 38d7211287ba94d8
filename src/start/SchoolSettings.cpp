#include "start/SchoolSettings.h"

#include <AppIdentity.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

QStringList SchoolSettingsDirs()
{
    const QString env = qEnvironmentVariable("XDG_CONFIG_DIRS");
    QStringList dirs;
    for (const QString &d : env.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d)) // relative entries are invalid by the XDG rules
            dirs << d;
    if (dirs.isEmpty())
        dirs << QStringLiteral("/etc/xdg");
    return dirs;
}

QString SchoolSettingsFile(const QStringList &dirs)
{
    for (const QString &d : dirs) {
        const QString file = d + QStringLiteral("/" WASSERSTOFF_APP_ID "/schule.conf");
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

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
    const QString file = SchoolSettingsFile(dirs);
    if (file.isEmpty())
        return s;
    // Only read: nothing is ever set, so QSettings writes nothing back.
    QSettings ini(file, QSettings::IniFormat);
    // Group and key in any case, as a hand-written file may have them.
    for (const QString &group : ini.childGroups()) {
        bool *value = nullptr;
        QLatin1String wanted;
        if (group.compare(QLatin1String("Auswertung"), Qt::CaseInsensitive) == 0) {
            value = &s.exactValues;
            wanted = QLatin1String("ExakteWerte");
        } else if (group.compare(QLatin1String("Sitzung"), Qt::CaseInsensitive) == 0) {
            value = &s.keepSession;
            wanted = QLatin1String("Merken");
        } else {
            continue;
        }
        ini.beginGroup(group);
        for (const QString &key : ini.childKeys())
            if (key.compare(wanted, Qt::CaseInsensitive) == 0)
                *value = !Off(ini.value(key).toString());
        ini.endGroup();
    }
    return s;
}
