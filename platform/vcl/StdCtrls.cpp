/*
 * Ties Qt's signals and key events to the OnClick and OnSelect handlers of the controls. The combo
 * box keeps its own selected index beside Qt's: a pick from the list and a completed text both end
 * in Choose, which fires only when that index changes. Writes by the program through SetText and
 * SetItemIndex stay silent.
 */
#include "StdCtrls.h"
#include "Application.h"
#include "PastedText.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace vcl {

TButton::TButton(const QString &caption, QWidget *parent) : TControlT<QPushButton>(caption, parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Fire(OnClick, this); });
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out before looking for
    // others. A held key's repeats are accepted without a click.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TComboBox::TComboBox(const QStringList &items, QWidget *parent) : TControlT<QComboBox>(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion is done here, where it can select
    addItems(items);
    setMaxVisibleItems(items.size());
    connect(this, &QComboBox::activated, this, [this](int index) { Choose(index); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) { Complete(t); });
}

void TComboBox::SetText(const QString &text)
{
    lineEdit()->setText(text);
    FLastTyped = text;
}

void TComboBox::SetItemIndex(int index)
{
    // Stored even when out of range, such as -1; Qt's own selection and the shown text then stay
    // as they are.
    FItemIndex = index;
    if (index >= 0 && index < count()) {
        QSignalBlocker block(this);
        setCurrentIndex(index);
    }
}

void TComboBox::Choose(int index)
{
    if (index == FItemIndex)
        return;
    // Stored before firing, so that a handler reading ItemIndex sees the new choice.
    FItemIndex = index;
    Fire(OnSelect, this);
}

void TComboBox::Complete(const QString &typed)
{
    const bool deleting = typed.size() < FLastTyped.size() && FLastTyped.startsWith(typed, Qt::CaseInsensitive);
    FLastTyped = typed;
    if (typed.isEmpty()) {
        FItemIndex = -1;
        return;
    }
    int match = -1;
    for (int i = 0; i < count() && match < 0; ++i)
        if (itemText(i).startsWith(typed, Qt::CaseInsensitive))
            match = i;
    if (match < 0) {
        FItemIndex = -1; // the text stands on its own; the last choice is kept elsewhere
        return;
    }
    if (!deleting) {
        // With an item "Helium", typing "he" shows "Helium" with the last 6 - 2 = 4 letters
        // selected, so the next key replaces them; FLastTyped becomes "He".
        QSignalBlocker block(this);
        setCurrentIndex(match);
        lineEdit()->setText(itemText(match));
        lineEdit()->setSelection(typed.size(), itemText(match).size() - typed.size());
        FLastTyped = itemText(match).left(typed.size());
    }
    Choose(match);
}

TMemo::TMemo(QWidget *parent) : TControlT<QPlainTextEdit>(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

bool TMemo::canInsertFromMimeData(const QMimeData *source) const { return OffersText(source); }

void TMemo::insertFromMimeData(const QMimeData *source)
{
    const QString text = PlainTextOf(source);
    if (!text.isEmpty())
        insertPlainText(text);
}

} // namespace vcl
