// The readers' fuzz target runs without the program's resources: its
// texts are the German sources as they stand.
#include "start/Language.h"

TLanguage Language() { return TLanguage::German; }

QString Translated(TLanguage, const char *, const char *source) { return QString::fromUtf8(source); }
