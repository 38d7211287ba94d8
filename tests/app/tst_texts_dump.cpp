// Every text the window shows, as one sorted list: captions, labels,
// buttons, fields, list items, table headings and cells, tooltips,
// accessible names and descriptions, the picture menu's entries, the boxes
// of the input faults and the closing question. Every page is opened, so
// the pages made when first shown are made.
//
// German: compared line by line with tests/app/texts_de.txt, so no German
// text changes unnoticed while the strings get translated. After a wanted
// change of a German text, write the file anew and review its diff:
//     TEXTS_DUMP_WRITE=1 QT_QPA_PLATFORM=offscreen build/tests/tst_texts_dump german
// English: the same walk must find no German word and no umlaut.
#include "WindowFixture.h"

#include <export/UMyPopupmenu.h>
#include <start/ProgramStart.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>

#include <set>

namespace {

using Field = TWindowDriver::Field;

// One entry per line: tabs, line breaks and backslashes written as escapes.
QString Escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

class TTextDump {
public:
    void Add(const char *kind, const QString &text)
    {
        if (!text.isEmpty())
            FLines << QString::fromLatin1(kind) + QStringLiteral(": ") + Escaped(text);
    }

    // What widget shows or says, once: the first time it is visible.
    void AddWidget(QWidget *w)
    {
        if (!w->isVisible() || !FSeen.insert(w).second)
            return;
        Add("tooltip", w->toolTip());
        Add("name", w->accessibleName());
        Add("description", w->accessibleDescription());
        // What a screen reader is told, where the widget itself holds none.
        if (w->accessibleDescription().isEmpty())
            if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w))
                Add("description", a->text(QAccessible::Description));
        if (auto *label = qobject_cast<QLabel *>(w))
            Add("text", label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            Add("text", button->text());
        else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            Add("field", edit->text());
            Add("placeholder", edit->placeholderText());
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            for (const QString &line : memo->toPlainText().split(QLatin1Char('\n')))
                Add("text", line);
        } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
            for (const QString &line : rich->toPlainText().split(QLatin1Char('\n')))
                Add("text", line);
        } else if (auto *box = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < box->count(); ++i)
                Add("item", box->itemText(i));
        } else if (auto *group = qobject_cast<QGroupBox *>(w))
            Add("text", group->title());
        else if (auto *progress = qobject_cast<QProgressBar *>(w))
            Add("text", progress->text());
        else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                Add("tab", tabs->tabText(i));
                Add("tooltip", tabs->tabToolTip(i));
            }
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w); view && !qobject_cast<QHeaderView *>(w))
            AddItems(view);
    }

    // The picture menu's visible entries with their shortcuts, as Qt
    // writes them in the menu.
    void AddMenu(const char *kind, const QMenu &menu)
    {
        for (const QAction *a : menu.actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            Add(kind, a->text());
            if (a->toolTip() != QString(a->text()).remove(QLatin1Char('&')))
                Add("tooltip", a->toolTip());
            Add("shortcut", a->shortcut().toString(QKeySequence::NativeText));
        }
    }

    QStringList Sorted() const
    {
        QStringList lines = FLines;
        lines.sort();
        return lines;
    }

private:
    void AddItems(QAbstractItemView *view)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        const auto *table = qobject_cast<QTableView *>(view);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (table && (table->isColumnHidden(c) || !table->horizontalHeader()->isVisible()))
                continue;
            Add("heading", model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            Add("tooltip", model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
        }
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                if (table && table->isColumnHidden(c))
                    continue;
                const QModelIndex cell = model->index(r, c);
                Add("cell", cell.data(Qt::DisplayRole).toString());
                Add("tooltip", cell.data(Qt::ToolTipRole).toString());
                Add("name", cell.data(Qt::AccessibleTextRole).toString());
                Add("description", cell.data(Qt::AccessibleDescriptionRole).toString());
            }
    }

    QStringList FLines;
    std::set<QWidget *> FSeen;
};

// The window after one "automatisch", every page opened in both display
// modes, the menu for a picture and for a plot, each input fault once and
// the closing question declined.
QStringList DumpWindow(WindowFixture &fx)
{
    TForm1 &form = *fx.form;
    TWindowDriver &w = *fx.window;
    TTextDump dump;
    dump.Add("caption", form.windowTitle());
    w.ClickAutomatic();
    const auto visitPages = [&] {
        for (int i = 0; i < form.PageControl1->PageCount(); ++i) {
            form.PageControl1->SetActivePage(form.PageControl1->Pages(i));
            QApplication::processEvents();
            dump.AddWidget(&form);
            for (QWidget *child : form.findChildren<QWidget *>())
                dump.AddWidget(child);
        }
    };
    visitPages();
    w.SwitchMode(1);
    visitPages();
    w.SwitchMode(0);

    TMyPopupmenu &menu = *form.Menu();
    menu.SetTarget(form.TextImage);
    dump.AddMenu("menu", menu);
    menu.SetTarget(form.Probability());
    dump.AddMenu("plot menu", menu);

    w.OpenCalculator();
    struct Fault {
        Field field;
        const char *text;
        bool automatic;
    };
    for (const Fault &f : {Fault{Field::Energy, "abc", true}, Fault{Field::Range, "abc", false},
                           Fault{Field::Psi0, "abc", false}, Fault{Field::Steps, "0", false}}) {
        const QString before = w.FieldText(f.field);
        w.TypeInto(f.field, QString::fromLatin1(f.text));
        f.automatic ? w.ClickAutomatic() : w.ClickManual();
        w.TypeInto(f.field, before);
    }
    fx.confirmAnswer = vcl::mrNo;
    w.ClickQuit(TWindowDriver::Page::Calculator);
    for (const vcl::TBoxRequest &box : fx.boxes) {
        const bool error = box.kind == vcl::TBoxKind::Error;
        // An error box is captioned with the program's name, here the test's.
        if (!error)
            dump.Add("box caption", box.caption);
        dump.Add(error ? "message" : "question", box.text);
    }
    return dump.Sorted();
}

QStringList ReadDump(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The first lines that one list has and the other has not, for the message.
QString Differences(const QStringList &expected, const QStringList &actual)
{
    const auto missing = [](const QStringList &from, const QStringList &in) {
        QStringList out;
        QStringList rest = in;
        for (const QString &line : from)
            if (!rest.removeOne(line) && out.size() < 20)
                out << line;
        return out;
    };
    return QStringLiteral("\nonly in texts_de.txt:\n  %1\nonly in the window:\n  %2")
        .arg(missing(expected, actual).join(QStringLiteral("\n  ")), missing(actual, expected).join(QStringLiteral("\n  ")));
}

// Words of the German texts that no English text contains; the short ones
// as whole words.
const char *const kGermanWords[] = {
    "Energie",   "Schrittzahl", "Schritt",    "beenden",     "unsinnig",  "Protokoll",         "Berechnung",
    "Lizenz",    "Theorie",     "Auswertung", "Wahrscheinlichkeit", "Anfangswert", "automatisch", "manuell",
    "Bestätigen", "Programm\\b", "Versuch",   "speichern",   "kopieren",  "drucken",           "Wellenfunktion",
    "Eingabe",   "Werte\\b",    "Zustand",    "Kugelschale", "Konvergenz", "Leiter",           "exakt",
    "Knoten",    "Ende\\b",     "Maxima\\b",  "Datei",       "Bild\\b",   "\\bund\\b",         "\\boder\\b",
    "\\bder\\b", "\\bdie\\b",   "\\bdas\\b",  "\\bist\\b",   "\\bnicht\\b", "\\bmit\\b",       "\\bfür\\b",
    "&Ja\\b",    "&Nein\\b",    "Strg\\+",
};

// German words and umlauts in lines; the name Schrödinger keeps its
// umlaut in English too.
QStringList GermanIn(const QStringList &lines)
{
    QStringList found;
    for (const char *word : kGermanWords) {
        const QRegularExpression re(QString::fromUtf8(word), QRegularExpression::CaseInsensitiveOption |
                                                                 QRegularExpression::UseUnicodePropertiesOption);
        for (const QString &line : lines)
            if (re.match(line).hasMatch()) {
                found << QString::fromUtf8(word) + QStringLiteral(" in ") + line;
                break;
            }
    }
    const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß]"));
    for (const QString &line : lines)
        if (QString(line).remove(QStringLiteral("Schrödinger")).contains(umlaut))
            found << QStringLiteral("umlaut in ") + line;
    return found;
}

} // namespace

class TestTextsDump : public QObject {
    Q_OBJECT
private slots:
    // No school's settings of this machine: every offer of the evaluation shows.
    void initTestCase() { qputenv("XDG_CONFIG_DIRS", QByteArray("/nonexistent/school-settings")); }
    void german();
    void english();
    void cleanup() { fx.TearDown(); }

private:
    WindowFixture fx;
};

void TestTextsDump::german()
{
    const TProgramTexts texts(TLanguage::German);
    fx.SetUp();
    const QStringList dump = DumpWindow(fx);
    QVERIFY(dump.size() > 100);
    const QString fileName = QStringLiteral(TEXTS_DUMP_FILE);
    if (qEnvironmentVariableIsSet("TEXTS_DUMP_WRITE")) {
        QFile f(fileName);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        f.write((dump.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        qInfo("wrote %s", qPrintable(fileName));
        return;
    }
    const QStringList expected = ReadDump(fileName);
    QVERIFY2(dump == expected, qPrintable(Differences(expected, dump)));
    // What the English walk looks for is there in German.
    QVERIFY(GermanIn(dump).size() > 30);
}

void TestTextsDump::english()
{
    const TProgramTexts texts(TLanguage::English);
    QCOMPARE(Language(), TLanguage::English);
    fx.SetUp();
    const QStringList dump = DumpWindow(fx);
    // Every German text has its English one, nothing more, nothing less.
    QCOMPARE(dump.size(), ReadDump(QStringLiteral(TEXTS_DUMP_FILE)).size());
    const QStringList german = GermanIn(dump);
    QVERIFY2(german.isEmpty(), qPrintable(german.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestTextsDump)
#include "tst_texts_dump.moc"
