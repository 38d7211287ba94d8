// What every start of the window sets up once Qt's application object
// exists: the version, the desktop's name for it, Qt's own texts in German
// and the user's decimal separator. main() and the screenshot tool both
// start this way, so the README's picture shows the program as it starts.
#pragma once

#include <QTranslator>

// The program speaks German whatever the user's language, Qt's own texts
// ("Aufruf:", the buttons of the boxes, the file dialog) included.
void InstallGermanQtTexts(QTranslator &texts);

class TProgramStart {
public:
    TProgramStart();
    TProgramStart(const TProgramStart &) = delete;
    TProgramStart &operator=(const TProgramStart &) = delete;

private:
    QTranslator FQtTexts;
};
