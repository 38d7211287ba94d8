// The trial log as a table for views: one row per entry, newest first, the
// texts of Cells; the entry's number under Qt::UserRole.
#pragma once

#include <model/Calculation.h>

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class TTrialLogTable : public QAbstractTableModel {
    Q_OBJECT
public:
    TTrialLogTable(const model::Calculation &calculation, QObject *parent);
    ~TTrialLogTable() override;

    // An entry's line, as the table shows it and the CSV file writes it.
    static QStringList Cells(const model::TrialEntry &entry);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The entry shown in row, or none.
    const model::TrialEntry *Entry(int row) const;

private:
    void LogChanged();

    const model::Calculation &FCalculation;
    int FSubscription = 0;
    // Cells of each entry, oldest first as the log keeps them.
    std::vector<QStringList> FCells;
};
