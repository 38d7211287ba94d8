/*
 * Gives a result table its common look and behaviour; the model, if there is one, should be set
 * before the call.
 */
#include "window/ReadOnlyTable.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

void SetUpReadOnlyTable(QTableView *table, const QString &objectName, const QString &tip)
{
    table->setObjectName(objectName);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(true);
    // A resize mode needs an existing section, hence the test for columns; with five of them,
    // section 4 stretches.
    if (const QAbstractItemModel *model = table->model(); model && model->columnCount() > 0)
        header->setSectionResizeMode(model->columnCount() - 1, QHeaderView::Stretch);
    if (!tip.isEmpty())
        table->setToolTip(tip);
}
