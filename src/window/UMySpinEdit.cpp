/*
 * Starts the field with a valid value and checks the text each time OnExit fires.
 */
#include "window/UMySpinEdit.h"

#include <vcl/Dialogs.h>
#include <rtl/SysUtils.h>

TMySpinEdit::TMySpinEdit(QWidget *parent, int left, int top, int width) : vcl::TSpinEdit(nullptr)
{
    setParent(parent);
    SetVisible(true);
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetText(QStringLiteral("5"));
    OnExit = [this](QObject *sender) { EditExit(sender); };
}

void TMySpinEdit::EditExit(QObject *)
{
    std::int32_t v = 0;
    // Text such as "abc", "0" or "-3" fails here.
    if (rtl::TryStrToInt(Text().toStdString(), v) && v > 0)
        return;
    vcl::MessageBeep();
    // Must come before the throw, which ends the method.
    SetFocus();
    throw rtl::Exception(ImpossibleValue());
}
