#include "Accessible.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QAccessibleWidget>
#include <QHash>
#include <QWindow>
#include <QMenu>
#include <QPointer>
#include <QTabBar>

#include <vector>

namespace vcl {

namespace {

const char *const kShortcutProperty = "vclAccessibleShortcut";

QString WithoutAmpersands(QString text)
{
    // "&&" is a literal ampersand.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('&'))
            text.remove(i, 1);
    return text;
}

// --- the page tabs ---------------------------------------------------------

class TTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TTabAccessible(QTabBar *bar, int index) : FBar(bar), FIndex(index) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    bool isValid() const override { return FBar && FIndex < FBar->count(); }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(FBar.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    // As Qt's own tabs: the current one counts as focused.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s = parent()->state();
        s.focused = FIndex == FBar->currentIndex();
        s.selectable = true;
        s.selected = s.focused;
        return s;
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        return FBar->tabRect(FIndex).translated(FBar->mapToGlobal(QPoint(0, 0)));
    }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return WithoutAmpersands(FBar->tabText(FIndex));
        case QAccessible::Description:
            return FBar->tabToolTip(FIndex);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (isValid() && name == pressAction())
            FBar->setCurrentIndex(FIndex);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QTabBar> FBar;
    int FIndex;
};

// The tabs, and nothing else: Qt's own list counts its two scroll buttons
// as well, hidden or not, and a screen reader says "2 of 7".
class TTabBarAccessible : public QAccessibleWidget {
public:
    explicit TTabBarAccessible(QTabBar *bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TTabBarAccessible() override
    {
        for (QAccessible::Id id : FTabs)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Bar()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= Bar()->count())
            return nullptr;
        if (QAccessible::Id id = FTabs.value(index))
            return QAccessible::accessibleInterface(id);
        auto *tab = new TTabAccessible(Bar(), index);
        FTabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = FTabs.cbegin(); it != FTabs.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        return Bar()->hasFocus() ? child(Bar()->currentIndex()) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int index = Bar()->tabAt(Bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }
    // Named after the page shown, as Qt names it.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return WithoutAmpersands(Bar()->tabText(Bar()->currentIndex()));
        return QAccessibleWidget::text(t);
    }

private:
    QTabBar *Bar() const { return static_cast<QTabBar *>(widget()); }
    mutable QHash<int, QAccessible::Id> FTabs;
};

// --- menu entries ----------------------------------------------------------

QMenu *MenuOf(const QAction *action)
{
    for (QObject *o : action->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(o))
            return menu;
    return nullptr;
}

// An entry as Qt's own, plus what Qt leaves out: that it can be checked
// (so that "not checked" is said too) and the key of its command.
class TMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit TMenuItemAccessible(QAction *action) : FAction(action) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    bool isValid() const override { return FAction && MenuOf(FAction); }
    QObject *object() const override { return FAction; }
    QWindow *window() const override
    {
        QMenu *menu = isValid() ? MenuOf(FAction) : nullptr;
        return menu ? menu->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return isValid() ? QAccessible::queryAccessibleInterface(MenuOf(FAction)) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override
    {
        return FAction && FAction->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        QMenu *menu = MenuOf(FAction);
        if (!FAction->isVisible() || menu->isHidden())
            s.invisible = true;
        s.focusable = !FAction->isSeparator();
        s.focused = menu->activeAction() == FAction;
        s.disabled = !FAction->isEnabled();
        s.checkable = FAction->isCheckable();
        s.checked = FAction->isChecked();
        return s;
    }
    QRect rect() const override
    {
        QMenu *menu = isValid() ? MenuOf(FAction) : nullptr;
        if (!menu)
            return {};
        return menu->actionGeometry(FAction).translated(menu->mapToGlobal(QPoint(0, 0)));
    }
    QString text(QAccessible::Text t) const override
    {
        if (!FAction)
            return {};
        switch (t) {
        case QAccessible::Name:
            return WithoutAmpersands(FAction->text());
        // Qt's bridge does not tell "checkable": screen readers say a
        // checked entry's state, and from here that of one not checked.
        case QAccessible::Description:
            if (FAction->isCheckable() && !FAction->isChecked())
                return QCoreApplication::translate("vcl::Accessible", "nicht angehakt");
            return FAction->toolTip() == WithoutAmpersands(FAction->text()) ? QString() : FAction->toolTip();
        case QAccessible::Accelerator:
            return AccessibleShortcut(FAction).toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QStringList actionNames() const override
    {
        if (!FAction || FAction->isSeparator())
            return {};
        return {FAction->isCheckable() ? toggleAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (FAction && FAction->isEnabled() && (name == pressAction() || name == toggleAction()))
            FAction->trigger();
    }
    // Mnemonic, path and accelerator, as the desktop's toolkits give them.
    QStringList keyBindingsForAction(const QString &) const override
    {
        const QKeySequence key = FAction ? AccessibleShortcut(FAction) : QKeySequence();
        if (key.isEmpty())
            return {};
        return {QString(), QString(), DesktopKeyName(key)};
    }

private:
    // "<Control>s": the accelerator syntax of the desktop's toolkits.
    static QString DesktopKeyName(const QKeySequence &key)
    {
        const QKeyCombination k = key[0];
        QString out;
        if (k.keyboardModifiers() & Qt::ControlModifier)
            out += QStringLiteral("<Control>");
        if (k.keyboardModifiers() & Qt::ShiftModifier)
            out += QStringLiteral("<Shift>");
        if (k.keyboardModifiers() & Qt::AltModifier)
            out += QStringLiteral("<Alt>");
        return out + QKeySequence(k.key()).toString(QKeySequence::PortableText).toLower();
    }

    QPointer<QAction> FAction;
};

// Qt leaves pop-up windows out of the application's children. A screen
// reader then takes an open menu for an object that is gone and never
// says that a menu opened: open menus count among the children.
class TApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(OpenMenus().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const std::vector<QMenu *> menus = OpenMenus();
        const auto k = static_cast<std::size_t>(index - windows);
        return k < menus.size() ? QAccessible::queryAccessibleInterface(menus[k]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (const int index = QAccessibleApplication::indexOfChild(child); index >= 0)
            return index;
        const std::vector<QMenu *> menus = OpenMenus();
        for (std::size_t k = 0; k < menus.size(); ++k)
            if (child && child->object() == menus[k])
                return QAccessibleApplication::childCount() + int(k);
        return -1;
    }

private:
    static std::vector<QMenu *> OpenMenus()
    {
        std::vector<QMenu *> menus;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible() && !menu->parentWidget())
                menus.push_back(menu);
        return menus;
    }
};

// --- the factory -----------------------------------------------------------

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if (object == qApp && className == QLatin1String("QApplication"))
        return new TApplicationAccessible;
    auto *widget = qobject_cast<QWidget *>(object);
    // The window a screen reader takes for the application's: active or not.
    if (className == QLatin1String("vcl::TForm") && widget && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    // A plain frame would be another "frame", which screen readers take for
    // a window of its own, never active.
    if (className == QLatin1String("vcl::TPanel") || className == QLatin1String("vcl::TRadioGroup"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    // A scroll box that takes the focus is a pane a screen reader names,
    // not a "filler" it passes over.
    if (className == QLatin1String("vcl::TScrollBox"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    if (className == QLatin1String("vcl::TTabBar"))
        return new TTabBarAccessible(static_cast<QTabBar *>(widget));
    if (className == QLatin1String("vcl::TMenuItem"))
        return new TMenuItemAccessible(static_cast<QAction *>(object));
    return nullptr;
}

// --- the events ------------------------------------------------------------

std::function<void(QAccessibleEvent *)> &Sink()
{
    static std::function<void(QAccessibleEvent *)> sink;
    return sink;
}

QHash<QObject *, std::function<void()>> &Watched()
{
    static QHash<QObject *, std::function<void()>> watched;
    return watched;
}

} // namespace

// A focus event names what has the focus now. Qt's item views send one for
// every new current cell, with the focus elsewhere or on a hidden page.
bool MisleadsScreenReaders(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus && event->type() != QAccessible::ActiveDescendantChanged)
        return false;
    auto *widget = qobject_cast<QWidget *>(event->object());
    if (!widget)
        return false;
    if (!widget->isVisible())
        return true;
    return qobject_cast<QAbstractItemView *>(widget) && !widget->hasFocus();
}

// At a box's opening Qt's state change comes before the change has
// settled: the window behind the box would be told active once more, and
// the box's focus taken for a focus in a window that is not active.
bool TellsActivation(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::StateChanged ||
        !static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().active)
        return false;
    auto *widget = qobject_cast<QWidget *>(event->object());
    return widget ? widget->isWindow() : qobject_cast<QWindow *>(event->object()) != nullptr;
}

namespace {

void Guard(QAccessibleEvent *event)
{
    if (MisleadsScreenReaders(event) || TellsActivation(event))
        return;
    if (event->type() == QAccessible::NameChanged)
        if (auto it = Watched().constFind(event->object()); it != Watched().cend()) {
            const std::function<void()> changed = it.value();
            changed();
        }
    if (Sink()) {
        Sink()(event);
        return;
    }
    // Qt has applied a table's change to its interface before it called
    // here; the bridge has nothing to send for it.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    // On to the platform's bridge, the way Qt sends an event without a
    // handler.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Guard);
}

} // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        QAccessible::installUpdateHandler(&Guard);
        return true;
    }();
    (void)installed;
}

void SetAccessibleShortcut(QAction *entry, const QKeySequence &key)
{
    entry->setProperty(kShortcutProperty, QVariant::fromValue(key));
}

QKeySequence AccessibleShortcut(const QAction *entry)
{
    return entry->property(kShortcutProperty).value<QKeySequence>();
}

void SetAccessibilityEventSink(std::function<void(QAccessibleEvent *event)> sink) { Sink() = std::move(sink); }

void WatchAccessibleName(QObject *object, std::function<void()> changed)
{
    if (!Watched().contains(object))
        QObject::connect(object, &QObject::destroyed, [object] { Watched().remove(object); });
    Watched().insert(object, std::move(changed));
}

} // namespace vcl
