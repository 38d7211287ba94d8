// Which language the program speaks: the desktop's first UI language, the
// command line's --language/--sprache over it, Qt's own texts following,
// and what is picked by language rather than translated.
#include <start/CommandLine.h>
#include <start/Language.h>
#include <start/ProgramStart.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QResource>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <optional>

Q_DECLARE_METATYPE(std::optional<TLanguage>)

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void desktopLanguage_data();
    void desktopLanguage();
    void commandLine_data();
    void commandLine();
    void qtTextsFollow();
    void theoryPictures();
    void licenceNotices();
    void program_data();
    void program();
};

namespace {

// Width and height at the head of the pixels the build stores.
QSize PixelsSize(const QString &resource)
{
    const QResource pixels(resource);
    const QByteArray data = pixels.uncompressedData();
    std::uint32_t dims[2] = {0, 0};
    // Too short for the two numbers, as when the resource is missing and its data is empty; the
    // invalid size returned matches no real one.
    if (data.size() < 8)
        return {};
    std::memcpy(dims, data.constData(), sizeof dims);
    // The length must be exactly 8 bytes of head plus 4 per pixel; for 687 by 785 that is 8 +
    // 2157180. qint64 keeps the product from wrapping at 32 bits.
    return data.size() == 8 + qint64{dims[0]} * dims[1] * 4 ? QSize(int(dims[0]), int(dims[1])) : QSize();
}

} // namespace

void TestLanguage::desktopLanguage_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<bool>("english");
    QTest::newRow("enUS") << QStringList{"en-US", "en-Latn-US", "en"} << true;
    QTest::newRow("enGB") << QStringList{"en-GB"} << true;
    QTest::newRow("enThenGerman") << QStringList{"en", "de"} << true;
    QTest::newRow("deDE") << QStringList{"de-DE", "de-Latn-DE", "de"} << false;
    QTest::newRow("deAT") << QStringList{"de-AT"} << false;
    // The first entry decides: English in second place does not count, and a first language that
    // is neither gives German, as do C and an empty list below.
    QTest::newRow("frThenEnglish") << QStringList{"fr-FR", "en-US"} << false;
    QTest::newRow("cLocale") << QStringList{"C"} << false;
    QTest::newRow("none") << QStringList{} << false;
}

void TestLanguage::desktopLanguage()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(bool, english);
    QCOMPARE(DesktopLanguage(uiLanguages), english ? TLanguage::English : TLanguage::German);
}

void TestLanguage::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("understood");
    QTest::addColumn<std::optional<TLanguage>>("language");
    QTest::addColumn<QString>("complaint"); // in the usage error
    // Puts the program name in front, since Parse() is given the whole argument list, and returns
    // the row so that the other columns can be streamed into it.
    const auto row = [](const char *name, const QStringList &options) -> QTestData & {
        return QTest::newRow(name) << QStringList{QStringLiteral("wasserstoff")} + options;
    };
    // An empty optional says that no language was asked for, which is not an error.
    row("none", {}) << true << std::optional<TLanguage>() << QString();
    row("english", {"--language", "en"}) << true << std::optional(TLanguage::English) << QString();
    row("german", {"--language", "de"}) << true << std::optional(TLanguage::German) << QString();
    row("germanAlias", {"--sprache", "en"}) << true << std::optional(TLanguage::English) << QString();
    row("withEqualsAnyCase", {"--language=EN"}) << true << std::optional(TLanguage::English) << QString();
    // Both spellings set the same choice, so the later one counts whichever name it uses.
    row("lastWins", {"--language", "en", "--sprache", "de"}) << true << std::optional(TLanguage::German)
                                                             << QString();
    row("unknown", {"--language", "fr"}) << false << std::optional<TLanguage>()
                                         << QStringLiteral("--language braucht en oder de; „fr“");
    row("withoutValue", {"--language"}) << false << std::optional<TLanguage>() << QStringLiteral("language");
}

void TestLanguage::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, understood);
    QFETCH(std::optional<TLanguage>, language);
    QFETCH(QString, complaint);
    TCommandLine line;
    QCOMPARE(line.Parse(arguments), understood);
    QCOMPARE(line.Language(), language);
    // The complaint is looked for as a part of the message, so a row need not give its whole
    // wording.
    if (!understood)
        QVERIFY2(line.UsageError().contains(complaint), qPrintable(line.UsageError()));
}

// Qt's German texts for German only; each language's texts go with it.
void TestLanguage::qtTextsFollow()
{
    // A function rather than a stored string: the result depends on the translators installed at
    // the moment of the call.
    const auto ctrl = [] { return QCoreApplication::translate("QShortcut", "Ctrl"); };
    {
        // The German texts last as long as this object; once the block ends, Ctrl has to come back
        // untranslated.
        const TProgramTexts texts(TLanguage::German);
        QCOMPARE(Language(), TLanguage::German);
        QCOMPARE(ctrl(), QStringLiteral("Strg"));
    }
    QCOMPARE(ctrl(), QStringLiteral("Ctrl"));
    {
        const TProgramTexts texts(TLanguage::English);
        QCOMPARE(Language(), TLanguage::English);
        QCOMPARE(ctrl(), QStringLiteral("Ctrl"));
        // Ctrl reads the same with no translation at all, so the presence of the program's own
        // English texts is checked separately.
        QVERIFY(QFile::exists(QStringLiteral(":/i18n/wasserstoff_en.qm")));
    }
    // The chosen language is global state that later tests read: theoryPictures() runs next and
    // expects German from the call without an argument.
    SetLanguage(TLanguage::German);
}

// Both languages' pictures are there at the same sizes, and differ.
void TestLanguage::theoryPictures()
{
    const TTheoryPictureResources german = TheoryPictureResources(TLanguage::German);
    const TTheoryPictureResources english = TheoryPictureResources(TLanguage::English);
    QCOMPARE(german.pixels, QStringLiteral(":/theory.argb32"));
    QCOMPARE(german.fine, QStringLiteral(":/theory@2x.png"));
    QCOMPARE(TheoryPictureResources().pixels, german.pixels); // German until chosen otherwise
    QCOMPARE(PixelsSize(german.pixels), QSize(687, 785));
    QCOMPARE(PixelsSize(english.pixels), QSize(687, 785));
    // Equal sizes would not reveal one picture stored under both names, so the bytes are compared
    // as well.
    QVERIFY(QResource(german.pixels).uncompressedData() != QResource(english.pixels).uncompressedData());
    const QImage germanFine(german.fine), englishFine(english.fine);
    // An image that fails to load is null, with size 0 by 0, so this also shows that the fine
    // picture can be read.
    QCOMPARE(germanFine.size(), QSize(2 * 687, 2 * 785));
    QCOMPARE(englishFine.size(), germanFine.size());
    QVERIFY(englishFine != germanFine);
}

// The same twelve lines of notice; English in the GPL's own words.
void TestLanguage::licenceNotices()
{
    const QString german = LicenseNotice(TLanguage::German);
    const QString english = LicenseNotice(TLanguage::English);
    // Twelve parts mean eleven line breaks; a break at the very end would add an empty thirteenth.
    QCOMPARE(german.split(QLatin1Char('\n')).size(), 12);
    QCOMPARE(english.split(QLatin1Char('\n')).size(), 12);
    QVERIFY(german.contains(QStringLiteral("Dieses Programm ist freie Software")));
    // Each phrase is searched for literally, so it has to stand unbroken on one line of the
    // notice.
    for (const char *words : {"This program is free software: you can redistribute it and/or modify it",
                              "WITHOUT ANY WARRANTY", "MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE",
                              "either version 3 of the License, or (at your option) any later version",
                              "<https://www.gnu.org/licenses/>"})
        QVERIFY2(english.contains(QString::fromUtf8(words)), words);
    // An umlaut or ß would betray German text left in the English notice.
    QVERIFY(!english.contains(QRegularExpression(QStringLiteral("[äöüÄÖÜß]"))));
}

void TestLanguage::program_data()
{
    QTest::addColumn<QString>("desktop"); // LANGUAGE
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage"); // Qt's own word in the help
    QTest::newRow("germanDesktop") << "de_DE" << QStringList{"--help"} << "Aufruf:";
    QTest::newRow("englishDesktop") << "en_GB" << QStringList{"--help"} << "Usage:";
    // LANGUAGE is a colon-separated list in order of preference; French comes first, so the help
    // is German in spite of the English after it.
    QTest::newRow("frenchFirst") << "fr:en" << QStringList{"--help"} << "Aufruf:";
    QTest::newRow("askedEnglish") << "de" << QStringList{"--language", "en", "--help"} << "Usage:";
    QTest::newRow("askedGerman") << "en" << QStringList{"--sprache", "de", "--help"} << "Aufruf:";
}

// The real program: the choice reaches the texts before any window.
void TestLanguage::program()
{
    QFETCH(QString, desktop);
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANGUAGE"), desktop);
    // Data and settings go to a temporary directory, removed when this object goes, so that the
    // user's own files neither affect the run nor are touched by it.
    const QTemporaryDir home;
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(WASSERSTOFF_EXECUTABLE), arguments);
    // False after a minute, or if the program could not be started.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The help has to be the first thing printed, and its first word shows which language Qt's own
    // texts were in.
    QVERIFY2(out.startsWith(usage), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("--language, --sprache <en|de>")), qPrintable(out));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
