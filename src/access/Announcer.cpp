#include "access/Announcer.h"

#include "access/SpeakableText.h"

#include <QAccessible>

TAnnouncer::TAnnouncer(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

// Shown to a screen reader only: the window stays as it is.
void TAnnouncer::Announce(const QString &text)
{
    FText = SpeakableText(text);
    ++FCount;
    setAccessibleName(FText);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
