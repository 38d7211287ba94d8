// Steps the window benchmarks share: show until the first paint, fill the
// fields as a user does for "manuell".
#pragma once

#include <window/URadivon.h>
#include <window/UMySpinEdit.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *w) { w->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

inline void ShowUntilPainted(QWidget &w)
{
    PaintWatch watch(&w);
    w.showMaximized();
    while (!watch.painted)
        QApplication::processEvents();
}

// The hydrogen ground state at 10^6 steps, typed into the calculator page.
inline void FillForManuell(TForm1 &f)
{
    f.LabeledEdit1->SetText(QStringLiteral("390"));
    f.LabeledEdit2->SetText(QStringLiteral("5,64190E-01"));
    f.LabeledEdit3->SetText(QStringLiteral("-1,06616E+10"));
    f.Steps()->SetValue(1000000);
    f.PageControl1->SetActivePage(f.TabSheet2);
}
