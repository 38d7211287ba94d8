// Every modal box and save dialog of the layer answered and recorded, one
// test at a time: confirmations get confirmAnswer, other boxes OK, a save
// dialog dialogAnswer (none: cancelled).
#pragma once

#include <vcl/Dialogs.h>
#include <vcl/ExtDlgs.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct TDialogResponder {
    QList<vcl::TBoxRequest> boxes;
    QList<vcl::TSaveDialogRequest> requests;
    vcl::TModalResult confirmAnswer = vcl::mrYes;
    std::optional<QString> dialogAnswer;

    // Forgets what was asked and answers from now on.
    void InstallResponders()
    {
        boxes.clear();
        requests.clear();
        confirmAnswer = vcl::mrYes;
        dialogAnswer.reset();
        vcl::SetBoxResponder([this](const vcl::TBoxRequest &r) {
            boxes << r;
            return r.kind == vcl::TBoxKind::Confirmation ? confirmAnswer : vcl::mrOk;
        });
        vcl::SetSaveDialogResponder([this](const vcl::TSaveDialogRequest &r) {
            requests << r;
            return dialogAnswer;
        });
    }

    void RemoveResponders()
    {
        vcl::SetBoxResponder(nullptr);
        vcl::SetSaveDialogResponder(nullptr);
    }

    // Errors shown so far, as the box shows them.
    QStringList Errors() const
    {
        QStringList out;
        for (const auto &b : boxes)
            if (b.kind == vcl::TBoxKind::Error)
                out << b.text;
        return out;
    }
};
