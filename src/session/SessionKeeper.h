// The lesson's work kept as it happens: after every completed command the
// session is written atomically to the user's data folder, so that closing
// the window, switching the machine off or a crash loses no try; the next
// start offers to go on. Schools switch it off for shared accounts.
#pragma once

#include "session/SessionFile.h"

#include <QObject>
#include <QString>

#include <memory>

class TForm1;

// <AppLocalDataLocation>/sitzung.json.
QString SessionFileName();

class TSessionKeeper : public QObject {
    Q_OBJECT
public:
    // Keeps form's session in fileName from now on.
    TSessionKeeper(TForm1 &form, QString fileName);
    ~TSessionKeeper() override;

    const QString &FileName() const { return FFileName; }

    // At start: reads the kept session and asks whether to go on with it,
    // when it holds an entry; "Fortsetzen" restores it. A file that is no
    // session is kept beside it (".defekt", a later version's ".neuer")
    // and said so, once.
    void OfferAtStart();

    // Writes the session now if anything changed since it was last
    // written or restored; a failure is said once until a write succeeds
    // again.
    void SaveNow();
    bool Pending() const { return FDirty; }

private:
    void Changed(unsigned changes);
    void Schedule();

    TForm1 &FForm;
    QString FFileName;
    int FSubscription = 0;
    bool FDirty = false;
    bool FScheduled = false;
    bool FRestoring = false;
    bool FFailureSaid = false;
    QByteArray FWritten; // the content last written or restored, without its time
};

// How the program starts with its session: --neu skips the question, the
// school's key keeps nothing at all.
struct TSessionStart {
    bool fresh = false;
    bool keep = true;
    QString fileName = SessionFileName();
};

// The keeper for form, none when the school switched keeping off; asks
// about the kept session unless start is fresh.
std::unique_ptr<TSessionKeeper> StartSession(TForm1 &form, const TSessionStart &start);

// Wires the Protokoll page's "Protokoll öffnen …" to OpenLogCsv.
void ConnectLogOpening(TForm1 &form);

// "Protokoll öffnen …": asks for a log CSV file this program wrote, and
// whether its entries replace the log or follow it; then runs them again.
// A file that is no such log changes nothing and is said so.
void OpenLogCsv(TForm1 &form);
// Without the dialog: the file given.
void OpenLogCsv(TForm1 &form, const QString &fileName);
