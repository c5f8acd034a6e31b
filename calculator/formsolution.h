#pragma once
// The no-solution window: the elements found on one side of the equation
// only, or else the likely reason why the balance has no solution.

#include "calculator/autocoeff.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx {

class TFormSolution : public QDialog {
    Q_OBJECT
public:
    explicit TFormSolution(QWidget *parent = nullptr);

    // The solve whose reasons the window shows the next time it opens.
    void SetSolve(const SolveOutcome &solve) { m_solve = solve; }

    void SetLanguage();
    // Fills the lists from the element flags of the solve it was given and
    // chooses the labels to show.
    void FormActivate();
    void BitBtn2Click();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    SolveOutcome m_solve;
};

extern TFormSolution *FormSolution;

} // namespace vx
