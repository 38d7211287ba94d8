// Page control with tab sheets. Pages are laid out synchronously whenever
// the control's size changes, shown or not, so code that resizes the window
// reads the new page sizes at once.
#pragma once

#include "Controls.h"

#include <QTabBar>
#include <QWidget>

#include <vector>

namespace vcl {

class TPageControl;

// The page control's tabs; a class of its own so that screen readers see
// the tabs alone (Accessible.h).
class TTabBar : public QTabBar {
    Q_OBJECT
public:
    using QTabBar::QTabBar;
};

class TTabSheet : public TControlT<QWidget> {
    Q_OBJECT
public:
    TTabSheet(TPageControl *pageControl, const QString &caption);
    QString Caption() const { return FCaption; }

private:
    QString FCaption;
};

class TPageControl : public TControlT<QWidget>, public TAlignHost {
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent);

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet *Pages(int index) const { return FPages.at(index); }
    TTabSheet *ActivePage() const;
    void SetActivePage(TTabSheet *page);
    QTabBar *TabBar() const { return FTabBar; }

    // Sheets with their own ShowHint show their hint on the tab, too.
    void UpdateTabHints();

    void LayoutPages();
    void AlignContents() override { LayoutPages(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet *page);

    QTabBar *FTabBar;
    std::vector<TTabSheet *> FPages;
};

} // namespace vcl
