#include "Printers.h"
#include "Forms.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vcl {

namespace {

TPrintDialogResponder gResponder;

} // namespace

void SetPrintDialogResponder(TPrintDialogResponder responder) { gResponder = std::move(responder); }

bool PrintWithPreview(QPrinter &printer, const std::function<void(QPrinter &printer)> &paint)
{
    if (gResponder) {
        if (!gResponder(printer))
            return false;
        paint(printer);
        return true;
    }
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *target) { paint(*target); });
    TModalScope modal;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vcl
