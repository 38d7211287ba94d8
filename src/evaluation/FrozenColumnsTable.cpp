/*
 * Keeps a second QTableView, the cover, in step with the table beneath it. Both share one model
 * and one selection model, so contents and selection need no copying; FollowColumns and the header
 * signals carry over widths and heights, and the linked scroll bars the vertical position.
 * PlaceCover decides whether the cover shows and where it lies, and runs again after each change
 * of size or geometry.
 */
#include "evaluation/FrozenColumnsTable.h"

#include <QHeaderView>
#include <QScrollBar>

TFrozenColumnsTable::TFrozenColumnsTable(int frozenColumns, QWidget *parent)
    : QTableView(parent), FFrozen(frozenColumns), FCover(new QTableView(this))
{
    FCover->setObjectName(QStringLiteral("FrozenColumns"));
    FCover->setFocusPolicy(Qt::NoFocus);
    FCover->setAccessibleName(QStringLiteral("feste Spalten"));
    FCover->verticalHeader()->hide();
    FCover->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FCover->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FCover->setFrameShape(QFrame::NoFrame);
    FCover->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FCover->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Widths travel one way, from the table to the cover, so columns cannot be dragged on the
    // cover.
    FCover->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FCover->hide();
    // scrollTo corrects the bar by a distance in pixels; scrolling per item would make its value
    // count columns instead.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FollowColumns(); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { FCover->setRowHeight(row, size); });
    // Linked both ways, so the wheel over the cover moves the table too. This does not run in
    // circles, because a slider emits valueChanged only when its value really changes.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, FCover->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(FCover->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A click on the cover chooses the row as a click on the table would.
    connect(FCover, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        setCurrentIndex(index);
        setFocus(Qt::MouseFocusReason);
    });
}

void TFrozenColumnsTable::setModel(QAbstractItemModel *rows)
{
    // The order matters: setModel gives each view a fresh selection model, so the table's can be
    // shared only after both calls, and Qt accepts it only for the same model.
    QTableView::setModel(rows);
    FCover->setModel(rows);
    FCover->setSelectionModel(selectionModel());
    connect(rows, &QAbstractItemModel::modelReset, this, [this] { FollowColumns(); });
    connect(rows, &QAbstractItemModel::layoutChanged, this, [this] { FollowColumns(); });
    FollowColumns();
}

void TFrozenColumnsTable::FollowColumns()
{
    if (!model())
        return;
    // Done for all columns each time because a reset can change their number: with two frozen,
    // going from five columns to ten means hiding 2 to 9 instead of 2 to 4.
    for (int c = 0; c < model()->columnCount(); ++c) {
        FCover->setColumnHidden(c, c >= FFrozen);
        if (c < FFrozen)
            FCover->setColumnWidth(c, columnWidth(c));
    }
    for (int r = 0; r < model()->rowCount(); ++r)
        FCover->setRowHeight(r, rowHeight(r));
    FCover->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    PlaceCover();
}

int TFrozenColumnsTable::CoverWidth() const
{
    int w = 0;
    for (int c = 0; model() && c < FFrozen && c < model()->columnCount(); ++c)
        w += columnWidth(c);
    return w;
}

void TFrozenColumnsTable::PlaceCover()
{
    // A maximum above 0 means the columns do not fit the viewport.
    const bool scrolls = horizontalScrollBar()->maximum() > 0;
    FCover->setVisible(scrolls);
    if (!scrolls)
        return;
    FCover->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The cover is a child of the table, not of its viewport, so it has to start past the frame
    // and the row header, and its height includes the column header.
    FCover->setGeometry(frameWidth() + verticalHeader()->width(), frameWidth(), CoverWidth(),
                        viewport()->height() + horizontalHeader()->height());
    FCover->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TFrozenColumnsTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    PlaceCover();
}

void TFrozenColumnsTable::updateGeometries()
{
    // The base class sets the scroll bar's range first, which PlaceCover then reads.
    QTableView::updateGeometries();
    PlaceCover();
}

// A cell the arrows move to must not end up under the cover.
void TFrozenColumnsTable::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!FCover->isVisible() || !index.isValid() || index.column() < FFrozen)
        return;
    // The base class counts a cell as visible even when it lies under the cover. With a cover of
    // 150 pixels and a cell starting at 40, the bar goes back by 110 and the cell starts at 150.
    const int left = visualRect(index).left();
    const int cover = CoverWidth();
    if (left < cover)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (cover - left));
}
