// Modal boxes and the beep. Everything modal goes through here, so tests can
// answer it without blocking.
#pragma once

#include <QString>

#include <functional>

class QWidget;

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

// Error box: error icon, the caption, one OK button.
void ShowErrorBox(const QString &caption, const QString &text);

// Confirmation box "Bestätigen": question icon, "&Ja" (default), "&Nein"
// (also Escape). True only for "&Ja".
bool Confirm(const QString &text);

// The system's default beep. Tests count them.
void MessageBeep();
int BeepCount();

} // namespace vcl
