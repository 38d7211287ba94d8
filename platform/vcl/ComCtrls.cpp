/*
 * Keeps a tab bar and a list of pages in step, where tab i belongs to FPages[i]. A sheet registers
 * itself from its constructor through AddPage. Switching tabs shows one page and hides the others,
 * while resizing lays out hidden pages too.
 */
#include "ComCtrls.h"

namespace vcl {

TTabSheet::TTabSheet(TPageControl *pageControl, const QString &caption)
    : TControlT<QWidget>(pageControl), FCaption(caption)
{
    setAutoFillBackground(true);
    pageControl->AddPage(this);
}

TPageControl::TPageControl(QWidget *parent) : TControlT<QWidget>(parent), FTabBar(new TTabBar(this))
{
    FTabBar->setDrawBase(true);
    FTabBar->setExpanding(false);
    connect(FTabBar, &QTabBar::currentChanged, this, [this](int index) {
        for (int i = 0; i < PageCount(); ++i)
            FPages[i]->setVisible(i == index);
    });
}

void TPageControl::AddPage(TTabSheet *page)
{
    // Stored before its tab is added: the first tab becomes current at once, and the
    // currentChanged handler walks FPages.
    FPages.push_back(page);
    FTabBar->addTab(page->Caption());
    page->setVisible(PageCount() - 1 == FTabBar->currentIndex());
    LayoutPages();
}

TTabSheet *TPageControl::ActivePage() const
{
    const int i = FTabBar->currentIndex();
    return i >= 0 ? FPages[i] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet *page)
{
    for (int i = 0; i < PageCount(); ++i)
        if (FPages[i] == page)
            FTabBar->setCurrentIndex(i);
}

void TPageControl::UpdateTabHints()
{
    for (int i = 0; i < PageCount(); ++i)
        FTabBar->setTabToolTip(i, FPages[i]->ShowHint() ? FPages[i]->Hint() : QString());
}

void TPageControl::LayoutPages()
{
    const int barHeight = FTabBar->sizeHint().height();
    FTabBar->setGeometry(0, 0, width(), barHeight);
    // At 400 by 300 with a bar 24 high this gives 392 by 268 at (4, 28), a margin of 4 all round;
    // tiny sizes clamp to 0.
    const QRect page(4, barHeight + 4, std::max(0, width() - 8), std::max(0, height() - barHeight - 8));
    for (TTabSheet *p : FPages) {
        p->setGeometry(page);
        AlignChildren(p);
    }
}

void TPageControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutPages();
}

} // namespace vcl
