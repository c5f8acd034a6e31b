#include "controls/compoundcombo.h"

#include "controls/chemtext.h"
#include "controls/prefixsearch.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStringListModel>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <QtMath>

namespace vx {

namespace {

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete: return true;
    default: return false;
    }
}

// A character the search takes: a blank or anything above it, typed without
// Ctrl, Alt or Meta.
bool IsSearchCharacter(const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (text.isEmpty() || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

// The list drops down below the box and shows maxVisibleItems() rows, also
// with styles that would open it as a menu over the box showing every item.
class DropDownStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle *SharedDropDownStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new DropDownStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// Paints the rows of the open list through the box's ChemDrawItem.
class ChemItemDelegate : public QStyledItemDelegate {
public:
    explicit ChemItemDelegate(TMendKeyComboBox *box) : QStyledItemDelegate(box), m_box(box) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_box->ChemDrawItem(*painter, option, index.row());
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        return QSize(ChemTextWidth(m_box->font(), m_box, text) + 4, m_box->RowHeight());
    }

private:
    TMendKeyComboBox *m_box;
};

// What every box over one item model shares: the widest item as chemical
// text (by font and resolution) and the sorted stretches the type-ahead
// search bisects.  Both hold until the model changes; appended rows only
// widen the widths.  Made on first use, it lives as long as the model.
class SharedListData : public QObject {
public:
    // The data of the model's first column at its root.
    static SharedListData *Of(QAbstractItemModel *model)
    {
        auto it = All().constFind(model);
        if (it != All().constEnd())
            return it.value();
        return new SharedListData(model);
    }

    ~SharedListData() override { All().remove(m_model); }

    qreal Widest(const QFont &font, const QPaintDevice *device)
    {
        const ChemTextMeasure measure(font, device);
        const QString key = font.key() + QStringLiteral("@%1x%2").arg(device->logicalDpiX()).arg(device->logicalDpiY());
        auto it = m_widths.find(key);
        if (it != m_widths.end() && !it->measure.Current()) {
            m_widths.erase(it);
            it = m_widths.end();
        }
        if (it == m_widths.end()) {
            if (m_widths.size() >= MaxWidths)
                m_widths.clear();
            it = m_widths.insert(key, Width{measure, 0});
            Walk(0, m_model->rowCount(), &it.value());
        }
        return it->widest;
    }

    const PrefixSearch &Search()
    {
        if (!m_search.IsBuilt())
            Walk(0, m_model->rowCount(), nullptr);
        return m_search;
    }

    QString Text(int row) const { return m_model->data(m_model->index(row, 0)).toString(); }

private:
    struct Width {
        ChemTextMeasure measure;
        qreal widest = 0;
    };

    static QHash<const QAbstractItemModel *, SharedListData *> &All()
    {
        static QHash<const QAbstractItemModel *, SharedListData *> all;
        return all;
    }

    explicit SharedListData(QAbstractItemModel *model) : QObject(model), m_model(model)
    {
        All().insert(model, this);
        const auto changed = [this] {
            m_widths.clear();
            m_search.Clear();
        };
        connect(model, &QAbstractItemModel::modelReset, this, changed);
        connect(model, &QAbstractItemModel::layoutChanged, this, changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(model, &QAbstractItemModel::rowsMoved, this, changed);
        connect(model, &QAbstractItemModel::columnsInserted, this, changed);
        connect(model, &QAbstractItemModel::columnsRemoved, this, changed);
        connect(model, &QAbstractItemModel::columnsMoved, this, changed);
        connect(model, &QAbstractItemModel::dataChanged, this, changed);
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
            m_search.Clear();
            if (parent.isValid())
                return;
            // New rows only widen: the widths take them in.
            for (Width &w : m_widths)
                Walk(first, last + 1, &w);
        });
    }

    // One pass over rows [begin, end): widens `width` when given, and
    // builds the search when it is not built (always over the whole list).
    void Walk(int begin, int end, Width *width)
    {
        const bool search = !m_search.IsBuilt() && begin == 0 && end == m_model->rowCount();
        if (!width && !search)
            return;
        if (search)
            m_search.Start();
        const auto take = [&](const QString &item) {
            if (width)
                width->widest = qMax(width->widest, width->measure.Width(item));
            if (search)
                m_search.Add(item);
        };
        if (const auto *strings = qobject_cast<const QStringListModel *>(m_model)) {
            // The model's own list, shared for the walk, not copied.
            const QStringList items = strings->stringList();
            for (int row = begin; row < end && row < items.size(); ++row)
                take(items.at(row));
        } else {
            for (int row = begin; row < end; ++row)
                take(Text(row));
        }
        if (search)
            m_search.Finish();
    }

    static constexpr qsizetype MaxWidths = 8;
    QAbstractItemModel *m_model;
    QHash<QString, Width> m_widths;
    PrefixSearch m_search;
};

} // namespace

// ---------------------------------------------------------------------------
// TCustomKeyCombo

TCustomKeyCombo::TCustomKeyCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setStyle(SharedDropDownStyle());
    setMaxVisibleItems(8);
    setFocusPolicy(Qt::StrongFocus);

    m_hintWindow = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_hintWindow->setObjectName(QStringLiteral("HintWindow"));
    m_hintWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    m_hintWindow->setFrameShape(QFrame::Box);
    m_hintWindow->setLineWidth(1);
    m_hintWindow->setMargin(0);
    m_hintWindow->setAlignment(Qt::AlignCenter);
    m_hintWindow->setAutoFillBackground(true);
    QPalette pal = m_hintWindow->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    pal.setColor(QPalette::WindowText, Qt::black);
    m_hintWindow->setPalette(pal);
    m_hintWindow->hide();

    connect(this, qOverload<int>(&QComboBox::activated), this, &TCustomKeyCombo::OnActivated);
    WatchPopup();
}

TCustomKeyCombo::~TCustomKeyCombo() = default;

QFont TCustomKeyCombo::HintFont() const
{
    return m_hintWindow->font();
}

void TCustomKeyCombo::setHintFont(const QFont &font)
{
    m_hintWindow->setFont(font);
    if (m_searching)
        UpdateHint();
}

void TCustomKeyCombo::WatchPopup()
{
    QAbstractItemView *list = view();
    if (list != m_watchedView) {
        list->installEventFilter(this);
        m_watchedView = list;
    }
    QWidget *container = list->parentWidget();
    if (container && container != m_watchedContainer) {
        container->installEventFilter(this);
        m_watchedContainer = container;
    }
}

void TCustomKeyCombo::showPopup()
{
    if (count() == 0)
        return;
    WatchPopup();
    m_dropped = true;
    m_rowAtClose = currentIndex();
    Q_EMIT dropDown();
    QComboBox::showPopup();
    m_dropped = view()->isVisible();
}

void TCustomKeyCombo::hidePopup()
{
    QComboBox::hidePopup();
    ListClosed();
}

// Whatever closed the list: the search ends with it.
void TCustomKeyCombo::ListClosed()
{
    if (!m_dropped && !m_searching)
        return;
    m_dropped = false;
    StopSearch();
    m_rowAtClose = currentIndex();
}

void TCustomKeyCombo::OpenList()
{
    if (count() == 0)
        return;
    if (!view()->isVisible())
        showPopup();
    m_dropped = true;
    // Without a running search there is nothing to look for: the selection
    // stays where it is (an empty search text would select the first item).
    if (m_searching)
        SearchItem();
}

void TCustomKeyCombo::CloseList()
{
    if (view()->isVisible())
        hidePopup();
    m_dropped = false;
    StopSearch();
}

void TCustomKeyCombo::StartSearch()
{
    m_searching = true;
    UpdateHint();
}

void TCustomKeyCombo::StopSearch()
{
    m_searching = false;
    m_searchText.clear();
    m_hintWindow->clear();
    m_hintWindow->hide();
}

void TCustomKeyCombo::UpdateHint()
{
    m_hintWindow->setText(m_searchText);
    const QFontMetrics fm(m_hintWindow->font());
    const QSize size(fm.horizontalAdvance(m_searchText) + 6, fm.height() + 4);
    QPoint at = mapToGlobal(QPoint(2, height() / 2));
    if (const QScreen *s = screen()) {
        const QRect area = s->geometry();
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - size.width())));
        at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - size.height())));
    }
    m_hintWindow->setGeometry(QRect(at, size));
    if (!m_hintWindow->isVisible())
        m_hintWindow->show();
    m_hintWindow->raise();
}

void TCustomKeyCombo::SelectRow(int row)
{
    setCurrentIndex(row);
    if (view()->isVisible()) {
        const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
        view()->setCurrentIndex(index);
        view()->scrollTo(index);
    }
}

void TCustomKeyCombo::SearchItem()
{
    const int n = count();
    if (n == 0)
        return;
    int row = -1;
    if (modelColumn() == 0 && !rootModelIndex().isValid()) {
        SharedListData *shared = SharedListData::Of(model());
        row = shared->Search().FirstMatch([shared](int r) { return shared->Text(r); }, m_searchText, m_upperKey);
    } else {
        row = PrefixSearch::FirstMatchLinear(
            n, [this](int r) { return itemText(r); }, m_searchText, m_upperKey);
    }
    if (row < 0)
        return;
    if (itemText(row) != currentText()) {
        SelectRow(row);
        Q_EMIT changed();
    }
}

void TCustomKeyCombo::OnActivated(int row)
{
    // An item picked by click or Enter; the list is already closed.
    if (row != m_rowAtClose) {
        m_rowAtClose = row;
        Q_EMIT changed();
    }
}

bool TCustomKeyCombo::HandleKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Escape:
        if (m_searching)
            StopSearch();
        else if (m_dropped)
            CloseList();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_searching)
            StopSearch();
        return false;
    case Qt::Key_Backspace:
        m_searchText.chop(1);
        if (m_searchText.isEmpty())
            StopSearch();
        else
            UpdateHint();
        return true;
    default: break;
    }
    if (IsNavigationKey(key)) {
        if (!m_dropped) {
            OpenList();
            return modifiers & Qt::AltModifier;
        }
        if (m_searching)
            StopSearch();
    }
    return false;
}

bool TCustomKeyCombo::HandleKeyPress(const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (!IsSearchCharacter(text, modifiers))
        return false;
    if (count() == 0)
        return true; // nothing to search in; the character goes nowhere
    if (m_searching) {
        m_searchText += text;
        m_searchText.truncate(MaxSearchLength);
    } else {
        if (!m_dropped)
            OpenList();
        m_searchText = text.left(MaxSearchLength);
        StartSearch();
    }
    UpdateHint();
    SearchItem();
    return true;
}

void TCustomKeyCombo::HandleKey(QKeyEvent *event, bool inList)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool navigation = IsNavigationKey(key);
    if (HandleKeyDown(key, modifiers)) {
        event->accept();
        Q_EMIT keyDown(0, modifiers);
        return;
    }
    // The owner may run a dialog on the key (Enter on the new-compound entry).
    const QPointer<TCustomKeyCombo> alive(this);
    Q_EMIT keyDown(key, modifiers);
    if (!alive) {
        event->accept();
        return;
    }
    if (!navigation && HandleKeyPress(event->text(), modifiers)) {
        event->accept();
        return;
    }
    QAbstractItemView *list = view();
    if (list->isVisible()) {
        // Alt with Up or Down closes the open list, as F4 does.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && (modifiers & Qt::AltModifier)) {
            hidePopup();
            event->accept();
            return;
        }
        // The open list does its own moving; the box follows its current row.
        if (navigation) {
            m_forwarding = true;
            QCoreApplication::sendEvent(list, event);
            m_forwarding = false;
            const int row = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
            if (row >= 0 && row != currentIndex()) {
                setCurrentIndex(row);
                Q_EMIT changed();
            }
        }
        event->accept();
        return;
    }
    if (inList) {
        // A key the closed list still received (Enter after it closed).
        event->accept();
        return;
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        // Ctrl or Alt with a character: no search of the box's own either.
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TCustomKeyCombo::keyPressEvent(QKeyEvent *event)
{
    HandleKey(event, false);
}

void TCustomKeyCombo::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // The focus moves into the open list while it is dropped: that is no exit.
    if (event->reason() != Qt::PopupFocusReason && !view()->isVisible()) {
        m_dropped = false;
        StopSearch();
    }
}

void TCustomKeyCombo::wheelEvent(QWheelEvent *event)
{
    // The wheel does not move the selection of a closed box.
    event->ignore();
}

bool TCustomKeyCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedView && !m_forwarding) {
        if (event->type() == QEvent::KeyPress) {
            HandleKey(static_cast<QKeyEvent *>(event), true);
            return true;
        }
        // Esc is ours: the open list would close on it at once, also while
        // it should only end the search.
        // Esc and Alt+Down are handled on their key press: the open list
        // would close on them at once (Esc should first only end the search;
        // Alt+Down would reopen the list on its key press).
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
                event->accept();
                return true;
            }
        }
    }
    if (watched == m_watchedContainer && event->type() == QEvent::Hide)
        ListClosed();
    return QComboBox::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// TMendKeyComboBox

TMendKeyComboBox::TMendKeyComboBox(QWidget *parent) : TCustomKeyCombo(parent)
{
    setItemDelegate(new ChemItemDelegate(this));
    // Every row has the same height; with long lists this spares measuring
    // every item whenever the list opens.
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
}

void TMendKeyComboBox::setItemHeight(int height)
{
    m_itemHeight = qMax(1, height);
    updateGeometry();
}

int TMendKeyComboBox::RowHeight() const
{
    return qMax(m_itemHeight, qCeil(ChemTextHeight(font(), this)) + 2);
}

void TMendKeyComboBox::ChemDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int row) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QColor back = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor fore = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    painter.save();
    painter.setFont(font());
    painter.setPen(fore);
    painter.setBrush(back);
    const qreal height = ChemTextHeight(font(), painter.device());
    QRectF rect(option.rect);
    painter.fillRect(rect, back);
    const qreal top = rect.top() + qMax<qreal>(0, (rect.height() - height) / 2);
    DrawChemText(painter, QRectF(rect.left() + 1, top, rect.width() - 1, height), itemText(row), true);
    painter.restore();
}

qreal TMendKeyComboBox::WidestItem() const
{
    if (modelColumn() == 0 && !rootModelIndex().isValid())
        return SharedListData::Of(model())->Widest(font(), this);
    qreal widest = 0;
    const ChemTextMeasure measure(font(), this);
    for (int i = 0, n = count(); i < n; ++i)
        widest = qMax(widest, measure.Width(itemText(i)));
    return widest;
}

int TMendKeyComboBox::ListWidth() const
{
    const qreal widest = WidestItem();
    const QAbstractItemView *list = view();
    int width = qCeil(widest) + 2 * list->frameWidth() + 4;
    if (count() > maxVisibleItems())
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    return width;
}

void TMendKeyComboBox::showPopup()
{
    TCustomKeyCombo::showPopup();
    QWidget *popup = view()->window();
    if (!view()->isVisible() || popup == window())
        return;
    const int extra = popup->width() - view()->width();
    const int needed = ListWidth() + extra;
    if (popup->width() >= needed)
        return;
    QRect geometry = popup->geometry();
    geometry.setWidth(needed);
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        if (geometry.right() > area.right())
            geometry.moveRight(area.right());
        if (geometry.left() < area.left())
            geometry.moveLeft(area.left());
    }
    popup->setGeometry(geometry);
}

QSize TMendKeyComboBox::sizeHint() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QFontMetrics fm(font());
    const QSize contents(fm.horizontalAdvance(QLatin1Char('x')) * minimumContentsLength(), RowHeight());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

QSize TMendKeyComboBox::minimumSizeHint() const
{
    return sizeHint();
}

void TMendKeyComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = option.currentText;
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::ButtonText));
    painter.setBrush(Qt::NoBrush);
    const qreal height = ChemTextHeight(font(), this);
    const qreal top = field.top() + qMax<qreal>(0, (field.height() - height) / 2);
    painter.setClipRect(field);
    DrawChemText(painter, QRectF(field.left(), top, field.width(), height), text, true);
}

} // namespace vx
