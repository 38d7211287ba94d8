// A result table set up for reading: on an editable model nothing is
// edited, a click takes the whole row and one row at a time, Tab leaves.
#include <window/ReadOnlyTable.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

// Shows an editable 3 x 3 model in a table prepared by SetUpReadOnlyTable, with a line edit below
// it, and drives both by mouse and keys. The steps build on one another: later clicks and keys
// start from the selection and focus the earlier ones left.
class TestReadOnlyTable : public QObject {
    Q_OBJECT
private slots:
    void readAndPickOneRow();
};

void TestReadOnlyTable::readAndPickOneRow()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QStandardItemModel model(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            model.setItem(r, c, new QStandardItem(QStringLiteral("%1,%2").arg(r).arg(c)));
    auto *table = new QTableView(&window);
    table->setModel(&model);
    SetUpReadOnlyTable(table, QStringLiteral("Results"), QStringLiteral("die Ergebnisse"));
    auto *after = new QLineEdit(&window);
    layout->addWidget(table);
    layout->addWidget(after);
    window.resize(600, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(table->objectName(), QStringLiteral("Results"));
    QCOMPARE(table->toolTip(), QStringLiteral("die Ergebnisse"));
    QVERIFY(!table->verticalHeader()->isVisible());

    const auto centre = [table](int r, int c) { return table->visualRect(table->model()->index(r, c)).center(); };
    // A QStandardItem is editable by default, so a double click, F2 or typing would open an editor
    // unless the set-up turned that off in the view.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre(1, 1));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F2);
    QTest::keyClicks(table, QStringLiteral("x"));
    QVERIFY(table->viewport()->findChildren<QLineEdit *>().isEmpty()); // no editor open
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(model.item(1, 1)->text(), QStringLiteral("1,1"));
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().front().row(), 1);
    // One row of three columns: three selected cells show that the whole row was taken, not just
    // the cell clicked.
    QCOMPARE(table->selectionModel()->selectedIndexes().size(), 3);
    // With Ctrl an extended selection would add row 2 to row 1 and count 2.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(2, 0));
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().front().row(), 2);

    // The last column takes what the others leave.
    const QHeaderView *header = table->horizontalHeader();
    QCOMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), table->viewport()->width());

    // QTableView by default uses Tab to go to the next cell; here it must reach the line edit,
    // created after the table.
    QTest::keyClick(table, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
}

QTEST_MAIN(TestReadOnlyTable)
#include "tst_read_only_table.moc"
