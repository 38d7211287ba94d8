/*
 * Keeps a masked child widget around whichever registered picture has the focus. Focus changes
 * choose the watched picture, and move, resize, show and hide events of that picture or the window
 * lead to the same placement step, which recomputes everything from scratch.
 */
#include "access/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

TFocusRing::TFocusRing(QWidget *window, std::vector<QWidget *> pictures) : QWidget(window)
{
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    for (QWidget *p : pictures) {
        FPictures.emplace_back(p);
        p->installEventFilter(this);
    }
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { FocusChanged(now); });
}

void TFocusRing::FocusChanged(QWidget *now)
{
    QWidget *picture = nullptr;
    // Focus on anything else, or on nothing, leaves picture null, and Place then hides the ring.
    for (const QPointer<QWidget> &p : FPictures)
        if (p && p == now)
            picture = p;
    FWatched = picture;
    Place();
}

bool TFocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (FWatched && (watched == FWatched || watched == parentWidget())) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Place();
            break;
        default:
            break;
        }
    }
    return false;
}

// Scrolling moves a picture inside its viewport, so the ring follows the
// part of it that shows.
void TFocusRing::Place()
{
    QWidget *window = parentWidget();
    if (!FWatched || !window || !FWatched->isVisible()) {
        FAround = QRect();
        hide();
        return;
    }
    QRect visible = FWatched->rect();
    // Each step moves the rectangle into the parent's coordinates and clips it there, so a scroll
    // viewport cuts off what it hides.
    for (QWidget *w = FWatched; w && w != window; w = w->parentWidget()) {
        if (QWidget *up = w->parentWidget())
            visible = visible.translated(w->pos()).intersected(up->rect());
    }
    FAround = visible;
    if (visible.isEmpty()) {
        hide();
        return;
    }
    const QRect outer = visible.adjusted(-kWidth, -kWidth, kWidth, kWidth).intersected(window->rect());
    setGeometry(outer);
    // The mask cuts the picture out: a visible part at (100, 50) gives outer at (97, 47) and a
    // hole starting at (3, 3). paintEvent can therefore fill its whole rectangle.
    setMask(QRegion(rect()) - QRegion(visible.translated(-outer.topLeft())));
    raise();
    show();
    update();
}

void TFocusRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Highlight));
}
