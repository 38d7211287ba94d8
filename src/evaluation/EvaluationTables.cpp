/*
 * Turns bracket evaluations and study results into rows of text for the views and for CSV. Each
 * Refresh reads the exact-values option once and uses that one answer for both headings and cells,
 * then hands them to SetContents, which tells attached views to start afresh. Both tables keep
 * their own copy of the model data behind the rows, which Bracket and CsvText answer from later.
 */
#include "evaluation/EvaluationTables.h"

#include "export/CsvLine.h"
#include "texts/Texts.h"

#include <rtl/SysUtils.h>
#include <solver/Constants.h>

namespace {

QString General(long double v, int precision) { return QString::fromStdString(rtl::FloatToStrGeneral(v, precision, 2)); }

// Gives five cells, or ten with exact. Cells and headings are matched by position alone, so a
// change here needs the same change in texts::BracketHeadings.
QStringList BracketCells(const model::BracketEvaluation &e, bool exact)
{
    const model::Bracket &b = e.bracket;
    QStringList cells{QString::fromStdString(b.element), texts::StatesText(b), QString::fromStdString(b.lowerText),
                      QString::fromStdString(b.upperText), General(e.width, 6)};
    if (!exact)
        return cells;
    // A bracket can hold several exact levels. Both lists are filled in one pass, so the second
    // value in one cell belongs to the second verdict in the next.
    QStringList values, inside;
    for (const model::ExactLevelCheck &level : e.levels) {
        values << General(level.energy, 6);
        inside << texts::LiesInside(level.inside);
    }
    cells << values.join(QStringLiteral("; ")) << inside.join(QStringLiteral("; "));
    // A missing offset still takes up an empty cell; leaving it out would shift the following
    // cells under the wrong headings.
    cells << (e.offset ? General(*e.offset, 3) : QString()) << (e.offsetPercent ? General(*e.offsetPercent, 3) : QString());
    cells << General(e.middlePerZ2, 6);
    return cells;
}

// With exact, the distance from the exact level as well.
std::vector<QStringList> StudyCells(const model::StudyResult &result, bool exact)
{
    std::vector<QStringList> out;
    for (const solver::StudyRow &r : result.rows) {
        QStringList cells{QString::number(r.steps), General(r.xmax * solver::kMetresToPicometres, 15),
                          r.found ? General(r.energy, 8) : texts::NoSignChange()};
        if (exact) {
            const std::optional<long double> error = model::ErrorOf(r, result.exact);
            cells << (error ? General(*error, 4) : QString());
        }
        out.push_back(cells);
    }
    return out;
}

} // namespace

int TTextTable::rowCount(const QModelIndex &parent) const
{
    // The table is flat: cells have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TTextTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FHeadings.size());
}

QVariant TTextTable::data(const QModelIndex &index, int role) const
{
    // The row is tested because the vector's operator[] does not check it; the column needs no
    // test, as QStringList::value returns an empty string beyond the end.
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    return FRows[static_cast<std::size_t>(index.row())].value(index.column());
}

QVariant TTextTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return FHeadings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TTextTable::SetContents(QStringList headings, std::vector<QStringList> rows)
{
    // Headings and rows must both change between begin and end, since views ask for the new counts
    // as soon as the reset ends.
    beginResetModel();
    FHeadings = std::move(headings);
    FRows = std::move(rows);
    endResetModel();
}

TBracketTable::TBracketTable(const model::Calculation &calculation, QObject *parent)
    : TTextTable(parent), FCalculation(calculation)
{
}

void TBracketTable::Refresh()
{
    const bool exact = FCalculation.Options().ExactValuesShown();
    // Copied before SetContents, so that whoever reacts to the reset already finds the brackets
    // belonging to the new rows.
    FBrackets = FCalculation.Evaluation().Brackets();
    std::vector<QStringList> rows;
    for (const model::BracketEvaluation &e : FBrackets)
        rows.push_back(BracketCells(e, exact));
    SetContents(texts::BracketHeadings(exact), std::move(rows));
}

// The pointer leads into FBrackets and holds only until the next Refresh. A row of -1, as an
// invalid index has, gives nullptr.
const model::Bracket *TBracketTable::Bracket(int row) const
{
    return row >= 0 && row < static_cast<int>(FBrackets.size()) ? &FBrackets[static_cast<std::size_t>(row)].bracket
                                                                 : nullptr;
}

TStudyTable::TStudyTable(const model::Calculation &calculation, QObject *parent)
    : TTextTable(parent), FCalculation(calculation)
{
}

void TStudyTable::Refresh(const model::StudyResult *result)
{
    const bool exact = FCalculation.Options().ExactValuesShown();
    FResult.reset();
    // A copy, so the caller's pointer need not outlive this call.
    if (result)
        FResult = *result;
    SetContents(texts::StudyHeadings(exact), result ? StudyCells(*result, exact) : std::vector<QStringList>{});
}

QString TStudyTable::CsvText() const
{
    const std::optional<model::StudyResult> &result = FResult;
    if (!result)
        return {};
    const bool exact = FCalculation.Options().ExactValuesShown();
    QString text = CsvLine(texts::StudyCsvHeadings(exact));
    const QStringList front{QString::fromStdString(result->bracket.element), texts::StatesText(result->bracket)};
    // The cells are made anew from the kept result with the option as it stands now, not taken
    // from Rows().
    for (const QStringList &cells : StudyCells(*result, exact))
        text += CsvLine(front + cells);
    return text;
}
