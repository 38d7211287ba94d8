// The bottom of the layer: one guarded path for every event handler, the
// default exception handler with its error box, and the bookkeeping of open
// modal boxes. Everything else in the layer builds on this; it includes
// nothing of the layer itself.
#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace vcl {

enum class TModalResult { mrYes, mrNo, mrOk, mrCancel };
using enum TModalResult;

enum class TBoxKind { Error, Confirmation };

struct TBoxRequest {
    TBoxKind kind;
    QString caption;
    QString text;
};

// A test installs a responder; while one is set no box is shown.
using TBoxResponder = std::function<TModalResult(const TBoxRequest &)>;
void SetBoxResponder(TBoxResponder responder);

// Runs one modal box: through the responder when one is set, otherwise by
// showing: the Qt box that show() runs. Either way the box counts as open
// until it returns, and handlers it delivers are outermost.
TModalResult RunBox(const TBoxRequest &request, const std::function<TModalResult()> &show);

// Error box: error icon, the caption, one OK button.
void ShowErrorBox(const QString &caption, const QString &text);

class TApplication {
public:
    // Runs an event handler. The outermost handler's exception ends it and
    // goes to HandleException; the program then goes on. A handler that
    // runs nested inside another (a change handler fired by a value the
    // outer one writes) passes its exception on, ending the outer one too.
    // False when the handler raised.
    static bool Dispatch(const std::function<void()> &handler);

    // Shows the exception's message in the error box. A message whose last
    // character sorts after "." gets a "." appended. While an error box is
    // open, a second error is not stacked on top of it.
    static void HandleException(const std::exception_ptr &error);

    // The default title: the executable's name.
    static QString Title();

    static bool InHandler() { return FDepth > 0; }

private:
    friend class TModalScope;
    static inline int FDepth = 0;
};

// Runs an event if it is set, guarded like every handler. False when the
// handler raised.
template <class Event, class... Args>
bool Fire(const Event &event, Args &&...args)
{
    if (!event)
        return true;
    return TApplication::Dispatch([&] { event(std::forward<Args>(args)...); });
}

// While a modal box or dialog runs its own event loop, the handlers it
// delivers are outermost again: their errors get their own box.
class TModalScope {
public:
    TModalScope() : FSaved(TApplication::FDepth)
    {
        TApplication::FDepth = 0;
        ++FOpen;
        ++FOpened;
        if (FOpen > FMostOpen)
            FMostOpen = FOpen;
    }
    ~TModalScope()
    {
        --FOpen;
        TApplication::FDepth = FSaved;
    }
    TModalScope(const TModalScope &) = delete;
    TModalScope &operator=(const TModalScope &) = delete;

    // Modal boxes and dialogs open now, ever opened, and the most that
    // were open at one time.
    static int Open() { return FOpen; }
    static long long Opened() { return FOpened; }
    static int MostOpen() { return FMostOpen; }
    static void ResetMostOpen() { FMostOpen = FOpen; }

private:
    int FSaved;
    static inline int FOpen = 0;
    static inline long long FOpened = 0;
    static inline int FMostOpen = 0;
};

// The text the error box shows for a message.
QString ErrorBoxText(const QString &message);

} // namespace vcl
