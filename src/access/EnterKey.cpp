/*
 * Turns a plain Return or keypad Enter in a field into a button click through an event filter that
 * the field owns.
 */
#include "access/EnterKey.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

class TEnterFilter : public QObject {
public:
    TEnterFilter(QLineEdit *field, QAbstractButton *button) : QObject(field), FButton(button) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Other modifiers such as Ctrl let the key pass on to the field.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat() && FButton)
            FButton->click();
        // Auto-repeats and a deleted button still consume the key, so the field does not see it.
        return true;
    }

private:
    QPointer<QAbstractButton> FButton;
};

} // namespace

void ClickOnEnter(QLineEdit *field, QAbstractButton *button)
{
    field->installEventFilter(new TEnterFilter(field, button));
}
