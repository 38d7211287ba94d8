// Enter in a text field as a click on the button that uses the field.
#pragma once

class QAbstractButton;
class QLineEdit;

// Return and the keypad's Enter in field click button, the handler and its
// errors as with the mouse. A held key clicks once.
void ClickOnEnter(QLineEdit *field, QAbstractButton *button);
