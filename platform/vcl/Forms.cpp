/*
 * Keeps a form's aligned children in step with its size and lets OnCloseQuery veto closing.
 * SetBoundsNow and resizeEvent both end in Realign, which acts once per size change.
 */
#include "Forms.h"
#include "Accessible.h"

#include <QCloseEvent>

namespace vcl {

TForm::TForm(QWidget *parent) : TControlT<QWidget>(parent) { InstallAccessibility(); }

void TForm::SetBoundsNow(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    // A hidden form gets no resize event yet, so the layout is done here.
    Realign();
}

void TForm::Realign()
{
    if (size() == FAlignedSize)
        return;
    // Stored first, so a nested Realign at this size returns at once.
    FAlignedSize = size();
    AlignChildren(this);
    Fire(OnResize, this);
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Realign();
}

void TForm::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    if (OnCloseQuery) {
        // Stays false unless the handler runs to its end.
        canClose = false;
        TApplication::Dispatch([&] {
            bool answer = true;
            OnCloseQuery(this, answer);
            canClose = answer;
        });
    }
    if (canClose)
        event->accept();
    else
        event->ignore();
}

TScrollBox::TScrollBox(QWidget *parent) : TControlT<QScrollArea>(parent)
{
    setWidgetResizable(false);
    setFrameShape(QFrame::StyledPanel);
}

} // namespace vcl
