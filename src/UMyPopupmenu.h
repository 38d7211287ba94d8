// The right-click menu of the pictures: one entry that saves the picture
// last clicked as a BMP or JPEG file, by default in "Daten" beside the
// program.
#pragma once

#include <vcl/ExtCtrls.h>
#include <vcl/Menus.h>

#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;

class TMyPopupmenu : public vcl::TPopupMenu {
    Q_OBJECT
public:
    TMyPopupmenu();

    // (X, Y) in screen coordinates.
    void PopupFor(int X, int Y, QObject *Sender);

    void SavePicture(QObject *Sender);

private:
    QPointer<vcl::TImage> FTarget; // not owned
    vcl::TMenuItem *FSaveItem;     // owned by the menu
};

// The screen point of a press at (x, y) in control's own coordinates, where
// the menu for that press opens.
QPoint MenuPointFor(QWidget *control, int x, int y);
