// Top-level windows and the scroll box.
#pragma once

#include "Application.h"
#include "Controls.h"

#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

namespace vcl {

using TCloseQueryEvent = std::function<void(QObject *sender, bool &canClose)>;

// A top-level window. Size changes, by the user or by code, align the
// children first and then run OnResize; every way of closing asks
// OnCloseQuery.
class TForm : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    // Sets the window's size and runs the resize handling at once, shown
    // or not.
    void SetBoundsNow(int left, int top, int width, int height);
    void Realign();

    TNotifyEvent OnResize;
    TCloseQueryEvent OnCloseQuery;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QSize FAlignedSize;
};

class TScrollBox : public TControlT<QScrollArea> {
    Q_OBJECT
public:
    explicit TScrollBox(QWidget *parent);
};

} // namespace vcl
