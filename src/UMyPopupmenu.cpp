#include "UMyPopupmenu.h"

#include <vcl/Dialogs.h>
#include <vcl/ExtDlgs.h>
#include <vcl/PictureIO.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

QString gProgramFolder;

QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// From the last dot of the last path component on, dot included.
QString ExtensionOf(const QString &fileName)
{
    const QString last = QFileInfo(fileName).fileName();
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : last.mid(dot);
}

} // namespace

QString ProgramFolder()
{
    return WithSlash(gProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : gProgramFolder);
}

void SetProgramFolder(const QString &folder) { gProgramFolder = folder; }

QPoint MenuPointFor(QWidget *control, int x, int y)
{
    return control ? control->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
}

TMyPopupmenu::TMyPopupmenu() : vcl::TPopupMenu(nullptr), FSaveItem(new vcl::TMenuItem(this))
{
    FSaveItem->SetCaption(QStringLiteral("Bild speichern"));
    FSaveItem->OnClick = [this](QObject *sender) { SavePicture(sender); };
    Items().Add(FSaveItem);
}

void TMyPopupmenu::PopupFor(int X, int Y, QObject *Sender)
{
    FTarget = qobject_cast<vcl::TImage *>(Sender);
    Popup(X, Y);
}

void TMyPopupmenu::SavePicture(QObject *)
{
    if (!FTarget)
        return;
    vcl::TSavePictureDialog dialog(this);

    const QString program = ProgramFolder();
    QDir::setCurrent(program);
    QDir(program).mkdir(QStringLiteral("Daten")); // an existing folder or a failure: go on alike
    const QString data = program + QStringLiteral("Daten/");
    QDir::setCurrent(data);

    dialog.SetInitialDir(data);
    dialog.SetFilter(QStringLiteral("Bitmap|*.bmp|JPEG|*.jpg"));
    dialog.SetDefaultExt(QStringLiteral("jpg"));
    dialog.SetFilterIndex(2);
    dialog.SetFileName(FTarget->Name());

    if (!dialog.Execute())
        return;
    const QString fileName = dialog.FileName();
    if (fileName.isEmpty())
        return;
    // A folder of that name is no file to overwrite; creating the file fails.
    const QFileInfo existing(fileName);
    if (existing.exists() && !existing.isDir() && !vcl::Confirm(QStringLiteral("Überschreiben?")))
        return;

    if (ExtensionOf(fileName).compare(QLatin1String(".bmp"), Qt::CaseInsensitive) == 0)
        vcl::WriteBmp(FTarget->Bitmap(), fileName);
    else
        vcl::WriteJpeg(FTarget->Bitmap(), fileName, 90);
}
