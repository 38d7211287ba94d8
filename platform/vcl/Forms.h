// The application object: one guarded path for every event handler, the
// default exception handler with its error box, and the event loop.
#pragma once

#include "Controls.h"

#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

namespace vcl {

class TApplication {
public:
    // Runs an event handler. The outermost handler's exception ends it and
    // goes to HandleException; the program then goes on. A handler that
    // runs nested inside another (a change handler fired by a value the
    // outer one writes) passes its exception on, ending the outer one too.
    static void Dispatch(const std::function<void()> &handler);

    // Shows the exception's message in the error box. A message whose last
    // character sorts after "." gets a "." appended.
    static void HandleException(const std::exception_ptr &error);

    // The default title: the executable's name.
    static QString Title();

    static bool InHandler() { return FDepth > 0; }

private:
    friend class TModalScope;
    static inline int FDepth = 0;
};

// While a modal box or dialog runs its own event loop, the handlers it
// delivers are outermost again: their errors get their own box.
class TModalScope {
public:
    TModalScope() : FSaved(TApplication::FDepth) { TApplication::FDepth = 0; }
    ~TModalScope() { TApplication::FDepth = FSaved; }
    TModalScope(const TModalScope &) = delete;
    TModalScope &operator=(const TModalScope &) = delete;

private:
    int FSaved;
};

// The text the error box shows for a message.
QString ErrorBoxText(const QString &message);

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
