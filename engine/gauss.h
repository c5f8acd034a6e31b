#pragma once
// The balancing solver: the element-by-compound matrix of one reaction, its
// reduction, and the coefficients read back from it.
//
// Calling order on one BalanceMatrix: ClearMatrix; the caller adds its
// columns (adds into ReactionMatrix, sets ColumnLine, raises MatrixCols);
// RemoveZeroRows; EliminateMatrix; BackSubstitute; the caller reads
// SolutionFound, SolutionUnique and SolutionVector.

#include <array>
#include <cstdint>

namespace vx {

constexpr int MatrixMaxRows = 110; // one row per element 1..110
constexpr int MatrixMaxCols = 16;  // one column per equation line, or the constant column
constexpr int SolutionLines = 16;

// Entries smaller than this count as zero (compared on the absolute value in
// extended precision): greater than it is non-zero, at least it is a pivot.
constexpr long double SolverTolerance = 1e-11L;

// One reaction's matrix and what its solve came to.  Rows and columns are
// numbered from 1; index 0 is never used.  Rows in use are 1..MatrixRows,
// columns 1..MatrixCols; storage beyond keeps stale values after removals.
using MatrixRow = std::array<double, MatrixMaxCols + 1>;
struct BalanceMatrix {
    std::array<MatrixRow, MatrixMaxRows + 1> ReactionMatrix{};
    int MatrixRows = 0;
    int MatrixCols = 0;
    // For each column 1..16 the equation line (1..16) it stands for, 0 for
    // the constant column of the locked lines.  Moves with its column.
    std::array<std::uint8_t, MatrixMaxCols + 1> ColumnLine{};
    bool SolutionFound = false;
    bool SolutionUnique = false;
    // Indexed by equation line, entry 0 for the constant column.
    std::array<double, SolutionLines + 1> SolutionVector{};

    void ClearMatrix();
    // Entries of the row greater than the tolerance; lastColumn gets the
    // column of the last of them (unchanged when there is none).
    int CountNonZero(int row, int &lastColumn) const;
    bool IsZeroRow(int row) const;
    void DeleteRow(int row);
    void DeleteRowAndColumn(int row, int column);
    void SwapRows(int a, int b);
    void SwapColumns(int a, int b);
    // First column from `row` on with an entry of at least the tolerance in
    // that row; 0 when there is none.
    int FindPivotColumn(int row) const;
    bool SwapPivotColumn(int row);
    void SubtractRow(int source, int target, double factor);
    void EliminateEntry(int pivotRow, int targetRow, int column);
    void RemoveZeroRows();
    bool RemoveSingletonRows();
    void EliminateMatrix();
    void BackSubstitute();

private:
    // The first row from `from` on whose entry in `column` can be a pivot;
    // 0 when there is none.
    int FindPivotRow(int from, int column) const;
};

} // namespace vx
