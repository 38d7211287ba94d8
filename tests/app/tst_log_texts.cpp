// The Protokoll's words for the model's codes: the bracket lines, how a run
// ends, the cells' words and the headings of the table and the CSV file.
#include <model/TrialLog.h>
#include <texts/Texts.h>

#include <QTest>

// QTest keeps the cells of a data table by their meta type, so the Bracket has to be known to Qt's
// meta type system to serve as a column. The macro belongs at global scope, ahead of the first use
// as a column.
Q_DECLARE_METATYPE(model::Bracket)

class TestLogTexts : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs the slots by name: bracketLine_data fills the table first, then bracketLine
    // runs once for each row.
    void bracketLine_data();
    void bracketLine();
    void words_data();
    void words();
    void headings();
};

// One eigenvalue names its state and nodes, more name the first and last
// state; the energies' texts as the entries have them.
void TestLogTexts::bracketLine_data()
{
    // The column names are the keys that QFETCH looks up in bracketLine, so a rename has to be
    // made in both places.
    QTest::addColumn<model::Bracket>("bracket");
    QTest::addColumn<QString>("line");
    // The third value is the node count of the first state and the fourth the number of
    // eigenvalues. The state's number is nodes + 1, so 0 nodes give 1s.
    QTest::newRow("H_1s") << model::Bracket{1, "H", 0, 1, -14, -13, "-14", "-13"}
                          << "Eigenwert eingegrenzt: H, 1s (0 Knoten): zwischen -14 und -13 eV";
    // The decimal comma comes from the two text members: the line shows "-3,5" as given and does
    // not format -3.5L itself.
    QTest::newRow("H_2s") << model::Bracket{1, "H", 1, 1, -3.5L, -3.3L, "-3,5", "-3,3"}
                          << "Eigenwert eingegrenzt: H, 2s (1 Knoten): zwischen -3,5 und -3,3 eV";
    // The 2s level of hydrogen does not lie between -13 and -12 eV, yet the line still says 2s:
    // the state is named from the nodes, not from the energies.
    QTest::newRow("H_2s_whole_numbers") << model::Bracket{1, "H", 1, 1, -13, -12, "-13", "-12"}
                                        << "Eigenwert eingegrenzt: H, 2s (1 Knoten): zwischen -13 und -12 eV";
    QTest::newRow("He_1s") << model::Bracket{2, "He +", 0, 1, -60, -50, "-60", "-50"}
                           << "Eigenwert eingegrenzt: He +, 1s (0 Knoten): zwischen -60 und -50 eV";
    // From two eigenvalues on the wording changes: the count leads, the node count is dropped and
    // the states move to the end in brackets.
    QTest::newRow("H_1s_to_2s") << model::Bracket{1, "H", 0, 2, -14, -3.3L, "-14", "-3,3"}
                                << "2 Eigenwerte zwischen -14 und -3,3 eV (H, 1s bis 2s)";
    QTest::newRow("H_2s_to_3s") << model::Bracket{1, "H", 1, 2, -3.5L, -1.4L, "-3,5", "-1,4"}
                                << "2 Eigenwerte zwischen -3,5 und -1,4 eV (H, 2s bis 3s)";
    // The last state is nodes + count: 2 + 3 = 5, so the line runs from 3s to 5s.
    QTest::newRow("H_3s_to_5s") << model::Bracket{1, "H", 2, 3, -1.6L, -0.5L, "-1,6", "-0,5"}
                                << "3 Eigenwerte zwischen -1,6 und -0,5 eV (H, 3s bis 5s)";
    QTest::newRow("He_2s_to_3s") << model::Bracket{2, "He +", 1, 2, -50, -5, "-50", "-5"}
                                 << "2 Eigenwerte zwischen -50 und -5 eV (He +, 2s bis 3s)";
    // 1 + 9 = 10 checks that a state number with two digits comes out whole.
    QTest::newRow("H_2s_to_10s") << model::Bracket{1, "H", 1, 9, -3.5L, -3.3L, "-3,5", "-3,3"}
                                 << "9 Eigenwerte zwischen -3,5 und -3,3 eV (H, 2s bis 10s)";
}

void TestLogTexts::bracketLine()
{
    QFETCH(model::Bracket, bracket);
    QFETCH(QString, line);
    QCOMPARE(texts::BracketLine(bracket), line);
}

// The texts functions run here, while the table is built; words() then only compares two finished
// strings. A new word therefore needs just a new row.
void TestLogTexts::words_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("want");
    QTest::newRow("decays") << texts::EndingName(solver::TEnding::Decays) << "klingt ab";
    QTest::newRow("runs_away_up") << texts::EndingName(solver::TEnding::RunsAwayUp) << "läuft weg (+)";
    QTest::newRow("runs_away_down") << texts::EndingName(solver::TEnding::RunsAwayDown) << "läuft weg (-)";
    QTest::newRow("automatic") << texts::CommandName(model::TTrialCommand::Automatic) << "automatisch";
    QTest::newRow("manual") << texts::CommandName(model::TTrialCommand::Manual) << "manuell";
    // Only the sign of the value counts, not its size: 3 gives "+", -1 gives "-", and 0 has a text
    // of its own.
    QTest::newRow("ends_above") << texts::EndSignName(3) << "+";
    QTest::newRow("ends_below") << texts::EndSignName(-1) << "-";
    QTest::newRow("ends_at_0") << texts::EndSignName(0) << "0";
    QTest::newRow("more_maxima") << texts::MoreMaxima(250) << "… (250 Maxima)";
    QTest::newRow("no_bracket") << texts::NoBracketLine() << "Noch kein Eigenwert eingegrenzt.";
}

void TestLogTexts::words()
{
    QFETCH(QString, got);
    QFETCH(QString, want);
    QCOMPARE(got, want);
}

// The CSV file's first line; the table breaks some headings, and nothing else.
void TestLogTexts::headings()
{
    // The order is part of the check, because QCOMPARE compares the lists entry by entry: 14
    // headings, left to right.
    const QStringList headings{"Nr.",         "Befehl",         "Element",      "Energie in eV", "Schrittzahl",
                               "xmax in pm",  "Psi",            "Psi'",         "Knoten",        "Psi am Ende",
                               "Ende",        "W am Ende",      "W Ende / W max", "Maxima von W"};
    QCOMPARE(texts::TrialHeadings(), headings);
    // The same 14 headings in the same order. A break takes the place of a blank, except in
    // "Schritt-\nzahl", where a hyphen is added to split the word.
    const QStringList labels{"Nr.",         "Befehl",           "Element",           "Energie\nin eV", "Schritt-\nzahl",
                             "xmax\nin pm", "Psi",              "Psi'",              "Knoten",         "Psi am\nEnde",
                             "Ende",        "W am\nEnde",       "W Ende /\nW max",   "Maxima von W"};
    QCOMPARE(texts::TrialHeaderLabels(), labels);
}

// No application object is created for this test, so the functions called here have to work
// without one.
QTEST_APPLESS_MAIN(TestLogTexts)
#include "tst_log_texts.moc"
