#include "controls/mendform.h"

#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/dialogframe.h"
#include "platform/table.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <memory>

namespace vx {

TMendForm *MendForm = nullptr;

namespace {

// The picker keeps its own font: a bold face of 13 pixels, not MainFont.
QFont pickerFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

} // namespace

// ---------------------------------------------------------------- TMendButton

void TMendButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);

    // The whole caption, blanks included, is centred; so the blanks push the
    // symbol to the left or to the right half of the button.
    const QFontMetrics fm(font());
    int x = (width() - fm.horizontalAdvance(caption)) / 2;
    int y = (height() - fm.height()) / 2 + fm.ascent();
    if (isDown()) {
        x += style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this);
        y += style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this);
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(QPoint(x, y), caption);
}

// ---------------------------------------------------------------- TMendForm

TMendForm::TMendForm(QWidget *parent) : QDialog(parent, DialogFrameFlags()), m_buttons(MaxButtons + 1, nullptr)
{
    setObjectName(QStringLiteral("MendForm"));
    setWindowTitle(QStringLiteral("Периодическая система элементов"));
    setFixedSize(543, 336);
    setFont(pickerFont());

    m_label1 = new QLabel(QStringLiteral("Ln*"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(114, 180, 46, 19);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label2 = new QLabel(QStringLiteral("Ac*"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(114, 228, 46, 19);
    m_label2->setAlignment(Qt::AlignCenter);
    m_label1->setToolTip(QStringLiteral("Лантаноиды в предпоследней строке"));
    m_label2->setToolTip(QStringLiteral("Актиноиды в последней строке"));

    m_tableMend = new Table(this);
    m_tableMend->setObjectName(QStringLiteral("TableMend"));
    m_tableMend->setReadOnly(true);
    m_tableMend->setTableName(MendelevDBName);
}

TMendForm::~TMendForm()
{
    if (MendPicker() == this)
        SetMendPicker(nullptr);
    if (MendForm == this)
        MendForm = nullptr;
}

void TMendForm::FormCreate()
{
    Table &t = *m_tableMend;
    t.setDatabaseName(MendDBPath);
    t.Open();
    t.First();
    m_elementCount = 0;
    const Field &number = t.FieldByName(MendelevDB::Number);
    const Field &element = t.FieldByName(MendelevDB::Element);
    const Field &row = t.FieldByName(MendelevDB::Row);
    const Field &col = t.FieldByName(MendelevDB::Col);
    const Field &left = t.FieldByName(MendelevDB::Left);
    while (!t.Eof() && m_elementCount < MaxButtons) {
        auto *b = new TMendButton(this);
        m_buttons[++m_elementCount] = b;
        b->setObjectName(QStringLiteral("ElementButton%1").arg(m_elementCount));
        b->Tag = number.AsInteger();
        connect(b, &QPushButton::clicked, this, [this, b] { Butt1Click(b); });

        // A row outside the grid is drawn in the nearest grid row.
        const int r = qBound(1, row.AsInteger(), 12);
        const int c = col.AsInteger();
        QString pad;
        if (r <= 10) {
            b->setGeometry((c - 1) * 45 + 24, RowTop[r], 46, 25);
            pad = QStringLiteral("   ");
        } else {
            b->setGeometry((c - 1) * 33 + 24, RowTop[r], 34, 25);
            pad = QStringLiteral("  ");
        }
        const QString symbol = element.AsString();
        b->setText(left.AsBoolean() ? symbol + pad : pad + symbol);
        t.Next();
    }
    SetLanguage();
    // Only a picker built this far is the lookups' source.
    SetMendPicker(this);
}

void TMendForm::SetLanguage()
{
    m_shownLanguage = MendLanguage;
    // 0, the picker's language before any is set, shows Russian; an unknown
    // number keeps the texts as they are.
    if (m_shownLanguage >= 0 && m_shownLanguage <= LanguageEnglish) {
        setWindowTitle(TextFor("Периодическая система элементов", "Periodic Table", m_shownLanguage));
        m_label1->setToolTip(
            TextFor("Лантаноиды в предпоследней строке", "Lantanoids are in the bottom part", m_shownLanguage));
        m_label2->setToolTip(
            TextFor("Актиноиды в последней строке", "Actinoids are in the last line", m_shownLanguage));
    }

    QString nameField;
    if (m_shownLanguage == 0 /* not set yet: Russian */ || m_shownLanguage == LanguageRussian)
        nameField = MendelevDB::Name;
    else if (m_shownLanguage >= LanguageEnglish)
        nameField = MendelevDB::NameOfLanguage(m_shownLanguage);
    Table &t = *m_tableMend;
    // A table without the name field of this language gives numbers alone.
    const Field *name = nameField.isEmpty() ? nullptr : t.FindField(nameField);
    for (int i = 1; i <= m_elementCount; ++i) {
        TMendButton *b = m_buttons[i];
        if (!t.FindKey({b->Tag})) {
            b->setToolTip(QString::number(b->Tag));
            continue;
        }
        QString hint = t.FieldByName(MendelevDB::Number).AsString();
        if (name)
            hint += QLatin1Char('-') + name->AsString();
        b->setToolTip(hint);
    }
}

void TMendForm::Butt1Click(TMendButton *button)
{
    m_tag = button->Tag;
    accept();
}

QString TMendForm::ElementButtonCaption(int i) const
{
    const TMendButton *b = ElementButton(i);
    return b ? b->text() : QString();
}

TMendButton *TMendForm::ElementButton(int i) const
{
    return i >= 1 && i <= m_elementCount ? m_buttons[i] : nullptr;
}

void TMendForm::FocusElement(int number)
{
    if (TMendButton *b = ElementButton(number))
        b->setFocus();
    else if (m_lastFocus)
        m_lastFocus->setFocus();
}

void TMendForm::done(int result)
{
    // Hiding the window moves its focus on; remember where it was.
    m_lastFocus = focusWidget();
    QDialog::done(result);
}

bool TMendForm::FormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}

void TMendForm::keyPressEvent(QKeyEvent *event)
{
    // Enter and the space bar are left to the focused button.
    if (!FormKeyPress(event))
        QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- picker use

void SelectElement(int &number)
{
    if (!MendForm) {
        // Not kept when it cannot be built: the lookups stay on the table.
        auto form = std::make_unique<TMendForm>();
        form->FormCreate();
        MendForm = form.release();
        if (auto *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, MendForm, [] { ReleaseMendForm(); });
    }
    TMendForm &f = *MendForm;
    if (f.ShownLanguage() != MendLanguage)
        f.SetLanguage();
    f.FocusElement(number);
    if (f.exec() == QDialog::Accepted)
        number = f.Tag();
}

void ReleaseMendForm()
{
    delete MendForm;
    MendForm = nullptr;
}

} // namespace vx
