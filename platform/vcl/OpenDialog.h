// The file-open dialog. Modal; a test answers it through a responder
// instead.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vcl {

struct TOpenDialogRequest {
    QString caption;
    QString initialDir;
    QStringList nameFilters; // Qt's form: "CSV-Dateien (*.csv)"
};

// Stands for the user: the file picked, or nullopt for Cancel. While one
// is set no dialog is shown.
using TOpenDialogResponder = std::function<std::optional<QString>(const TOpenDialogRequest &)>;
void SetOpenDialogResponder(TOpenDialogResponder responder);

// An existing file the user picked; nullopt when cancelled.
std::optional<QString> AskOpenFileName(const TOpenDialogRequest &request);

} // namespace vcl
