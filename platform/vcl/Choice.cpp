/*
 * Asks a question with one button per option plus a cancel button. An installed responder answers
 * in place of the box, inside the same modal scope. Otherwise the clicked button's position among
 * the options is the result.
 */
#include "Choice.h"
#include "Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vcl {

namespace {
TChoiceResponder gResponder;
} // namespace

void SetChoiceResponder(TChoiceResponder responder) { gResponder = std::move(responder); }

std::optional<int> Choose(const TChoiceRequest &request)
{
    TModalScope modal;
    if (gResponder)
        return gResponder(request);
    QMessageBox box(QMessageBox::Question, request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QPushButton *> buttons;
    for (const QString &option : request.options) {
        QPushButton *b = box.addButton(option, QMessageBox::AcceptRole);
        b->setAccessibleName(option);
        buttons << b;
    }
    const QString cancelText = QCoreApplication::translate("vcl::Choose", "Abbrechen");
    QPushButton *cancel = box.addButton(cancelText, QMessageBox::RejectRole);
    cancel->setAccessibleName(cancelText);
    // value() gives null for an index outside the list, so no default is set then.
    if (QPushButton *preset = buttons.value(request.defaultIndex))
        box.setDefaultButton(preset);
    box.setEscapeButton(cancel);
    box.exec();
    // The cancel button is not in the list, so it and Escape give -1.
    const auto chosen = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    if (chosen < 0)
        return std::nullopt;
    return static_cast<int>(chosen);
}

} // namespace vcl
