/*
 * Builds a font dialog with a colour list by embedding Qt's own QFontDialog as a plain child
 * widget and adding a combo box below it. The combo items carry their TColor as item data, and
 * m_lastIndex remembers the last item that had one; color() and the sample text follow it. A font
 * goes in through setFontDescription and comes out through fontDescription, which starts from the
 * font that went in. PickFont wraps this round trip and writes back on confirmation only.
 */
#include "calculator/fontpicker.h"

#include "calculator/captions.h"
#include "controls/fontconvert.h"
#include "engine/settings.h"
#include "platform/palettecolors.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

namespace vx {

namespace {

// A function-local static is made at first use, so it does not depend on the order in which
// globals are initialised. The reference lets SetFontPickerHook replace it.
FontPickerHook &Hook()
{
    static FontPickerHook hook;
    return hook;
}

struct NamedColor {
    TColor color;
    const char *russian;
    const char *english;
};

// The colours of the usual font dialog, in its order.
// clang-format off
const NamedColor NamedColors[] = {
    {clBlack, "Чёрный", "Black"},
    {clMaroon, "Бордовый", "Maroon"},
    {clGreen, "Зелёный", "Green"},
    {clOlive, "Оливковый", "Olive"},
    {clNavy, "Тёмно-синий", "Navy"},
    {clPurple, "Фиолетовый", "Purple"},
    {clTeal, "Сине-зелёный", "Teal"},
    {clGray, "Серый", "Gray"},
    {clSilver, "Серебристый", "Silver"},
    {clRed, "Красный", "Red"},
    {clLime, "Салатовый", "Lime"},
    {clYellow, "Жёлтый", "Yellow"},
    {clBlue, "Синий", "Blue"},
    {clFuchsia, "Фуксия", "Fuchsia"},
    {clAqua, "Голубой", "Aqua"},
    {clWhite, "Белый", "White"},
};
// clang-format on

QIcon Swatch(TColor color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    return QIcon(pixmap);
}

} // namespace

FontPicker::FontPicker(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FDlg"));

    m_fontDialog = new QFontDialog(this);
    m_fontDialog->setObjectName(QStringLiteral("FontChoice"));
    // The embedded dialog has to be Qt's own, since a native one cannot live inside another
    // widget. Its buttons are left out because the picker has its own pair.
    m_fontDialog->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fontDialog->setWindowFlags(Qt::Widget);
    m_fontDialog->setSizeGripEnabled(false);
    // Escape inside the embedded dialog would only hide it: it closes the
    // whole picker instead.
    connect(m_fontDialog, &QDialog::finished, this, [this](int result) {
        // Finishing a dialog hides it, so it is shown again before the picker itself closes with
        // the same result.
        m_fontDialog->setVisible(true);
        done(result == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected);
    });
    // The font dialog's sample is the one line edit inside a group box; it
    // shows the colour chosen as well.
    for (QLineEdit *edit : m_fontDialog->findChildren<QLineEdit *>())
        if (qobject_cast<QGroupBox *>(edit->parentWidget()))
            m_sample = edit;

    m_colorLabel = new QLabel(this);
    m_colorLabel->setObjectName(QStringLiteral("ColorLabel"));
    m_colorBox = new QComboBox(this);
    m_colorBox->setObjectName(QStringLiteral("ColorBox"));
    m_colorBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_colorLabel->setBuddy(m_colorBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(m_colorLabel);
    colorRow->addWidget(m_colorBox);
    colorRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fontDialog, 1);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);

    // This signal also comes when the program moves the index. The item without data, "Other...",
    // is skipped, so m_lastIndex keeps pointing at a real colour.
    connect(m_colorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && m_colorBox->itemData(index).isValid()) {
            m_lastIndex = index;
            showSampleColor();
        }
    });
    // Only the user's own choice of "Other..." opens the colour dialog.
    connect(m_colorBox, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && !m_colorBox->itemData(index).isValid())
            chooseOtherColor();
    });

    // The language comes first because it fills the colour list in which setFontDescription then
    // selects.
    setLanguage(Language);
    setFontDescription(TFont());
}

QList<TColor> FontPicker::namedColors()
{
    QList<TColor> list;
    for (const NamedColor &c : NamedColors)
        list.append(c.color);
    return list;
}

void FontPicker::setLanguage(int language)
{
    // Read before fillColors, which empties the list that color() looks in; setColor selects the
    // same colour again afterwards.
    const TColor current = color();
    m_language = language;
    setWindowTitle(TextFor("Шрифт", "Font", language));
    m_colorLabel->setText(TextFor("&Цвет:", "&Colour:", language));
    fillColors();
    setColor(current);
}

void FontPicker::fillColors()
{
    // The named colours take indexes 0 to 15, an extra colour 16 when there is one, and "Other..."
    // comes last. That last item must stay without data: this is how the handlers tell it from a
    // colour.
    m_colorBox->clear();
    for (const NamedColor &c : NamedColors)
        m_colorBox->addItem(Swatch(c.color), TextFor(c.russian, c.english, m_language), QVariant::fromValue(c.color));
    if (m_hasExtra) {
        QString name;
        if (m_extraColor == clWindowText)
            name = TextFor("Цвет текста окна", "Window text", m_language);
        else if (IsSystemColor(m_extraColor))
            name = TextFor("Системный цвет", "System colour", m_language);
        else
            name = TextFor("Другой", "Custom", m_language) + QStringLiteral(" (") + ToQColor(m_extraColor).name()
                   + QLatin1Char(')');
        m_colorBox->addItem(Swatch(m_extraColor), name, QVariant::fromValue(m_extraColor));
    }
    m_colorBox->addItem(TextFor("Другой...", "Other...", m_language));
}

// Compares TColor values, not what the screen shows, so a system colour does not match a named one
// that happens to look alike.
int FontPicker::indexOfColor(TColor color) const
{
    for (int i = 0; i < m_colorBox->count(); ++i) {
        const QVariant data = m_colorBox->itemData(i);
        if (data.isValid() && data.value<TColor>() == color)
            return i;
    }
    return -1;
}

void FontPicker::setColor(TColor color)
{
    int index = indexOfColor(color);
    // There is one slot for a colour outside the named ones. The first such colour gets index 16
    // and moves "Other..." to 17; the next one replaces it at 16. After the refill the lookup
    // finds it.
    if (index < 0) {
        m_hasExtra = true;
        m_extraColor = color;
        fillColors();
        index = indexOfColor(color);
    }
    m_colorBox->setCurrentIndex(index);
    m_lastIndex = index;
    // Called directly because setCurrentIndex sends no signal when the index stays the same.
    showSampleColor();
}

TColor FontPicker::color() const
{
    if (!m_colorBox || m_colorBox->count() == 0)
        return m_shown.Color;
    // Uses m_lastIndex, not the current index, since the combo stands on "Other..." while the
    // colour dialog is open.
    const QVariant data = m_colorBox->itemData(m_lastIndex);
    return data.isValid() ? data.value<TColor>() : m_shown.Color;
}

void FontPicker::showSampleColor()
{
    if (!m_sample)
        return;
    QPalette pal = m_sample->palette();
    pal.setColor(QPalette::Text, ToQColor(color()));
    m_sample->setPalette(pal);
}

void FontPicker::chooseOtherColor()
{
    const QColor chosen = QColorDialog::getColor(ToQColor(color()), this, TextFor("Цвет", "Colour", m_language));
    if (chosen.isValid())
        setColor(FromQColor(chosen));
    else
        m_colorBox->setCurrentIndex(m_lastIndex);
}

void FontPicker::setFontDescription(const TFont &font)
{
    m_shown = font;
    m_fontDialog->setCurrentFont(ToQFont(font));
    // The family is read back from the dialog, which may name the face differently from font.Name.
    // fontDescription compares against this text to see whether the user changed the face.
    m_shownFamily = m_fontDialog->currentFont().family();
    setColor(font.Color);
}

TFont FontPicker::fontDescription() const
{
    TFont font = m_shown;
    const QFont chosen = m_fontDialog->currentFont();
    AssignQFont(font, chosen);
    // Has to follow AssignQFont, so that the written name of an unchanged face has the last word.
    if (chosen.family() == m_shownFamily)
        font.Name = m_shown.Name;
    font.Color = color();
    return font;
}

bool PickFont(TFont &font, QWidget *parent, const QString &caption)
{
    FontPicker picker(parent);
    // Set after construction, because the constructor's setLanguage has already put the default
    // title there.
    if (!caption.isEmpty())
        picker.setWindowTitle(caption);
    picker.setFontDescription(font);
    const bool confirmed = Hook() ? Hook()(picker) : picker.exec() == QDialog::Accepted;
    if (confirmed)
        font = picker.fontDescription();
    return confirmed;
}

void SetFontPickerHook(FontPickerHook hook)
{
    Hook() = std::move(hook);
}

} // namespace vx
