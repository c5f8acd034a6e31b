#pragma once
// The font dialog of the font items: face, size and style as the usual font
// dialog offers them, and the colour, since every font of the program carries
// its colour.  Tests answer it through a hook instead of running it.

#include "engine/fonts.h"
#include "engine/settings.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFontDialog;
class QLabel;
class QLineEdit;

namespace vx {

class FontPicker : public QDialog {
    Q_OBJECT
public:
    explicit FontPicker(QWidget *parent = nullptr);

    // Shows this font; the colour choice starts at its colour.
    void setFontDescription(const TFont &font);
    // The font chosen.  Pitch and character set stay those of the font
    // shown; so does the face name as it is written when the face was not
    // changed (an old Windows face keeps its name in the settings).
    TFont fontDescription() const;

    void setColor(TColor color);
    TColor color() const;

    // Dialog texts and colour names in the language (1 Russian, 2 English).
    void setLanguage(int language);

    QFontDialog *fontDialog() const { return m_fontDialog; }
    QComboBox *colorBox() const { return m_colorBox; }

    // The sixteen colours offered by name, in the order they are listed.
    static QList<TColor> namedColors();

private:
    void chooseOtherColor();
    void fillColors();
    void showSampleColor();
    int indexOfColor(TColor color) const;

    QFontDialog *m_fontDialog = nullptr;
    QLabel *m_colorLabel = nullptr;
    QLineEdit *m_sample = nullptr;
    QComboBox *m_colorBox = nullptr;
    TFont m_shown;
    QString m_shownFamily;
    TColor m_extraColor = 0;
    bool m_hasExtra = false;
    int m_language = LanguageRussian;
    int m_lastIndex = 0;
};

// Runs the picker on `font`; when the user confirms, `font` takes the choice
// and the result is true.  The caption defaults to "Шрифт" / "Font".
bool PickFont(TFont &font, QWidget *parent = nullptr, const QString &caption = QString());

// Tests: PickFont hands its prepared picker to the hook instead of running
// it; the hook may change the picker's controls and returns whether the
// choice is confirmed.  An empty hook runs the dialog again.
using FontPickerHook = std::function<bool(FontPicker &picker)>;
void SetFontPickerHook(FontPickerHook hook);

} // namespace vx
