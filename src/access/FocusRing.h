// A frame around the focused picture, drawn beside it and never on it: the
// picture's pixels (its bitmap, what is saved and printed) stay as they are.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class TFocusRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 3;

    // A child of window, above everything in it, shown while one of
    // pictures has the focus.
    TFocusRing(QWidget *window, std::vector<QWidget *> pictures);

    QWidget *Watched() const { return FWatched; }
    // The picture's visible part in the window's coordinates (empty when
    // none is watched); the ring lies around it.
    QRect Around() const { return FAround; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void FocusChanged(QWidget *now);
    void Place();

    std::vector<QPointer<QWidget>> FPictures;
    QPointer<QWidget> FWatched;
    QRect FAround;
};
