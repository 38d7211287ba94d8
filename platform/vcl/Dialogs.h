// Modal boxes and the beep. Everything modal goes through here, so tests can
// answer it without blocking.
#pragma once

#include "Application.h"

#include <QString>

namespace vcl {

// Confirmation box "Bestätigen": question icon, "&Ja" (default), "&Nein"
// (also Escape). True only for "&Ja".
bool Confirm(const QString &text);

// The system's default beep. Tests count them.
void MessageBeep();
int BeepCount();

} // namespace vcl
