// Pop-up menu and its entries.
#pragma once

#include "Controls.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace vcl {

class TMenuItem : public QAction {
    Q_OBJECT
public:
    explicit TMenuItem(QObject *owner);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }

    // What choosing the entry does: OnClick, as an event handler.
    void Click() { trigger(); }

    TNotifyEvent OnClick;
};

class TPopupMenu;

// The entries of a menu, in order.
class TMenuItems {
public:
    explicit TMenuItems(TPopupMenu &menu) : FMenu(menu) {}
    void Add(TMenuItem *item);
    int Count() const;
    TMenuItem *operator[](int index) const;

private:
    TPopupMenu &FMenu;
};

class TPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TPopupMenu(QWidget *parent = nullptr);

    TMenuItems Items() { return TMenuItems(*this); }

    // Shows the menu with its top-left corner at the screen point (x, y)
    // and returns at once; a chosen entry runs its handler from the event
    // loop afterwards, as an outermost handler.
    void Popup(int x, int y);
};

} // namespace vcl
