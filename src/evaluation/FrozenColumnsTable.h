// A table whose first columns stay in place while the others scroll
// sideways, so that a row can still be told apart on a narrow screen: a
// second view of the same rows and selection lies over them while there
// is anything to scroll. Only the table itself takes the focus and speaks
// to screen readers; the cover is a picture of its first columns.
#pragma once

#include <QTableView>

class TFrozenColumnsTable : public QTableView {
    Q_OBJECT
public:
    TFrozenColumnsTable(int frozenColumns, QWidget *parent);

    void setModel(QAbstractItemModel *model) override;
    // The view over the first columns; shown only while the table scrolls
    // sideways.
    QTableView *Cover() const { return FCover; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    void FollowColumns();
    void PlaceCover();
    int CoverWidth() const;

    int FFrozen;
    QTableView *FCover;
};
