// Turning the energy: Up/Down and Page Up/Page Down in the energy field, and
// the mouse wheel over it or over a plot, step the field's text by one (ten)
// units of its last decimal place; the step is taken when a turning starts
// and kept until it rests. It rests half a second after the last change, on
// Enter or when the field loses the focus. Widgets and timing only: what a
// change runs is the owner's.
#pragma once

#include <model/EnergyStep.h>

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QWidget;

class TEnergyTurning : public QObject {
    Q_OBJECT
public:
    // Installs itself on field and on each wheel target; install it after
    // the field's other key filters, so that Enter reaches it first.
    TEnergyTurning(QLineEdit *field, std::initializer_list<QWidget *> wheelTargets);

    // The field shows the new text already.
    std::function<void()> OnTurn;
    std::function<void()> OnRest;

    bool Turning() const { return FStep.has_value(); }
    // A fault ended it: nothing more rests.
    void Stop();
    static constexpr int kRestMs = 500;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Turn(long long units);
    void Rest();

    QLineEdit *FField;
    std::optional<model::EnergyStep> FStep;
    QTimer FRest;
    int FWheel = 0; // eighths of a degree not yet turned
};
