// Where and under which name the program saves a file the user asks for:
// the start folder "Daten", the save dialog and the question before an
// existing file is replaced. Pictures, values and the trial log all save
// through here, so they behave alike.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The program's folder, where "Daten" goes when it can; ends with "/".
// Normally the executable's folder; tests put it elsewhere (empty: back to
// the executable's).
QString ProgramFolder();
void SetProgramFolder(const QString &folder);

// The folder that holds "Daten", ending with "/": programFolder when
// "Daten" is a folder there or can be made there (it is made), otherwise
// personalFolder, as for a program installed in a read-only folder.
QString DataFolderBase(const QString &programFolder, const QString &personalFolder);

// The user's own folder for "Daten", as the desktop names them: pictures
// when that folder exists, else documents when that one does, else home.
// None is created.
QString PersonalFolder();

// "Daten" in DataFolderBase, ending with "/": made when it can be (a failure
// is passed over). Where the save dialog opens.
QString DataFolder();

struct TSaveFileRequest {
    QString filter;      // "Description|*.ext|Description|*.ext"
    QString defaultExt;  // without the dot
    int filterIndex = 1; // 1-based
    QString fileName;    // proposed name
};

// Makes "Daten" in DataFolderBase the current folder (creating it when it
// can; a failure is passed over), runs the save dialog there and asks
// "Überschreiben?" for an existing file. nullopt: the user cancelled, gave
// no name or would not replace the file.
std::optional<QString> AskSaveFileName(QObject *owner, const TSaveFileRequest &request);

// The extension of a file name: from the last dot of its last path
// component on, dot included; empty when there is none.
QString ExtensionOf(const QString &fileName);
