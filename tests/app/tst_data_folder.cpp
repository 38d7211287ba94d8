// Where "Daten" goes: beside the program while that works, else in the
// user's own folders. A program folder below a regular file stands for a
// read-only one: nothing can be made there, not even by root.
#include <export/SaveFileName.h>
#include "FileHelpers.h"
#include <export/UMyPopupmenu.h>

#include <vcl/Dialogs.h>
#include <vcl/ExtCtrls.h>
#include <vcl/ExtDlgs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// An environment variable set for one test and put back afterwards.
class EnvironmentRestorer {
public:
    // The name's pointer is kept, not the text, so it must outlive the object; the callers here
    // pass string literals.
    explicit EnvironmentRestorer(const char *name)
        : FName(name), FWasSet(qEnvironmentVariableIsSet(name)), FValue(qgetenv(name))
    {
    }
    ~EnvironmentRestorer()
    {
        // An unset variable and one set to an empty value both read as empty bytes, so the flag
        // decides between writing the value back and removing the variable.
        if (FWasSet)
            qputenv(FName, FValue);
        else
            qunsetenv(FName);
    }
    // A copy would put the variable back a second time, at a moment nobody chose.
    EnvironmentRestorer(const EnvironmentRestorer &) = delete;
    EnvironmentRestorer &operator=(const EnvironmentRestorer &) = delete;

private:
    const char *FName;
    bool FWasSet;
    QByteArray FValue;
};

} // namespace

// Each data row runs between its own init() and cleanup(), so the rows share no files, environment
// values or responders.
class TestDataFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dataFolderBase_data();
    void dataFolderBase();
    void personalFolder_data();
    void personalFolder();
    void savePicture_data();
    void savePicture();

private:
    // Joins text only and makes nothing, so it also serves for paths that must stay missing.
    QString Path(const QString &relative) const { return dir->path() + QLatin1Char('/') + relative; }
    // A home folder of its own, with the sub-folders and the desktop's
    // user-dirs.dirs lines given.
    void MakeHome(const QStringList &folders, const QByteArray &userDirs);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<EnvironmentRestorer> home, configHome;
    QString savedCurrent;
};

void TestDataFolder::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Remembered because a save makes a folder inside the temporary one the current folder.
    savedCurrent = QDir::currentPath();
    home = std::make_unique<EnvironmentRestorer>("HOME");
    configHome = std::make_unique<EnvironmentRestorer>("XDG_CONFIG_HOME");
    // With this unset, the settings folder is .config below HOME, where MakeHome writes. The old
    // value has to be recorded before this line, or it would be lost.
    qunsetenv("XDG_CONFIG_HOME");
    // The stand-in for a read-only folder.
    Put(Path(QStringLiteral("Datei")), "kein Ordner");
}

void TestDataFolder::cleanup()
{
    // The responders set by savePicture refer to its local variables, which are gone by now.
    vcl::SetSaveDialogResponder(nullptr);
    vcl::SetBoxResponder(nullptr);
    SetProgramFolder(QString());
    // Step out of the temporary folder before it is deleted below; some platforms refuse to remove
    // a current folder.
    QDir::setCurrent(savedCurrent);
    configHome.reset();
    home.reset();
    dir.reset();
}

// A failed QVERIFY leaves this helper only; the calling test runs on, though already marked as
// failed.
void TestDataFolder::MakeHome(const QStringList &folders, const QByteArray &userDirs)
{
    const QString h = Path(QStringLiteral("home"));
    // Made even when there is no user-dirs.dirs to write, so a listing of the home folder has
    // .config in every case.
    QVERIFY(QDir().mkpath(h + QStringLiteral("/.config")));
    for (const QString &f : folders)
        QVERIFY(QDir().mkpath(h + QLatin1Char('/') + f));
    if (!userDirs.isEmpty())
        Put(h + QStringLiteral("/.config/user-dirs.dirs"), userDirs);
    qputenv("HOME", QFile::encodeName(h));
}

void TestDataFolder::dataFolderBase_data()
{
    QTest::addColumn<QString>("program");   // relative to the test's folder
    QTest::addColumn<QString>("prepare");   // "folder" or "file": what "Daten" is there beforehand
    QTest::addColumn<bool>("besideProgram");

    QTest::newRow("writableMakesDaten") << "Programm" << "" << true;
    // The base must end in one slash, not two, when the program folder already brings its own.
    QTest::newRow("writableWithSlash") << "Programm/" << "" << true;
    QTest::newRow("existingDatenKept") << "Programm" << "folder" << true;
    QTest::newRow("readOnlyProgramFolder") << "Datei/Programm" << "" << false;
    // Nothing creates "fehlt", and the lookup must not create it either.
    QTest::newRow("programFolderMissing") << "fehlt/Programm" << "" << false;
    QTest::newRow("datenIsAFile") << "Programm" << "file" << false;
}

void TestDataFolder::dataFolderBase()
{
    QFETCH(QString, program);
    QFETCH(QString, prepare);
    QFETCH(bool, besideProgram);
    const QString programFolder = Path(program);
    // These two prefixes name folders that have to be absent when the lookup runs, the first
    // because its parent is a regular file.
    if (!program.startsWith(QLatin1String("Datei/")) && !program.startsWith(QLatin1String("fehlt/")))
        QVERIFY(QDir().mkpath(programFolder));
    // filePath adds a slash only where one is needed, so "Programm" and "Programm/" both give
    // "Programm/Daten".
    const QString daten = QDir(programFolder).filePath(QStringLiteral("Daten"));
    if (prepare == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(daten));
        // A file with content, to show that an existing folder is taken as it is and not emptied
        // or made anew.
        Put(daten + QStringLiteral("/alt.jpg"), "alt");
    } else if (prepare == QLatin1String("file")) {
        Put(daten, "kein Ordner");
    }
    const QString personal = Path(QStringLiteral("Bilder"));
    QVERIFY(QDir().mkpath(personal));

    const QString base = DataFolderBase(programFolder, personal);

    const QString programWithSlash = program.endsWith(QLatin1Char('/')) ? programFolder : programFolder + '/';
    // The base is the folder that holds "Daten", with a closing slash and without "Daten" itself:
    // "Programm" gives ".../Programm/", the fallback ".../Bilder/".
    QCOMPARE(base, besideProgram ? programWithSlash : personal + '/');
    if (besideProgram) {
        QVERIFY(QFileInfo(daten).isDir());
        // A new "Daten" must be empty, so a trial file left over from testing for write access
        // would fail here.
        QCOMPARE(Entries(daten), prepare.isEmpty() ? QStringList() : QStringList{"alt.jpg"});
    }
    if (prepare == QLatin1String("file"))
        QVERIFY(QFileInfo(daten).isFile());
    // The user's folder gets "Daten" only when a save needs it.
    QCOMPARE(Entries(personal), QStringList());
    QVERIFY(!QFileInfo::exists(Path(QStringLiteral("fehlt"))));
}

void TestDataFolder::personalFolder_data()
{
    QTest::addColumn<QStringList>("folders");  // made in the home folder
    QTest::addColumn<QByteArray>("userDirs");  // user-dirs.dirs, none when empty
    QTest::addColumn<QString>("expected");     // relative to home, "" for home itself

    const QByteArray german = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    // "Pictures" exists too, but the folder named in user-dirs.dirs wins.
    QTest::newRow("desktopsPicturesFolder") << QStringList{"Bilder", "Dokumente", "Pictures"} << german << "Bilder";
    QTest::newRow("defaultPicturesFolder") << QStringList{"Pictures", "Documents"} << QByteArray() << "Pictures";
    // "Bilder" is configured but missing. The existing "Pictures" is not tried in its place; the
    // documents folder comes next.
    QTest::newRow("noPicturesFolderDocuments") << QStringList{"Dokumente", "Pictures"} << german << "Dokumente";
    QTest::newRow("neitherFolderHome") << QStringList{"Pictures"} << german << "";
    QTest::newRow("noFoldersAtAllHome") << QStringList() << QByteArray() << "";
}

void TestDataFolder::personalFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, expected);
    MakeHome(folders, userDirs);
    const QString h = Path(QStringLiteral("home"));

    // cleanPath drops a closing slash, so the empty expectation, which gives "home/", compares
    // equal to "home".
    QCOMPARE(QDir::cleanPath(PersonalFolder()), QDir::cleanPath(h + QLatin1Char('/') + expected));
    // Nothing was made on the way.
    QStringList made = QStringList{".config"} + folders;
    // The rows list their folders in order of interest, while the listing is compared by name
    // order.
    made.sort();
    QCOMPARE(Entries(h), made);
}

void TestDataFolder::savePicture_data()
{
    QTest::addColumn<QString>("program");   // relative to the test's folder
    QTest::addColumn<QString>("data");      // where "Daten" is expected
    QTest::addColumn<bool>("cancel");

    QTest::newRow("besideWritableProgram") << "Programm" << "Programm/Daten" << false;
    QTest::newRow("readOnlyProgramIntoPictures") << "Datei/Programm" << "home/Bilder/Daten" << false;
    QTest::newRow("readOnlyProgramCancelled") << "Datei/Programm" << "home/Bilder/Daten" << true;
}

// The menu's save on a picture, with the dialog answered: the dialog opens
// in the chosen "Daten", which becomes the current folder, and the file
// lands there.
void TestDataFolder::savePicture()
{
    QFETCH(QString, program);
    QFETCH(QString, data);
    QFETCH(bool, cancel);
    if (!program.startsWith(QLatin1String("Datei/")))
        QVERIFY(QDir().mkpath(Path(program)));
    MakeHome({QStringLiteral("Bilder")}, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    SetProgramFolder(Path(program));

    QList<vcl::TSaveDialogRequest> requests;
    // No value stands for a cancelled dialog; otherwise the proposed name is accepted unchanged,
    // so the test checks the proposal as well.
    vcl::SetSaveDialogResponder([&](const vcl::TSaveDialogRequest &r) -> std::optional<QString> {
        requests << r;
        return cancel ? std::nullopt : std::optional<QString>(r.fileName);
    });
    int boxes = 0;
    // Message boxes are answered and counted, so an unexpected one shows up as a wrong count
    // below.
    vcl::SetBoxResponder([&](const vcl::TBoxRequest &) {
        ++boxes;
        return vcl::mrOk;
    });
    QWidget window;
    auto *picture = new vcl::TImage(&window);
    // The proposed file name comes from this name: "Psi" becomes "Psi.jpg".
    picture->SetName(QStringLiteral("Psi"));
    QImage white(40, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    picture->SetPicture(white);
    // Declared after the window, so the menu is destroyed before the window and the picture it was
    // opened for.
    TMyPopupmenu menu;
    menu.PopupFor(0, 0, picture);
    menu.hide();
    menu.Items()[0]->Click();

    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].initialDir, Path(data) + '/');
    // Holds for the cancelled row too: "Daten" is made and entered before the answer is known, and
    // stays behind empty.
    QCOMPARE(QDir::currentPath(), Path(data));
    QCOMPARE(Entries(Path(data)), cancel ? QStringList() : QStringList{"Psi.jpg"});
    QCOMPARE(boxes, 0);
    // JPEG does not keep pixels exactly, so only the size, 40 by 30, is compared.
    if (!cancel)
        QCOMPARE(QImage(Path(data) + QStringLiteral("/Psi.jpg")).size(), white.size());
    // Nothing of it anywhere else.
    const bool beside = data.startsWith(QLatin1String("Programm"));
    // A save beside the program must leave the pictures folder untouched; the fallback adds
    // "Daten" there and nothing else.
    QCOMPARE(Entries(Path(QStringLiteral("home/Bilder"))), beside ? QStringList() : QStringList{"Daten"});
    QCOMPARE(QFileInfo(Path(QStringLiteral("Datei"))).isFile(), true);
}

// Supplies a main() with a QApplication, which the widgets in savePicture need.
QTEST_MAIN(TestDataFolder)
#include "tst_data_folder.moc"
