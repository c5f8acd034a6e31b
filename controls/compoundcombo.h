#pragma once
// Drop-down compound lists with a type-ahead search.
//
// TCustomKeyCombo: a drop-down list (no edit field) in which typing opens the
// list and selects the first item that starts with the typed text; the typed
// text shows in a small hint window over the box.  Backspace shortens it, Esc
// ends the search and a second Esc closes the list.
// TMendKeyComboBox: the same box with its items drawn as chemical text.
//
// Several boxes may share one item model (see CompoundList): set it with
// QComboBox::setModel; the boxes never own or copy it.

#include <QComboBox>
#include <QFont>
#include <QString>

class QLabel;
class QStyleOptionViewItem;

namespace vx {

class TCustomKeyCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(bool UpperKey READ UpperKey WRITE setUpperKey)
    Q_PROPERTY(QFont HintFont READ HintFont WRITE setHintFont)
    Q_PROPERTY(bool Dropped READ Dropped)

public:
    static constexpr int MaxSearchLength = 255;

    explicit TCustomKeyCombo(QWidget *parent = nullptr);
    ~TCustomKeyCombo() override;

    // The list is dropped down.  Selection changes while it is (moving through
    // the open list, the type-ahead search) are intermediate; owners that
    // must not act on them test this in their changed() handler.
    bool Dropped() const { return m_dropped; }
    // The search ignores letter case (true by default).
    bool UpperKey() const { return m_upperKey; }
    void setUpperKey(bool on) { m_upperKey = on; }
    QFont HintFont() const;
    void setHintFont(const QFont &font);

    bool Searching() const { return m_searching; }
    QString SearchText() const { return m_searchText; }
    // The small top-level window that shows the search text (objectName
    // "HintWindow"); hidden while no search runs.
    QLabel *HintWindow() const { return m_hintWindow; }

    // Selects the first item that starts with the search text; fires
    // changed() when that item's text differs from the box's text.
    virtual void SearchItem();

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    // The user changed the selection: a type-ahead match, a move through
    // the open list with the keyboard, or an item picked by click or Enter
    // that differs from the one shown before.  Not raised for setCurrentIndex.
    void changed();
    // Every key pressed in the box or its open list, after the box's own key
    // handling: `key` is 0 when the box consumed it (Esc, Backspace, Alt with
    // a navigation key).
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // The list is about to drop down.
    void dropDown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Returns true when the key was consumed.
    bool HandleKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Returns true when the character was taken by the search.
    bool HandleKeyPress(const QString &text, Qt::KeyboardModifiers modifiers);
    void HandleKey(QKeyEvent *event, bool inList);
    void OpenList();
    void CloseList();
    void ListClosed();
    void StartSearch();
    void StopSearch();
    void UpdateHint();
    void SelectRow(int row);
    void OnActivated(int row);
    void WatchPopup();

    bool m_dropped = false;
    QLabel *m_hintWindow = nullptr;
    bool m_searching = false;
    QString m_searchText;
    bool m_upperKey = true;
    int m_rowAtClose = -1;
    QObject *m_watchedContainer = nullptr;
    QObject *m_watchedView = nullptr;
    bool m_forwarding = false;
};

class TMendKeyComboBox : public TCustomKeyCombo {
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)

public:
    explicit TMendKeyComboBox(QWidget *parent = nullptr);

    // Least height of a list row; rows grow when the font needs more.
    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

    // Draws item `row` into option.rect as chemical text, background and
    // text colours by the selection state.
    void ChemDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int row) const;
    // Height a row of the list needs with the box's font.
    int RowHeight() const;

    // Width the open list needs to show its widest item whole.  Every box
    // over the same list shares the measure until the list or the font
    // changes.
    int ListWidth() const;
    // The widest item as chemical text in the box's font.
    qreal WidestItem() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_itemHeight = 19;
};

} // namespace vx
