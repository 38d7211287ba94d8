// A spin edit that cannot be left while its text is no positive integer.
#pragma once

#include <vcl/Spin.h>

#include <string>

class TMySpinEdit : public vcl::TSpinEdit {
    Q_OBJECT
public:
    TMySpinEdit(QWidget *parent, int left, int top, int width);

    // The one message for a spin edit's text that is no usable integer.
    static constexpr const char *kImpossibleValue = QT_TRANSLATE_NOOP("TMySpinEdit", " unmöglicher Wert! ");
    // The same in the program's language, as the error box shows it.
    static std::string ImpossibleValue() { return tr(kImpossibleValue).toStdString(); }

    // OnExit: beeps, keeps the focus and raises kImpossibleValue unless the
    // text is an integer above 0.
    void EditExit(QObject *sender);
};
