#include "engine/gauss.h"

#include <cmath>
#include <utility>

namespace vx {

namespace {

inline long double magnitude(double x)
{
    return std::fabs(static_cast<long double>(x));
}

inline bool isNonZero(double x)
{
    return magnitude(x) > SolverTolerance;
}
inline bool isPivot(double x)
{
    return magnitude(x) >= SolverTolerance;
}

} // namespace

int BalanceMatrix::FindPivotRow(int from, int column) const
{
    if (column > MatrixCols)
        return 0;
    for (int r = from; r <= MatrixRows; ++r)
        if (isPivot(ReactionMatrix[r][column]))
            return r;
    return 0;
}

void BalanceMatrix::ClearMatrix()
{
    SolutionFound = false;
    ColumnLine.fill(0);
    for (auto &row : ReactionMatrix)
        row.fill(0.0);
    MatrixRows = MatrixMaxRows;
    MatrixCols = 0;
}

int BalanceMatrix::CountNonZero(int row, int &lastColumn) const
{
    int count = 0;
    const int cols = MatrixCols;
    for (int j = 1; j <= cols; ++j) {
        if (isNonZero(ReactionMatrix[row][j])) {
            ++count;
            lastColumn = j;
        }
    }
    return count;
}

bool BalanceMatrix::IsZeroRow(int row) const
{
    for (int j = 1; j <= MatrixCols; ++j)
        if (isNonZero(ReactionMatrix[row][j]))
            return false;
    return true;
}

void BalanceMatrix::DeleteRow(int row)
{
    for (int r = row; r < MatrixRows; ++r)
        ReactionMatrix[r] = ReactionMatrix[r + 1];
    --MatrixRows;
}

void BalanceMatrix::DeleteRowAndColumn(int row, int column)
{
    DeleteRow(row);
    for (int r = 1; r <= MatrixRows; ++r)
        for (int j = column; j < MatrixCols; ++j)
            ReactionMatrix[r][j] = ReactionMatrix[r][j + 1];
    for (int j = column; j < MatrixCols; ++j)
        ColumnLine[j] = ColumnLine[j + 1];
    --MatrixCols;
}

void BalanceMatrix::SwapRows(int a, int b)
{
    if (a != b)
        std::swap(ReactionMatrix[a], ReactionMatrix[b]);
}

void BalanceMatrix::SwapColumns(int a, int b)
{
    if (a == b)
        return;
    std::swap(ColumnLine[a], ColumnLine[b]);
    for (int r = 1; r <= MatrixRows; ++r)
        std::swap(ReactionMatrix[r][a], ReactionMatrix[r][b]);
}

int BalanceMatrix::FindPivotColumn(int row) const
{
    for (int j = row; j <= MatrixCols; ++j)
        if (isPivot(ReactionMatrix[row][j]))
            return j;
    return 0;
}

bool BalanceMatrix::SwapPivotColumn(int row)
{
    const int column = FindPivotColumn(row);
    if (column == 0)
        return false;
    SwapColumns(column, row);
    return true;
}

void BalanceMatrix::SubtractRow(int source, int target, double factor)
{
    for (int j = 1; j <= MatrixCols; ++j)
        ReactionMatrix[target][j] -= factor * ReactionMatrix[source][j];
}

void BalanceMatrix::EliminateEntry(int pivotRow, int targetRow, int column)
{
    const double target = ReactionMatrix[targetRow][column];
    const double pivot = ReactionMatrix[pivotRow][column];
    if (target == 0.0 || pivot == 0.0)
        return;
    SubtractRow(pivotRow, targetRow, target / pivot);
}

void BalanceMatrix::RemoveZeroRows()
{
    int r = 1;
    while (r <= MatrixRows) {
        if (IsZeroRow(r))
            DeleteRow(r);
        else
            ++r;
    }
}

bool BalanceMatrix::RemoveSingletonRows()
{
    bool removed = false;
    int r = 1;
    while (r <= MatrixRows) {
        int column = 0;
        if (CountNonZero(r, column) == 1) {
            // Its only variable must be 0: the row and the column go.
            DeleteRowAndColumn(r, column);
            removed = true;
        } else {
            ++r;
        }
    }
    return removed;
}

void BalanceMatrix::EliminateMatrix()
{
    // Gauss-Jordan reduction; pivot rows are not scaled and pivots are taken
    // in order, not by size.  Every loop re-reads the bounds, since rows and
    // columns go away on the way.
    do {
        for (int k = 1; k <= MatrixRows; ++k) {
            int r = FindPivotRow(k, k);
            if (r == 0) {
                if (!SwapPivotColumn(k))
                    continue;
                r = k;
            }
            SwapRows(r, k);
            const int n = MatrixRows;
            for (int i = 1; i <= n; ++i)
                if (i != k)
                    EliminateEntry(k, i, k);
            int i = k + 1;
            while (i <= MatrixRows) {
                if (IsZeroRow(i))
                    DeleteRow(i);
                else
                    ++i;
            }
        }
    } while (RemoveSingletonRows());
}

void BalanceMatrix::BackSubstitute()
{
    if (MatrixCols <= MatrixRows)
        return;
    SolutionVector.fill(0.0);
    const int cols = MatrixCols;
    for (int i = 1; i <= cols; ++i) {
        const int d = ColumnLine[i];
        double value = 0.0;
        if (i > MatrixRows) {
            value = 1.0; // a free variable
        } else {
            // Row i is the pivot row of column i; every free variable is 1.
            double s = 0.0;
            for (int j = 1; j <= cols; ++j)
                if (j != i)
                    s -= ReactionMatrix[i][j];
            const double pivot = ReactionMatrix[i][i];
            // A sum that is zero within the tolerance is zero: rounding noise
            // must not become a coefficient.
            if (isNonZero(s) && pivot != 0.0)
                value = s / pivot;
        }
        if (d <= SolutionLines)
            SolutionVector[d] = value;
        // The locked lines' own column must not come out zero, nor so small
        // that only rounding keeps it from zero: the caller scales by it.
        if (d == 0 && !isNonZero(SolutionVector[0])) {
            SolutionVector[0] = 0.0;
            return;
        }
    }
    SolutionFound = true;
    SolutionUnique = (MatrixRows + 1 == MatrixCols);
}

} // namespace vx
