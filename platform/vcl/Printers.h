// The print dialog with its preview. Modal; a test answers it through a
// responder instead.
#pragma once

#include <functional>

class QPrinter;

namespace vcl {

// Stands for the user: may set up the printer (a PDF file, say) and returns
// true for printing, false for Cancel. While one is set no dialog is shown.
using TPrintDialogResponder = std::function<bool(QPrinter &printer)>;
void SetPrintDialogResponder(TPrintDialogResponder responder);

// Shows the preview of what paint draws on printer, with the platform's
// print dialog behind its print button; paint runs for the preview and
// again for the printer. True when the pages went to the printer.
bool PrintWithPreview(QPrinter &printer, const std::function<void(QPrinter &printer)> &paint);

} // namespace vcl
