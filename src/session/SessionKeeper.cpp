/*
 * Writes the form's session to a file as the work goes on and brings it back at the next start.
 * The model's change notices reach Changed, which marks the session dirty and lets Schedule put
 * one SaveNow into the event loop; SaveNow captures the window and compares it with FWritten, the
 * content last written or restored. OfferAtStart goes the other way, from file to window, and sets
 * FRestoring so that the replay's own notices write nothing. Opening a log CSV shares the
 * size-limited reading and the trial replay: both paths run the entries on a separate calculation
 * before the window's model is touched.
 */
#include "session/SessionKeeper.h"

#include "export/SaveFileName.h"
#include "protocol/TrialLogPage.h"
#include "session/LogCsv.h"
#include "session/SessionReplay.h"
#include "window/URadivon.h"

#include <model/Calculation.h>
#include <rtl/SysUtils.h>
#include <vcl/Choice.h>
#include <vcl/Dialogs.h>
#include <vcl/OpenDialog.h>
#include <vcl/PictureIO.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

namespace {

// A session file is a few kilobytes; anything this large is none.
constexpr qint64 kMostSessionBytes = 4 * 1024 * 1024;

QString Shown(const QString &fileName) { return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()); }

void Say(const QString &text) { vcl::ShowErrorBox(vcl::TApplication::Title(), text); }

// Callers look at unreadable first, then at tooLarge; data counts only when neither is set.
struct TFileRead {
    QByteArray data;
    QString unreadable; // why the file could not be read
    bool tooLarge = false;
};

TFileRead ReadWhole(const QString &fileName, qint64 most)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {{}, f.errorString()};
    // Asked before reading, so that a huge file is never loaded into memory.
    if (f.size() > most)
        return {{}, {}, true};
    // One byte more than allowed is asked for: with a limit of 4194304 a result of 4194305 bytes
    // shows that the file is larger than size() said, for instance because it grew meanwhile.
    TFileRead r{f.read(most + 1), {}};
    if (f.error() != QFileDevice::NoError)
        r.unreadable = f.errorString();
    r.tooLarge = r.data.size() > most;
    return r;
}

QString TooLarge() { return QCoreApplication::translate("SessionKeeper", "die Datei ist zu groß"); }

// What a session says apart from when it was written.
QByteArray Content(TSession session)
{
    // Each capture has its own time, so with it two equal sessions would never compare equal. The
    // parameter is a copy; the caller's session keeps its time.
    session.saved = {};
    return SessionJson(session);
}

// The file that is no session goes aside, replacing an older one there.
QString PutAside(const QString &fileName, const QString &suffix)
{
    const QString aside = fileName + suffix;
    // QFile::rename does not overwrite, so an older file has to go first. An empty result means
    // that the rename failed and the file is still in its place.
    QFile::remove(aside);
    return QFile::rename(fileName, aside) ? aside : QString();
}

} // namespace

QString SessionFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/sitzung.json");
}

TSessionKeeper::TSessionKeeper(TForm1 &form, QString fileName) : FForm(form), FFileName(std::move(fileName))
{
    // The callback holds this, so the destructor must unsubscribe; it does so through the form's
    // model, hence the form has to outlive the keeper.
    FSubscription = FForm.Model().Subscribe([this](unsigned changes) { Changed(changes); });
    // The window as it starts is nothing to keep.
    FWritten = Content(CaptureSession(FForm));
    // Whatever the fields show at the end is kept too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { SaveNow(); });
}

TSessionKeeper::~TSessionKeeper() { FForm.Model().Unsubscribe(FSubscription); }

// A command is written once it has ended, when the window has shown all of
// it (the fields of "Übernehmen" come after the model's notice). Turning
// the energy and Wmax are written with the next command or at the end.
void TSessionKeeper::Changed(unsigned changes)
{
    // A restore runs the entries again and so raises notices of its own; they are no new work.
    if (FRestoring)
        return;
    FDirty = true;
    using model::TChange;
    // Preview with Inputs only marks the session dirty; Preview together with Log is a finished
    // command and is written.
    const bool preview = model::Has(changes, TChange::Preview) && !model::Has(changes, TChange::Log);
    if (!preview && (changes & (TChange::Log | TChange::Inputs | TChange::Options | TChange::Evaluation)) != 0)
        Schedule();
}

void TSessionKeeper::Schedule()
{
    // A command may give several notices; the first sets the timer and the others find it set, so
    // there is one write.
    if (FScheduled)
        return;
    FScheduled = true;
    // Zero milliseconds means once control is back in the event loop, after the running handler
    // has finished. With this as context the call is dropped if the keeper is gone by then.
    QTimer::singleShot(0, this, [this] {
        FScheduled = false;
        SaveNow();
    });
}

void TSessionKeeper::SaveNow()
{
    // A write in the middle of a replay would replace the whole session on disk with the part run
    // so far.
    if (FRestoring)
        return;
    const TSession session = CaptureSession(FForm);
    QByteArray content = Content(session);
    // The flag alone is not enough: the capture also reads the edit fields, and text there can
    // differ without a notice from the model. A set flag writes even if the content is the same.
    if (!FDirty && content == FWritten)
        return;
    try {
        // The folder may have gone since the start; a failure here shows
        // in the write's own message.
        QDir().mkpath(QFileInfo(FFileName).absolutePath());
        vcl::WriteFileAtomically(FFileName, SessionJson(session));
        // Taken over only after the write has succeeded; after an exception FWritten and FDirty
        // stay as they were, and the next call tries again.
        FWritten = std::move(content);
        FDirty = false;
        FFailureSaid = false;
    } catch (const rtl::Exception &e) {
        // exchange gives the old value: false at the first failure, which is shown, true at later
        // ones, which stay silent until a successful write resets it.
        if (std::exchange(FFailureSaid, true))
            return;
        Say(QCoreApplication::translate("SessionKeeper", "Die Sitzung kann nicht gesichert werden; das Protokoll bleibt, solange das Programm "
                           "läuft. %1")
                .arg(QString::fromStdString(e.Message())));
    }
}

void TSessionKeeper::OfferAtStart()
{
    if (!QFileInfo::exists(FFileName))
        return;
    const QString shown = Shown(FFileName);
    const TFileRead file = ReadWhole(FFileName, kMostSessionBytes);
    if (!file.unreadable.isEmpty()) {
        // Both texts go in by one arg call, so a "%2" inside the path is not taken for a
        // placeholder.
        Say(QCoreApplication::translate("SessionKeeper", "Die gespeicherte Sitzung „%1“ kann nicht gelesen werden: %2. Das Programm beginnt neu.")
                .arg(shown, file.unreadable));
        return;
    }
    TSessionRead read = file.tooLarge ? TSessionRead{std::nullopt, {TSessionProblem::Damaged, TooLarge()}}
                                      : ReadSessionJson(file.data);
    if (read.session) {
        // A file can be well formed and still hold an entry that does not run. It is found here,
        // on a scratch calculation, and treated as damaged, before RestoreSession changes the
        // window.
        if (const QString p = ReplayProblem(read.session->entries); !p.isEmpty())
            read = {std::nullopt, {TSessionProblem::Damaged, p}};
    }
    if (!read.session) {
        const bool newer = read.problem.kind == TSessionProblem::Newer;
        // Moved away because the next SaveNow writes to this very name and would replace it.
        const QString aside = PutAside(FFileName, newer ? QStringLiteral(".neuer") : QStringLiteral(".defekt"));
        const QString kept = aside.isEmpty() ? QCoreApplication::translate("SessionKeeper", "Sie bleibt, wie sie ist.")
                                             : QCoreApplication::translate("SessionKeeper", "Sie bleibt als „%1“ erhalten.").arg(Shown(aside));
        Say((newer ? QCoreApplication::translate("SessionKeeper", "Die gespeicherte Sitzung „%1“ stammt von einer neueren Version des Programms "
                                    "(%2) und kann nicht fortgesetzt werden. %3 Das Programm beginnt neu.")
                   : QCoreApplication::translate("SessionKeeper", "Die gespeicherte Sitzung „%1“ ist beschädigt (%2) und kann nicht fortgesetzt "
                                    "werden. %3 Das Programm beginnt neu."))
                .arg(shown, read.problem.what, kept));
        return;
    }
    const TSession &session = *read.session;
    if (session.entries.empty())
        return;
    const std::optional<int> answer =
        vcl::Choose({vcl::TApplication::Title(),
                     QCoreApplication::translate("SessionKeeper", "Die letzte Sitzung fortsetzen? (%1)").arg(SessionSummary(session)),
                     {QCoreApplication::translate("SessionKeeper", "Fortsetzen"), QCoreApplication::translate("SessionKeeper", "Neu beginnen")},
                     0});
    // "Neu beginnen" and "Abbrechen": the file stays until the next write.
    if (answer != 0)
        return;
    FRestoring = true;
    // Runs even if the restore throws; otherwise FRestoring would stay set and nothing would be
    // saved any more. The window is captured again because its state after the replay is what
    // later changes are measured against.
    const auto resume = qScopeGuard([this] {
        FRestoring = false;
        FDirty = false;
        FWritten = Content(CaptureSession(FForm));
    });
    RestoreSession(FForm, session);
}

std::unique_ptr<TSessionKeeper> StartSession(TForm1 &form, const TSessionStart &start)
{
    if (!start.keep)
        return nullptr;
    // Constructing the keeper writes nothing, so the old file is still there to be offered; with
    // fresh it stays until the first write replaces it.
    auto keeper = std::make_unique<TSessionKeeper>(form, start.fileName);
    if (!start.fresh)
        keeper->OfferAtStart();
    return keeper;
}

void ConnectLogOpening(TForm1 &form)
{
    form.TrialLog()->OnOpen = [&form](QObject *) { OpenLogCsv(form); };
}

void OpenLogCsv(TForm1 &form)
{
    const std::optional<QString> fileName = vcl::AskOpenFileName(
        {QCoreApplication::translate("SessionKeeper", "Protokoll öffnen"), DataFolder(),
         {QCoreApplication::translate("SessionKeeper", "Protokoll (*.csv)"), QCoreApplication::translate("SessionKeeper", "Alle Dateien (*)")}});
    if (fileName)
        OpenLogCsv(form, *fileName);
}

void OpenLogCsv(TForm1 &form, const QString &fileName)
{
    const QString shown = Shown(fileName);
    const TFileRead file = ReadWhole(fileName, kMostLogCsvBytes);
    if (!file.unreadable.isEmpty()) {
        Say(QCoreApplication::translate("SessionKeeper", "Die Datei „%1“ kann nicht gelesen werden: %2. Das Protokoll bleibt, wie es ist.")
                .arg(shown, file.unreadable));
        return;
    }
    TLogCsvRead read = file.tooLarge ? TLogCsvRead{{}, QCoreApplication::translate("SessionKeeper", "die Datei ist zu groß für ein Protokoll")}
                                     : ReadLogCsv(file.data);
    // Run only when the CSV itself was readable. One entry that fails refuses the whole file, so
    // the log never gets half of it.
    if (read.problem.isEmpty())
        read.problem = ReplayProblem(read.entries);
    if (!read.problem.isEmpty()) {
        Say(QCoreApplication::translate("SessionKeeper", "Die Datei „%1“ ist kein Protokoll dieses Programms: %2. Das Protokoll bleibt, wie es ist.")
                .arg(shown, read.problem));
        return;
    }
    model::Calculation &c = form.Model();
    const auto have = static_cast<qsizetype>(c.Log().Entries().size());
    if (have > 0) {
        const std::optional<int> answer = vcl::Choose(
            {vcl::TApplication::Title(),
             QCoreApplication::translate("SessionKeeper", "Das Protokoll hat schon %1 %2. Sollen die Einträge aus „%3“ (%4) es ersetzen oder "
                            "angehängt werden?")
                 .arg(have)
                 .arg(have == 1 ? QCoreApplication::translate("SessionKeeper", "Eintrag") : QCoreApplication::translate("SessionKeeper", "Einträge"), QFileInfo(fileName).fileName())
                 .arg(read.entries.size()),
             {QCoreApplication::translate("SessionKeeper", "Ersetzen"), QCoreApplication::translate("SessionKeeper", "Anhängen")},
             1});
        if (!answer)
            return;
        // 0 replaces, 1 appends and goes straight on. The log is cleared only here, after the
        // checks and the answer, so a refused file or a cancelled question costs no entry.
        if (*answer == 0)
            c.ClearLog();
    }
    // FRestoring is not set here, unlike in OfferAtStart: what the model reports during this
    // replay counts as new work for the keeper.
    ReplayInWindow(form, read.entries);
}
