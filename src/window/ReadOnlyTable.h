// The pages' result tables: to read and to pick one row from, never to edit.
#pragma once

#include <QString>

class QTableView;

// Whole rows selected, one at a time; no editing; no row numbers; Tab
// leaves the table and the arrows move within it; the last column takes the
// width the others leave (with a model already set, it cannot be dragged
// either). tip is the table's own tooltip, left alone when empty.
void SetUpReadOnlyTable(QTableView *table, const QString &objectName, const QString &tip = {});
