// Says what it is given without taking the focus: a notification that
// shows, which screen readers read out at once. Shows nothing itself.
#pragma once

#include <QWidget>

class TAnnouncer : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncer(QWidget *window);

    // In the words speech reads well (SpeakableText.h).
    void Announce(const QString &text);
    QString Text() const { return FText; }
    int Count() const { return FCount; }

private:
    QString FText;
    int FCount = 0;
};
