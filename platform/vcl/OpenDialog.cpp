/*
 * Gets a file name from the stored responder if one is set, otherwise from Qt's dialog.
 */
#include "OpenDialog.h"
#include "Application.h"

#include <QApplication>
#include <QFileDialog>

namespace vcl {

namespace {
TOpenDialogResponder gResponder;
} // namespace

void SetOpenDialogResponder(TOpenDialogResponder responder) { gResponder = std::move(responder); }

std::optional<QString> AskOpenFileName(const TOpenDialogRequest &request)
{
    // Opened before the responder is tried, so a scripted answer runs under the same modal scope
    // as the dialog; it ends on each return.
    TModalScope modal;
    if (gResponder)
        return gResponder(request);
    QFileDialog dialog(QApplication::activeWindow(), request.caption, request.initialDir);
    // Qt's own dialog, so that it speaks the application's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.nameFilters.isEmpty())
        dialog.setNameFilters(request.nameFilters);
    // Accepting with nothing selected counts as Cancel, which also keeps constFirst off an empty
    // list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace vcl
