#pragma once
// A vertical progress bar, lime on blue, filled from the bottom.

#include <QWidget>

namespace setupvx {

class TGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(QWidget *parent = nullptr);

    qint64 MinValue = 0;
    qint64 MaxValue = 100;

    qint64 Progress() const { return m_progress; }
    void SetProgress(qint64 value);
    void AddProgress(qint64 value) { SetProgress(m_progress + value); }
    // The filled part, 0 to 1; a gauge whose range is empty is full at its end.
    double Fraction() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_progress = 0;
};

} // namespace setupvx
