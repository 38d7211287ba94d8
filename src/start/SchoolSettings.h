// What a school fixes for every user of a machine, in a file only an
// administrator can write: <dir>/de.wasserstoff_lehre.wasserstoff/schule.conf
// for the first dir of $XDG_CONFIG_DIRS (default /etc/xdg) that holds one.
// The user's own config folder does not count, so a student cannot undo it.
// The program only reads it and writes no settings of its own.
//
//   [Auswertung]
//   ExakteWerte=aus
//   [Sitzung]
//   Merken=aus
#pragma once

#include <QString>
#include <QStringList>

struct TSchoolSettings {
    // "Exakte Werte zeigen", "Exakte Lösung zeigen" and every column that
    // compares with the exact levels are offered.
    bool exactValues = true;
    // The session is kept between starts; off for shared accounts, where
    // the next student should not find the last one's work.
    bool keepSession = true;
};

// The system's config folders, most important first.
QStringList SchoolSettingsDirs();
// The file that counts, empty when there is none.
QString SchoolSettingsFile(const QStringList &dirs = SchoolSettingsDirs());
TSchoolSettings ReadSchoolSettings(const QStringList &dirs = SchoolSettingsDirs());
