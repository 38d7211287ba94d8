/*
 * Lays out a container's direct children by the alignment SetAlign stores on each as a dynamic
 * property. Storing it moves nothing; the next AlignChildren call does.
 */
#include "Controls.h"

#include <QVariant>

namespace vcl {

namespace {
const char *const kAlign = "vclAlign";
}

void SetAlign(QWidget *control, TAlign align) { control->setProperty(kAlign, static_cast<int>(align)); }

void AlignChildren(QWidget *container)
{
    QRect free = container->contentsRect();
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        // A child without the property reads as 0, alNone, and keeps its place.
        const auto a = static_cast<TAlign>(w->property(kAlign).toInt());
        switch (a) {
        case alTop:
            w->setGeometry(free.left(), free.top(), free.width(), w->height());
            // Moves only the top edge: 200 high less a 30 high child leaves 170.
            free.setTop(free.top() + w->height());
            break;
        case alLeft:
            w->setGeometry(free.left(), free.top(), w->width(), free.height());
            free.setLeft(free.left() + w->width());
            break;
        case alClient:
            w->setGeometry(free);
            // Leaves free unchanged, so later aligned siblings would overlap it.
            break;
        case alNone:
            break;
        }
        if (auto *host = dynamic_cast<TAlignHost *>(w))
            host->AlignContents();
    }
}

} // namespace vcl
