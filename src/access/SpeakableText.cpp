/*
 * Rewrites text for speech by a chain of regular expression replacements, each working on the
 * result of the one before. SpeakableText words functions, powers, lone signs, punctuation and
 * formula signs, then hands its result to SpeakableName, which treats Psi's primes and the minus
 * of numbers. The order matters, since early patterns need characters that later ones remove. The
 * patterns are static and so are built once.
 */
#include "access/SpeakableText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

const QChar kMinus(0x2212);

QString Replaced(QString text, const QRegularExpression &pattern, const QString &with)
{
    return text.replace(pattern, with);
}

} // namespace

QString SpeakableName(const QString &text)
{
    static const QRegularExpression psiTwice(QStringLiteral("Psi''"));
    static const QRegularExpression psiOnce(QStringLiteral("Psi'"));
    // A hyphen before a digit is a minus: at the start, after a blank, a
    // bracket, "=" or an exponent's E ("3,681E-05"); not in "1s-Zustand".
    static const QRegularExpression minus(QStringLiteral("(^|[\\s(=E])-(?=\\d)"));
    // The double prime goes first; otherwise Psi'' would match the single pattern and keep a stray
    // prime.
    QString out = Replaced(text, psiTwice, QCoreApplication::translate("SpeakableText", "Psi zwei Strich"));
    out = Replaced(out, psiOnce, QCoreApplication::translate("SpeakableText", "Psi Strich"));
    // \1 puts back the character before the hyphen, while the digit after it is only looked at and
    // stays.
    return Replaced(out, minus, QStringLiteral("\\1") + kMinus);
}

QString SpeakableText(const QString &text)
{
    // W(r), Psi²(r), E(N): a function of one variable.
    static const QRegularExpression function(QStringLiteral("(\\w+[²³]?)\\((\\w)\\)"));
    static const QRegularExpression square(QStringLiteral("²"));
    static const QRegularExpression cube(QStringLiteral("³"));
    static const QRegularExpression power(QStringLiteral("([⁰¹⁴-⁹]+)"));
    // A sign on its own, as the Protokoll and the curves' ends give it.
    static const QRegularExpression plus(QStringLiteral("(^|[\\s(])\\+(?=$|[\\s),.;])"));
    static const QRegularExpression minus(QStringLiteral("(^|[\\s(])-(?=$|[\\s),.;])"));
    static const QRegularExpression open(QStringLiteral("\\s*\\(\\s*"));
    static const QRegularExpression close(QStringLiteral("\\s*\\)"));
    static const QRegularExpression colon(QStringLiteral(":(?=\\s|$)"));
    static const QRegularExpression semicolon(QStringLiteral(";"));
    static const QRegularExpression quotes(QStringLiteral("[„“”\"]"));
    // A formula's signs between its terms: E_n = -Ry·Z²/n².
    static const QRegularExpression times(QStringLiteral("\\s*·\\s*"));
    static const QRegularExpression over(QStringLiteral("(?<=\\w)/(?=\\w)"));
    static const QRegularExpression index(QStringLiteral("(?<=\\w)_(?=\\w)"));
    static const QRegularExpression negative(QStringLiteral("(^|[\\s(=])-(?=\\p{L})"));
    // This must precede the bracket rules, which would turn W(r) into "W, r" instead of "W von r".
    QString out = Replaced(text, function, QCoreApplication::translate("SpeakableText", "\\1 von \\2"));
    out = Replaced(out, square, QCoreApplication::translate("SpeakableText", " Quadrat"));
    out = Replaced(out, cube, QCoreApplication::translate("SpeakableText", " hoch 3"));
    // Squares and cubes are already words here, so this branch runs for the remaining raised
    // digits.
    if (out.contains(power)) {
        static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
        QString plain;
        for (QChar c : out) {
            const auto d = digits.indexOf(c);
            // One character replaces one character, so plain and out keep the same length and
            // index i below means the same place in both.
            plain += d >= 0 ? QString::number(d) : QString(c);
        }
        // Only the digits that were raised are joined by "hoch".
        QString joined;
        for (qsizetype i = 0; i < out.size(); ++i) {
            const bool raised = digits.contains(out[i]);
            // "hoch" comes only before the first digit of a raised group: 10¹⁴ becomes "10 hoch
            // 14".
            if (raised && (i == 0 || !digits.contains(out[i - 1])))
                joined += QCoreApplication::translate("SpeakableText", " hoch ");
            joined += plain[i];
        }
        out = joined;
    }
    out = Replaced(out, plus, QStringLiteral("\\1plus"));
    out = Replaced(out, minus, QStringLiteral("\\1minus"));
    out = Replaced(out, open, QStringLiteral(", "));
    out = Replaced(out, close, QString());
    out = Replaced(out, colon, QStringLiteral(","));
    out = Replaced(out, semicolon, QStringLiteral(","));
    out = Replaced(out, quotes, QString());
    // With the rules from here on, "E_n = -Ry·Z²/n²" ends as "E n = minus Ry mal Z Quadrat durch n
    // Quadrat".
    out = Replaced(out, times, QCoreApplication::translate("SpeakableText", " mal "));
    out = Replaced(out, over, QCoreApplication::translate("SpeakableText", " durch "));
    out = Replaced(out, index, QStringLiteral(" "));
    out = Replaced(out, negative, QStringLiteral("\\1minus "));
    // Hyphens before digits have been left alone until now, as the rules above take only lone
    // signs and those before letters.
    return SpeakableName(out);
}
