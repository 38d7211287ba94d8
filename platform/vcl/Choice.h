// A question with a few answers as buttons, and "Abbrechen". Through here,
// so tests can answer it without blocking.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vcl {

struct TChoiceRequest {
    QString caption;
    QString text;
    QStringList options; // the buttons, in this order
    int defaultIndex = 0;
};

// A test installs a responder; while one is set no box is shown.
using TChoiceResponder = std::function<std::optional<int>(const TChoiceRequest &)>;
void SetChoiceResponder(TChoiceResponder responder);

// The index of the option chosen; nullopt for "Abbrechen" and Escape.
std::optional<int> Choose(const TChoiceRequest &request);

} // namespace vcl
