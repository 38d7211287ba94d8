// The page "Protokoll" as a student uses it: read the rows, pick one, press
// its buttons, switch the earlier curves. Asking for the page's controls
// makes them, as the page does for whoever asks.
#pragma once

#include <protocol/TrialLogPage.h>
#include <window/URadivon.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>

class TLogPageDriver {
public:
    // The page's controls, in their tab order, and the label.
    enum class Control { Table, Apply, Clear, Save, Open, EarlierCurves, Brackets };

    explicit TLogPageDriver(TForm1 &form) : F(form) {}

    // The rows as the table shows them, newest first.
    int RowCount() const { return Rows()->rowCount(); }
    int ColumnCount() const { return Rows()->columnCount(); }
    QString Cell(int row, int column) const { return Rows()->index(row, column).data().toString(); }
    QString CellTip(int row, int column) const
    {
        return Rows()->index(row, column).data(Qt::ToolTipRole).toString();
    }
    QStringList Row(int row) const
    {
        QStringList out;
        for (int c = 0; c < ColumnCount(); ++c)
            out << Cell(row, c);
        return out;
    }
    QStringList Column(int column) const
    {
        QStringList out;
        for (int r = 0; r < RowCount(); ++r)
            out << Cell(r, column);
        return out;
    }
    // As the heading shows them (some on two lines), and their tips.
    QStringList Headings() const { return HeaderTexts(Qt::DisplayRole); }
    QStringList HeadingTips() const { return HeaderTexts(Qt::ToolTipRole); }
    QList<int> SelectedRows() const
    {
        QList<int> out;
        for (const QModelIndex &i : Page().Table()->selectionModel()->selectedRows())
            out << i.row();
        return out;
    }

    // From the newest row, rowsDown rows further by the arrow keys.
    void SelectRowByKeys(int rowsDown)
    {
        Focus(Control::Table);
        PressKey(Control::Table, Qt::Key_Home);
        for (int i = 0; i < rowsDown; ++i)
            PressKey(Control::Table, Qt::Key_Down);
    }
    // A click into the row's first cell; the page must be open.
    void MouseClickRow(int row)
    {
        QTableView *t = Page().Table();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(Rows()->index(row, 0)).center());
    }
    // "Übernehmen" on the row that shows entry number.
    void TakeOver(int number)
    {
        const int row = static_cast<int>(Column(0).indexOf(QString::number(number)));
        QVERIFY2(row >= 0, qPrintable(QStringLiteral("no entry %1").arg(number)));
        Page().Table()->selectRow(row);
        ClickApply();
    }

    void ClickApply() { Page().ApplyButton()->click(); }
    void ClickClear() { Page().ClearButton()->click(); }
    void ClickSave() { Page().SaveButton()->click(); }
    void ClickOpen() { Page().OpenButton()->click(); }
    void ClickEarlierCurves() { Page().EarlierCurvesBox()->click(); }
    void MouseClickApply() { QTest::mouseClick(Page().ApplyButton(), Qt::LeftButton); }
    void MouseClickClear() { QTest::mouseClick(Page().ClearButton(), Qt::LeftButton); }
    void MouseClickSave() { QTest::mouseClick(Page().SaveButton(), Qt::LeftButton); }
    void MouseClickEarlierCurves() { QTest::mouseClick(Page().EarlierCurvesBox(), Qt::LeftButton); }
    // The box as it shows; on, as the window's option, without making the
    // page; switched by a click on the box where it shows otherwise.
    bool EarlierCurvesChecked() const { return Page().EarlierCurvesBox()->isChecked(); }
    bool EarlierCurvesOn() const { return Page().ShowEarlierCurves(); }
    void SetEarlierCurves(bool on)
    {
        if (EarlierCurvesChecked() != on)
            ClickEarlierCurves();
    }

    // What the label under the table says, one line per bracket.
    QString Brackets() const { return Page().BracketsLabel()->text(); }
    // What "Als CSV speichern …" writes.
    QString CsvText() const { return Page().CsvText(); }
    QString ToolTip(Control control) const { return Widget(control)->toolTip(); }
    bool Shown(Control control) const { return Widget(control)->isVisible(); }
    // Whether the controls have been made yet.
    bool Made() const { return Page().Built(); }

    void Focus(Control control) { Widget(control)->setFocus(); }
    void PressKey(Control control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Widget(control), key, modifiers);
    }
    // The control itself, for events and properties the calls above lack.
    QWidget *Widget(Control control) const
    {
        TTrialLogPage &p = Page();
        switch (control) {
        case Control::Table: return p.Table();
        case Control::Apply: return p.ApplyButton();
        case Control::Clear: return p.ClearButton();
        case Control::Save: return p.SaveButton();
        case Control::Open: return p.OpenButton();
        case Control::EarlierCurves: return p.EarlierCurvesBox();
        case Control::Brackets: return p.BracketsLabel();
        }
        return nullptr;
    }

private:
    TTrialLogPage &Page() const { return *F.TrialLog(); }
    QAbstractItemModel *Rows() const { return Page().Table()->model(); }
    QStringList HeaderTexts(int role) const
    {
        QStringList out;
        for (int c = 0; c < ColumnCount(); ++c)
            out << Rows()->headerData(c, Qt::Horizontal, role).toString();
        return out;
    }

    TForm1 &F;
};
