// Buttons, the editable combo box and the memo.
#pragma once

#include "Controls.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vcl {

// A focused button takes Return and the keypad's Enter as it takes Space,
// as on the desktops: it is pressed once per key press.
class TButton : public TControlT<QPushButton> {
    Q_OBJECT
public:
    TButton(const QString &caption, QWidget *parent);
    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A drop-down list with an editable text. OnSelect fires when the user
// chooses an item other than the selected one: from the list, with the
// arrow keys, or by typing a beginning that the box completes (without
// regard to case) to the first item it begins.
class TComboBox : public TControlT<QComboBox> {
    Q_OBJECT
public:
    TComboBox(const QStringList &items, QWidget *parent);

    QString Text() const { return currentText(); }
    void SetText(const QString &text);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index); // fires nothing

    TNotifyEvent OnSelect;

private:
    void Choose(int index);
    void Complete(const QString &typed);

    int FItemIndex = -1;
    QString FLastTyped;
};

// Pasting inserts plain text only and nothing when there is none: Qt 6.4's
// own paste faults on a clipboard without data. Whether it can paste is
// told from the offer's formats (PastedText.h).
class TMemo : public TControlT<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace vcl
