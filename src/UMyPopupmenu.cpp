/*
 * Saves the picture that was clicked. PopupFor notes the sender as the target and opens the menu;
 * its entry runs SavePicture, which asks for a file name and writes the target's bitmap in the
 * format of its extension.
 */
#include "UMyPopupmenu.h"

#include "SaveFileName.h"

#include <vcl/PictureIO.h>

#include <QWidget>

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
    // A sender that is no TImage gives a null target, and SavePicture then returns without asking.
    FTarget = qobject_cast<vcl::TImage *>(Sender);
    Popup(X, Y);
}

void TMyPopupmenu::SavePicture(QObject *)
{
    if (!FTarget)
        return;
    const std::optional<QString> fileName =
        AskSaveFileName(this, {QStringLiteral("Bitmap|*.bmp|JPEG|*.jpg"), QStringLiteral("jpg"), 2, FTarget->Name()});
    if (!fileName)
        return;
    if (ExtensionOf(*fileName).compare(QLatin1String(".bmp"), Qt::CaseInsensitive) == 0)
        vcl::WriteBmp(FTarget->Bitmap(), *fileName);
    else
        vcl::WriteJpeg(FTarget->Bitmap(), *fileName, 90);
}
