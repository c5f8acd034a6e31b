#pragma once
// A label that shows one compound name as chemical text.

#include <QFrame>
#include <QString>

namespace vx {

class ChemTextLabel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit ChemTextLabel(QWidget *parent = nullptr);
    explicit ChemTextLabel(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    // Whole text, the lowered indices included.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
};

} // namespace vx
