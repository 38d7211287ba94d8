// A kept session or an opened Protokoll made real again: every entry is
// run once more by the command that made it, so that the log, the earlier
// curves and the plots are what they were, to the bit. Nothing is written
// into the log directly.
#pragma once

#include "session/SessionFile.h"

#include <model/Calculation.h>

#include <QString>

class TForm1;

// Runs entry's command on calculation after what it holds, without a
// window. A "manuell" whose range came from another row's estimate takes
// that row over first, so that the range keeps its bits.
void ReplayEntry(model::Calculation &calculation, const TSessionEntry &entry);

// Whether entries run on a calculation of their own; empty when they do,
// else what the first that fails says, with its number.
QString ReplayProblem(const std::vector<TSessionEntry> &entries);

// The session as the window shows it now.
TSession CaptureSession(const TForm1 &form);

// Runs entries after what the window's calculation holds, the last through
// the window's own command so that it shows it as it did; then the
// window's fields and options as fields and options say; RestoreSession
// then gives the model back the session's studies. Check entries
// with ReplayProblem first: a fault here leaves what ran so far.
void ReplayInWindow(TForm1 &form, const std::vector<TSessionEntry> &entries);
void RestoreSession(TForm1 &form, const TSession &session);
