// What a school fixes for every user of a machine, in files only an
// administrator can write: <dir>/de.wasserstoff_lehre.wasserstoff/schule.conf
// in any dir of $XDG_CONFIG_DIRS or in /etc/xdg, which counts also when
// $XDG_CONFIG_DIRS names others. A switch is off when any of these files
// switches it off, so another folder can add a lock but never undo one. The
// user's own config folder does not count, so a student cannot undo it.
// The program only reads them and writes no settings of its own.
//
//   [Auswertung]
//   ExakteWerte=aus
//   Konvergenz=aus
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
    // "Konvergenz untersuchen" with its table and picture is offered.
    bool convergenceStudy = true;
};

// The system's config folders, most important first: $XDG_CONFIG_DIRS, and
// systemDir after them unless named there.
QStringList SchoolSettingsDirs(const QString &systemDir = QStringLiteral("/etc/xdg"));
// The files there, in that order; the first, empty when there is none.
QStringList SchoolSettingsFiles(const QStringList &dirs = SchoolSettingsDirs());
QString SchoolSettingsFile(const QStringList &dirs = SchoolSettingsDirs());
TSchoolSettings ReadSchoolSettings(const QStringList &dirs = SchoolSettingsDirs());
