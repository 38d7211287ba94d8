// What every start of the window sets up once Qt's application object
// exists: the version, the desktop's name for it, the texts of the chosen
// language and the user's decimal separator. main() and the screenshot tool
// both start this way, so the README's picture shows the program as it
// starts.
#pragma once

#include "start/Language.h"

#include <QTranslator>

// The texts of one language for as long as it lives, and Language() set to
// it: English from the program's translation with Qt's own English, German
// from the code with Qt's German texts ("Aufruf:", the buttons of the boxes,
// the file dialog).
class TProgramTexts {
public:
    explicit TProgramTexts(TLanguage language);
    // Language() is the one before again.
    ~TProgramTexts();
    TProgramTexts(const TProgramTexts &) = delete;
    TProgramTexts &operator=(const TProgramTexts &) = delete;

private:
    TLanguage FBefore;
    QTranslator FQtTexts;
    QTranslator FProgramTexts;
};

class TProgramStart {
public:
    // The screenshot tool starts in German.
    explicit TProgramStart(TLanguage language = TLanguage::German);
    TProgramStart(const TProgramStart &) = delete;
    TProgramStart &operator=(const TProgramStart &) = delete;

private:
    TProgramTexts FTexts;
};
