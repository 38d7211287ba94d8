// What the layer's controls are to a screen reader: the form is the one
// window (a frame), panels and radio groups are groupings, the page tabs
// are the tabs alone (no hidden scroll buttons), menu entries tell their
// keys and whether they can be checked. Focus events from what cannot have
// the focus (a hidden page, an item view without the focus) never leave
// the program.
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QAccessibleEvent;
class QAction;
class QObject;

namespace vcl {

// Once, before the first control is asked for its interface; every form
// calls it.
void InstallAccessibility();

// The key that runs a menu entry's command elsewhere (the window's own
// shortcut), told to screen readers; the menu does not show it.
void SetAccessibleShortcut(QAction *entry, const QKeySequence &key);
QKeySequence AccessibleShortcut(const QAction *entry);

// Called with each name change of an object that is watched (for a label
// whose text is its name); the object is not owned.
void WatchAccessibleName(QObject *object, std::function<void()> changed);

// Whether event would mislead a screen reader and is kept from it: a
// focus event from a hidden control or an item view without the focus.
bool MisleadsScreenReaders(QAccessibleEvent *event);

// Whether event is Qt's state change for a window's activation, which is
// kept from a screen reader: the bridge tells it from the window's own
// activation events, and Qt's state change can be stale.
bool TellsActivation(QAccessibleEvent *event);

// Tests: where the events that pass go instead of the platform's bridge
// (none: the bridge).
void SetAccessibilityEventSink(std::function<void(QAccessibleEvent *event)> sink);

} // namespace vcl
