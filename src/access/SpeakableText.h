// Texts as a screen reader's speech reads them well: what it would read out
// as a symbol ("Strich", "Doppelpunkt", "Runde Klammer auf") in words, and
// the minus of numbers as the minus sign, which it says as "minus" also in
// an exponent. For accessible names and descriptions only; what the window
// shows stays as it is.
#pragma once

#include <QString>

// For names: the minus sign in numbers and "Psi Strich" for Psi'. Names
// keep their brackets: "Diagramm W(r)" is what the labels say.
QString SpeakableName(const QString &text);

// For descriptions and announcements, further: "W von r" for W(r), signs
// standing alone as words, brackets, colons and semicolons as pauses,
// superscript digits as powers.
QString SpeakableText(const QString &text);
