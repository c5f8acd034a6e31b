#pragma once
// The balancing solver: the element-by-compound matrix of one reaction, its
// reduction, and the coefficients read back from it.
//
// One solve at a time, in the user-interface thread.  Calling order:
// ClearMatrix; the caller adds its columns (adds into ReactionMatrix, sets
// ColumnLine, raises MatrixCols); RemoveZeroRows; EliminateMatrix;
// BackSubstitute; the caller reads SolutionFound, SolutionUnique and
// SolutionVector.

#include <array>
#include <cstdint>

namespace vx {

constexpr int MatrixMaxRows = 110; // one row per element 1..110
constexpr int MatrixMaxCols = 16;  // one column per equation line, or the constant column
constexpr int SolutionLines = 16;

// Entries smaller than this count as zero (compared on the absolute value in
// extended precision): greater than it is non-zero, at least it is a pivot.
constexpr long double SolverTolerance = 1e-11L;

// Rows and columns are numbered from 1; index 0 is never used.  Rows in use
// are 1..MatrixRows, columns 1..MatrixCols; storage beyond keeps stale
// values after removals.
using MatrixRow = std::array<double, MatrixMaxCols + 1>;
extern std::array<MatrixRow, MatrixMaxRows + 1> ReactionMatrix;
extern int MatrixRows;
extern int MatrixCols;
// For each column 1..16 the equation line (1..16) it stands for, 0 for the
// constant column of the locked lines.  Moves with its column.
extern std::array<std::uint8_t, MatrixMaxCols + 1> ColumnLine;
extern bool SolutionFound;
extern bool SolutionUnique;
// Indexed by equation line, entry 0 for the constant column.
extern std::array<double, SolutionLines + 1> SolutionVector;

void ClearMatrix();
// Entries of the row greater than the tolerance; lastColumn gets the column
// of the last of them (unchanged when there is none).
int CountNonZero(int row, int &lastColumn);
bool IsZeroRow(int row);
void DeleteRow(int row);
void DeleteRowAndColumn(int row, int column);
void SwapRows(int a, int b);
void SwapColumns(int a, int b);
// First column from `row` on with an entry of at least the tolerance in that
// row; 0 when there is none.
int FindPivotColumn(int row);
bool SwapPivotColumn(int row);
void SubtractRow(int source, int target, double factor);
void EliminateEntry(int pivotRow, int targetRow, int column);
void RemoveZeroRows();
bool RemoveSingletonRows();
void EliminateMatrix();
void BackSubstitute();

} // namespace vx
