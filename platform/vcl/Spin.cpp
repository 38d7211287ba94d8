#include "Spin.h"
#include "Dialogs.h"

#include <rtl/SysUtils.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>

namespace vcl {

namespace {
// The edit whose exit check is taking the focus back.
TSpinEdit *gReclaiming = nullptr;
} // namespace

TSpinEdit::TSpinEdit(QWidget *parent)
    : TControlT<QWidget>(parent), FEdit(new QLineEdit(this)), FUp(new QToolButton(this)), FDown(new QToolButton(this))
{
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {FUp, FDown}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    setFocusProxy(FEdit);
    setFocusPolicy(Qt::StrongFocus);
    FEdit->installEventFilter(this);
    for (QToolButton *b : {FUp, FDown}) {
        b->installEventFilter(this);
        connect(b, &QToolButton::clicked, this, [this, b] { ArrowClicked(b); });
    }
    // Typing reaches OnChange here; the program's own writes call it from
    // SetText, so that a nested handler's error never unwinds through Qt.
    connect(FEdit, &QLineEdit::textEdited, this, [this] { Change(); });
    resize(121, 28);
}

QString TSpinEdit::Text() const { return FEdit->text(); }

void TSpinEdit::SetText(const QString &text)
{
    if (text == FEdit->text())
        return;
    FEdit->setText(text);
    Change();
}

void TSpinEdit::Change()
{
    Fire(OnChange, this);
}

std::int32_t TSpinEdit::Value() const
{
    std::int32_t v = 0;
    return rtl::TryStrToInt(Text().toStdString(), v) ? v : FMinValue;
}

std::int32_t TSpinEdit::CheckValue(std::int64_t value) const
{
    if (FMaxValue != FMinValue) {
        if (value < FMinValue)
            return FMinValue;
        if (value > FMaxValue)
            return FMaxValue;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

void TSpinEdit::SetValue(std::int32_t value) { SetText(QString::number(CheckValue(value))); }

void TSpinEdit::Step(int direction)
{
    SetValue(CheckValue(static_cast<std::int64_t>(Value()) + static_cast<std::int64_t>(direction) * FIncrement));
}

TSpinEdit::~TSpinEdit()
{
    if (gReclaiming == this)
        gReclaiming = nullptr;
}

void TSpinEdit::ArrowClicked(QToolButton *button)
{
    // A repeat that fires while a box is open, or after the step raised or
    // opened a box, would step under the box and open the next one.
    const long long opened = TModalScope::Opened();
    if (TModalScope::Open() == 0 && TApplication::Dispatch([this, button] { Step(button == FUp ? +1 : -1); }) &&
        TModalScope::Opened() == opened)
        return;
    button->setAutoRepeat(false);
    button->setDown(false);
}

void TSpinEdit::SetFocus()
{
    // Whichever edit loses the focus to this one must not run its own exit
    // check meanwhile: two rejecting edits would take it from each other
    // without end.
    gReclaiming = this;
    FEdit->setFocus(Qt::OtherFocusReason);
    // The control that was about to take the focus gets it after this
    // returns; take it back then.
    QMetaObject::invokeMethod(this, "Reclaim", Qt::QueuedConnection);
}

void TSpinEdit::Reclaim()
{
    FEdit->setFocus();
    if (gReclaiming == this)
        gReclaiming = nullptr;
}

void TSpinEdit::Exit()
{
    if (OnExit)
        OnExit(this);
    const std::int32_t v = Value();
    if (CheckValue(v) != v)
        SetValue(v);
}

bool TSpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FUp || watched == FDown) {
        // A fresh press repeats again, whatever stopped the last one.
        if (event->type() == QEvent::MouseButtonPress)
            static_cast<QToolButton *>(watched)->setAutoRepeat(true);
        return false;
    }
    if (watched != FEdit)
        return false;
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the window or opening a menu is no change of control.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            (gReclaiming == nullptr || gReclaiming == this))
            TApplication::Dispatch([this] { Exit(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        TApplication::Dispatch([this, up = key->key() == Qt::Key_Up] { Step(up ? +1 : -1); });
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        MessageBeep();
        return true;
    }
    const QString t = key->text();
    if (t.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = t.at(0);
    const bool valid = c.unicode() < 32 || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
                       c == QLatin1Char('-') || c == QLatin1Char(rtl::DecimalSeparator());
    if (valid)
        return false;
    MessageBeep();
    return true;
}

void TSpinEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int bw = 17;
    FEdit->setGeometry(0, 0, std::max(0, width() - bw), height());
    FUp->setGeometry(width() - bw, 0, bw, height() / 2);
    FDown->setGeometry(width() - bw, height() / 2, bw, height() - height() / 2);
}

} // namespace vcl
