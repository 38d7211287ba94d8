/*
 * Turns the calculation's trial log into rows of text for a table view and keeps them in step with
 * it. The texts are made once per entry and cached oldest first, while views count rows from the
 * newest, so every lookup by row mirrors the row number. A subscription to the calculation reports
 * changes of the log, and the cache is then either extended by one entry or rebuilt, between the
 * calls that tell the view.
 */
#include "protocol/TrialLogTable.h"

#include "texts/Texts.h"

#include <rtl/SysUtils.h>

namespace {

QString Text(const std::string &s) { return QString::fromStdString(s); }

QString General(long double v, int precision, int expDigits)
{
    return Text(rtl::FloatToStrGeneral(v, precision, expDigits));
}

// In the markers' format; a run with more maxima than are kept says how many.
QString MaximaText(const solver::RunAnalysis &a)
{
    QStringList parts;
    for (const long double r : a.maximaPm)
        parts << General(r, 4, 1) + QStringLiteral(" pm");
    // The note gets the full count, not the number left out: with 12 maxima and 8 kept, MoreMaxima
    // is given 12.
    if (static_cast<std::size_t>(a.maximaCount) > a.maximaPm.size())
        parts << texts::MoreMaxima(a.maximaCount);
    return parts.join(QStringLiteral("; "));
}

} // namespace

QStringList TTrialLogTable::Cells(const model::TrialEntry &e)
{
    const solver::RunAnalysis &a = e.analysis;
    // ReadLogCsv takes the first eight cells by position and the headings label them by position,
    // so a column moved here must move in both.
    return {QString::number(e.number),
            texts::CommandName(e.command),
            Text(e.element),
            Text(e.energyText),
            QString::number(e.steps),
            Text(e.rangeText),
            Text(e.psi0Text),
            Text(e.dpsi0Text),
            QString::number(a.nodes),
            texts::EndSignName(a.endSign),
            texts::EndingName(a.ending),
            General(a.wEnd, 4, 2),
            General(a.wEndRatio, 3, 2),
            MaximaText(a)};
}

TTrialLogTable::TTrialLogTable(const model::Calculation &calculation, QObject *parent)
    : QAbstractTableModel(parent), FCalculation(calculation)
{
    for (const model::TrialEntry &e : FCalculation.Log().Entries())
        FCells.push_back(Cells(e));
    FSubscription = FCalculation.Subscribe([this](unsigned changes) {
        if (changes & static_cast<unsigned>(model::TChange::Log))
            LogChanged();
    });
}

// The callback holds this, so it must be gone before the table is; the calculation therefore has
// to outlive the table.
TTrialLogTable::~TTrialLogTable() { FCalculation.Unsubscribe(FSubscription); }

// A new entry is one row more at the top; anything else is a new table.
void TTrialLogTable::LogChanged()
{
    const std::vector<model::TrialEntry> &entries = FCalculation.Log().Entries();
    if (entries.size() == FCells.size() + 1) {
        // With three texts cached and four entries in the log, the new text goes to index 3 and
        // appears as row 0, pushing the others down by one.
        beginInsertRows({}, 0, 0);
        FCells.push_back(Cells(entries.back()));
        endInsertRows();
        return;
    }
    beginResetModel();
    FCells.clear();
    for (const model::TrialEntry &e : entries)
        FCells.push_back(Cells(e));
    endResetModel();
}

int TTrialLogTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FCells.size());
}

int TTrialLogTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(texts::TrialHeadings().size());
}

const model::TrialEntry *TTrialLogTable::Entry(int row) const
{
    const std::vector<model::TrialEntry> &entries = FCalculation.Log().Entries();
    if (row < 0 || static_cast<std::size_t>(row) >= entries.size())
        return nullptr;
    return &entries[entries.size() - 1 - static_cast<std::size_t>(row)];
}

QVariant TTrialLogTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // With five entries row 0 reads index 4 and row 4 index 0; the row check above keeps the
    // subtraction from wrapping.
    const std::size_t i = FCells.size() - 1 - static_cast<std::size_t>(index.row());
    // The tip shows a cell the column is too narrow for.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return FCells[i].value(index.column());
    // The number comes from the log, where the same index fits because LogChanged keeps both lists
    // in the same order.
    if (role == Qt::UserRole)
        return FCalculation.Log().Entries()[i].number;
    return {};
}

QVariant TTrialLogTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return texts::TrialHeaderLabels().value(section);
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole)
        return texts::TrialHeadings().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
