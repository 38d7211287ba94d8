// The page's two tables for views, read from the model when the page says
// so: the log's brackets (with the exact comparison while the options show
// exact values) and the rows of the last study. Texts as the page shows
// and saves them.
#pragma once

#include <model/Calculation.h>

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>

#include <vector>

// Headings and rows of text, each cell under Qt::DisplayRole.
class TTextTable : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QStringList &Headings() const { return FHeadings; }
    const std::vector<QStringList> &Rows() const { return FRows; }

protected:
    // A new table.
    void SetContents(QStringList headings, std::vector<QStringList> rows);

private:
    QStringList FHeadings;
    std::vector<QStringList> FRows;
};

class TBracketTable : public TTextTable {
    Q_OBJECT
public:
    TBracketTable(const model::Calculation &calculation, QObject *parent);

    // Anew from the log and the options.
    void Refresh();
    // The bracket of row, or none.
    const model::Bracket *Bracket(int row) const;

private:
    const model::Calculation &FCalculation;
    std::vector<model::BracketEvaluation> FBrackets;
};

class TStudyTable : public TTextTable {
    Q_OBJECT
public:
    TStudyTable(const model::Calculation &calculation, QObject *parent);

    // Anew from a study (none: no rows) and the options.
    void Refresh(const model::StudyResult *result);
    // The rows as shown, each with the study's element and state in front;
    // empty without a study.
    QString CsvText() const;

private:
    const model::Calculation &FCalculation;
    std::optional<model::StudyResult> FResult;
};
