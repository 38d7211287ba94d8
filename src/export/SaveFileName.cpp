/*
 * Finds the folder "Daten" and asks the user for a file name in it. AskSaveFileName gets the
 * folder from DataFolder, which chooses between the program's and the user's own folder through
 * DataFolderBase, then runs the dialog and the overwrite question. Nothing is written here beyond
 * the folder itself; the caller creates the file.
 */
#include "export/SaveFileName.h"

#include <vcl/Dialogs.h>
#include <vcl/ExtDlgs.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString gProgramFolder;

QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString ProgramFolder()
{
    return WithSlash(gProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : gProgramFolder);
}

void SetProgramFolder(const QString &folder) { gProgramFolder = folder; }

QString DataFolderBase(const QString &programFolder, const QString &personalFolder)
{
    QString program = WithSlash(programFolder);
    // The test has a side effect: mkdir is tried when the folder is missing, and its success
    // decides. A plain file named "Daten" fails both halves and leads to personalFolder.
    if (QFileInfo(program + QStringLiteral("Daten")).isDir() || QDir(program).mkdir(QStringLiteral("Daten")))
        return program;
    return WithSlash(personalFolder);
}

QString PersonalFolder()
{
    // writableLocation can name a folder that does not exist, hence the isDir test before one is
    // taken.
    for (const auto location : {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation}) {
        QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

QString ExtensionOf(const QString &fileName)
{
    const QString last = QFileInfo(fileName).fileName();
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    // Taken from the last component, so a dot in a folder's name does not count: "v1.2/Bild" gives
    // nothing, "a.tar.gz" gives ".gz".
    return dot < 0 ? QString() : last.mid(dot);
}

QString DataFolder()
{
    const QString base = DataFolderBase(ProgramFolder(), PersonalFolder());
    // Matters for the personal folder, which DataFolderBase returns without making "Daten" in it.
    QDir(base).mkdir(QStringLiteral("Daten")); // an existing folder or a failure: go on alike
    return base + QStringLiteral("Daten/");
}

std::optional<QString> AskSaveFileName(QObject *owner, const TSaveFileRequest &request)
{
    vcl::TSavePictureDialog dialog(owner);

    const QString data = DataFolder();
    // The slash has to go first: path() of "/x/Daten/" is "/x/Daten", of "/x/Daten" it is "/x".
    // The current folder is the whole process's and is not set back here.
    if (!QDir::setCurrent(data)) // "Daten" could not be made: the folder it would be in
        QDir::setCurrent(QFileInfo(data.chopped(1)).path());

    dialog.SetInitialDir(data);
    dialog.SetFilter(request.filter);
    dialog.SetDefaultExt(request.defaultExt);
    dialog.SetFilterIndex(request.filterIndex);
    dialog.SetFileName(request.fileName);

    if (!dialog.Execute())
        return std::nullopt;
    const QString fileName = dialog.FileName();
    if (fileName.isEmpty())
        return std::nullopt;
    // A folder of that name is no file to overwrite; creating the file fails.
    const QFileInfo existing(fileName);
    if (existing.exists() && !existing.isDir() && !vcl::Confirm(QCoreApplication::translate("SaveFileName", "Überschreiben?")))
        return std::nullopt;
    return fileName;
}
