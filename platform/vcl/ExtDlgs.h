// The file-save dialog with a preview of the selected picture. Modal; a
// test answers it through a responder instead.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vcl {

// The dialog's settings as it is about to open.
struct TSaveDialogRequest {
    QString initialDir;
    QString filter;      // "Description|*.ext|Description|*.ext"
    QString defaultExt;  // without the dot
    int filterIndex = 1; // 1-based
    QString fileName;
};

// Stands for the user: returns the name typed or picked, or nullopt for
// Cancel. The dialog still adds the default extension as it does for a
// typed name. While one is set no dialog is shown.
using TSaveDialogResponder = std::function<std::optional<QString>(const TSaveDialogRequest &)>;
void SetSaveDialogResponder(TSaveDialogResponder responder);

class TSavePictureDialog : public QObject {
    Q_OBJECT
public:
    explicit TSavePictureDialog(QObject *owner);

    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString &dir) { FInitialDir = dir; }
    QString Filter() const { return FFilter; }
    void SetFilter(const QString &filter) { FFilter = filter; }
    QString DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString &ext) { FDefaultExt = ext; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int index) { FFilterIndex = index; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &name) { FFileName = name; }

    // Runs the dialog; true when the user chose a name, which FileName
    // then holds. The dialog never asks before overwriting.
    bool Execute();

private:
    bool ExecuteDialog();
    QString WithDefaultExt(const QString &name) const;

    QString FInitialDir;
    QString FFilter;
    QString FDefaultExt;
    int FFilterIndex = 1;
    QString FFileName;
};

} // namespace vcl
