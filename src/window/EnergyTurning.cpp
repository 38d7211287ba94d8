/*
 * Filters the events of the field and the wheel targets and turns keys and wheel movement into
 * calls of Turn. FStep marks a running turning: the first Turn sets it from the text, later ones
 * reuse it, and Stop clears it. Each successful Turn restarts the FRest timer and calls OnTurn;
 * Rest ends the turning and calls OnRest.
 */
#include "window/EnergyTurning.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

TEnergyTurning::TEnergyTurning(QLineEdit *field, std::initializer_list<QWidget *> wheelTargets)
    : QObject(field), FField(field)
{
    FRest.setSingleShot(true);
    FRest.setInterval(kRestMs);
    connect(&FRest, &QTimer::timeout, this, [this] { Rest(); });
    // Typing starts anew: the next turn takes its step from the new text.
    connect(field, &QLineEdit::textEdited, this, [this] {
        if (Turning())
            Rest();
    });
    field->installEventFilter(this);
    for (QWidget *w : wheelTargets)
        w->installEventFilter(this);
}

void TEnergyTurning::Stop()
{
    FRest.stop();
    FStep.reset();
    FWheel = 0;
}

bool TEnergyTurning::Turn(long long units)
{
    const std::string text = FField->text().toStdString();
    // Taken once for each turning, so the step stays the same while the text changes.
    if (!FStep)
        FStep = model::StepOf(text);
    const std::optional<std::string> turned = FStep ? model::Turned(text, *FStep, units) : std::nullopt;
    if (!turned) {
        Stop();
        return false;
    }
    // setText emits textChanged but not textEdited, so the handler for typing does not end the
    // turning here.
    FField->setText(QString::fromStdString(*turned));
    FRest.start();
    if (OnTurn)
        OnTurn();
    return true;
}

void TEnergyTurning::Rest()
{
    // Read before Stop, which clears FStep; OnRest then runs with Turning() already false.
    const bool turning = Turning();
    Stop();
    if (turning && OnRest)
        OnRest();
}

bool TEnergyTurning::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (watched != FField)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's keys carry KeypadModifier, so it is let through; with Shift or Ctrl the key
        // goes on to the field.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Up:
            Turn(1);
            return true;
        case Qt::Key_Down:
            Turn(-1);
            return true;
        case Qt::Key_PageUp:
            Turn(10);
            return true;
        case Qt::Key_PageDown:
            Turn(-10);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter while turning keeps what is shown; it runs nothing more.
            if (!Turning())
                return false;
            // A held Enter is swallowed without resting again.
            if (!key->isAutoRepeat())
                Rest();
            return true;
        default:
            return false;
        }
    }
    case QEvent::FocusOut:
        if (watched == FField && Turning())
            Rest();
        // Not consumed, because the field has to handle its own loss of focus.
        return false;
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!FField->isEnabled() || !FField->isVisible())
            return false;
        // Small movements add up: three of 40 make 120 and turn one unit, while 150 turns one and
        // keeps 30.
        FWheel += wheel->angleDelta().y();
        const int units = FWheel / 120;
        FWheel -= units * 120;
        if (units != 0)
            Turn(units);
        return true;
    }
    default:
        return false;
    }
}
