// An integer edit with up and down buttons.
//
// Value reads the text as an integer (MinValue when it is none); writing
// Value clamps into [MinValue, MaxValue] unless the two are equal. OnChange
// runs synchronously whenever the text changes, also for changes made by
// the program. Up/down buttons and the arrow keys step by Increment through
// Value. Keystrokes other than digits, signs, the decimal separator and
// control keys are refused with a beep, and so is Enter. On leaving, OnExit
// runs first; only when it completes is the value clamped. While one edit's
// exit check takes the focus back (SetFocus), no other edit's runs. A held
// arrow stops repeating when its step raises or opens a box.
#pragma once

#include "Controls.h"

#include <QLineEdit>
#include <QWidget>

#include <cstdint>

class QToolButton;

namespace vcl {

class TSpinEdit : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);
    ~TSpinEdit() override;
    TSpinEdit(const TSpinEdit &) = delete;
    TSpinEdit &operator=(const TSpinEdit &) = delete;

    QString Text() const;
    void SetText(const QString &text);

    std::int32_t Value() const;
    void SetValue(std::int32_t value);

    std::int32_t MinValue() const { return FMinValue; }
    std::int32_t MaxValue() const { return FMaxValue; }
    void SetMinValue(std::int32_t v) { FMinValue = v; }
    void SetMaxValue(std::int32_t v) { FMaxValue = v; }
    std::int32_t Increment() const { return FIncrement; }

    QLineEdit *Editor() const { return FEdit; }
    QToolButton *UpButton() const { return FUp; }
    QToolButton *DownButton() const { return FDown; }

    // Gives the focus to the text; holds also while focus is moving away.
    void SetFocus();

    TNotifyEvent OnChange;
    TNotifyEvent OnExit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Q_INVOKABLE void Reclaim();
    std::int32_t CheckValue(std::int64_t value) const;
    void Change();
    void Step(int direction);
    void ArrowClicked(QToolButton *button);
    void Exit();

    QLineEdit *FEdit;
    QToolButton *FUp;
    QToolButton *FDown;
    std::int32_t FMinValue = 0;
    std::int32_t FMaxValue = 0;
    std::int32_t FIncrement = 1;
};

} // namespace vcl
