/*
 * Entries are Qt actions whose triggered signal passes OnClick to Fire, and the item list walks
 * the menu's own actions on each call.
 */
#include "Menus.h"
#include "Application.h"

namespace vcl {

TMenuItem::TMenuItem(QObject *owner) : QAction(owner)
{
    connect(this, &QAction::triggered, this, [this] { Fire(OnClick, this); });
}

void TMenuItems::Add(TMenuItem *item) { FMenu.addAction(item); }

int TMenuItems::Count() const
{
    int n = 0;
    for (QAction *a : FMenu.actions())
        if (qobject_cast<TMenuItem *>(a))
            ++n;
    return n;
}

TMenuItem *TMenuItems::operator[](int index) const
{
    int n = 0;
    // n advances on TMenuItem actions alone, so a separator does not shift the index; an index out
    // of range gives nullptr.
    for (QAction *a : FMenu.actions())
        if (auto *item = qobject_cast<TMenuItem *>(a); item && n++ == index)
            return item;
    return nullptr;
}

TPopupMenu::TPopupMenu(QWidget *parent) : QMenu(parent) {}

void TPopupMenu::Popup(int x, int y) { popup(QPoint(x, y)); }

} // namespace vcl
