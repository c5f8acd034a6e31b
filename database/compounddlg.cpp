/*
 * Runs the window in which one new record is typed in, on top of the composition editor it
 * inherits. The constructor lays out the controls, opens the tables, puts Table1 into the insert
 * state and only then binds the name edit, so that the edit starts on the new record. OK prepares
 * and posts the record; the destructor cancels what is still pending and closes the tables.
 * ExecuteCompoundDlg spans the whole life of the window and turns its result into a bool.
 */
#include "database/compounddlg.h"

#include "controls/chemtextlabel.h"
#include "controls/dbmendedit.h"
#include "controls/widgetcolors.h"
#include "database/dbedit.h"
#include "engine/fonts.h"
#include "engine/helpcontext.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/screencenter.h"
#include "platform/table.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace vx {

TCompoundDlg *CompoundDlg = nullptr;
QString NewCompoundName;

TCompoundDlg::TCompoundDlg(QWidget *parent) : TCompositionEditor(1, parent)
{
    // The instance is known while the window is being built.
    CompoundDlg = this;
    setObjectName(QStringLiteral("CompoundDlg"));
    Bevel1 = MakeBevel();
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBEdit1 = new TDBEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setProperty("helpContext", HelpDatabase);
    DBEdit1->setMaxLength(80);
    Image1 = new ChemTextLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoFillBackground(true);
    SetBackgroundColor(Image1, clBtnFace);
    Image1->setContentsMargins(2, 5, 2, 0);
    connect(DBEdit1, &QLineEdit::textChanged, this, &TCompoundDlg::DBEdit1Change);
    connect(OKBtn, &QPushButton::clicked, this, &TCompoundDlg::OKBtnClick);

    // The name area, the editor under it, the buttons at the bottom.
    const QFontMetrics fm(font());
    const int row = std::max(24, fm.height() + 10);
    setFixedWidth(604);
    // The wider of the two captions sets the width, so SetLanguage can change the text without a
    // new layout.
    const int labelWidth = std::max(fm.horizontalAdvance(QStringLiteral("Название соединения")),
                                    fm.horizontalAdvance(QStringLiteral("Compound name")))
                           + 10;
    Bevel1->move(4, 4);
    Label1->setGeometry(10, 12, labelWidth, row);
    DBEdit1->setGeometry(16 + labelWidth, 12, 604 - 24 - labelWidth, row);
    // The preview sits right under the edit, one pixel over it.
    Image1->setGeometry(DBEdit1->x(), DBEdit1->y() + DBEdit1->height() - 1, DBEdit1->width(), DBEdit1->height() + 3);
    // With row 24 the preview starts at y 35 and is 27 high, so the frame gets 35 + 27 + 1 - 4 + 4
    // = 63 and the editor starts at 4 + 63 + 10 = 77.
    Bevel1->resize(596, Image1->y() + Image1->height() + 1 - Bevel1->y() + 4);
    const int editorTop = Bevel1->y() + Bevel1->height() + 10;
    LayOutEditor(10, editorTop);
    const int buttonsTop = MassEdit->y() + MassEdit->height() + 12;
    // Three buttons of 92 with gaps of 12 take 300 pixels, centred in 604: they start at 152, 256
    // and 360.
    OKBtn->setGeometry(604 / 2 - 150, buttonsTop, 92, row + 4);
    CancelBtn->setGeometry(604 / 2 - 46, buttonsTop, 92, row + 4);
    HelpBtn->setGeometry(604 / 2 + 58, buttonsTop, 92, row + 4);
    setFixedHeight(std::max(215, buttonsTop + row + 12));

    SetTabOrder(DBEdit1, {OKBtn, CancelBtn, HelpBtn, BitBtn1, BitBtn3, BitBtn2, MassEdit});

    // The destructor does not run for an object whose constructor throws, so the global pointer
    // would be left dangling.
    try {
        OpenTables();
    } catch (...) {
        // A window that could not be built is no instance.
        CompoundDlg = nullptr;
        throw;
    }
    Table1->Insert();
    Table1->Edit();
    DBEdit1->SetDataField(OurDB::Name);
    DBEdit1->SetDataSource(Table1);
    SetLanguage();
    // Called directly because an empty name changes no text and so sends no textChanged; the
    // preview would miss its font.
    DBEdit1Change();
    DBEdit1->setFocus();
}

TCompoundDlg::~TCompoundDlg()
{
    // A later instance may have taken the pointer over; then it is not this one's to clear.
    if (CompoundDlg == this)
        CompoundDlg = nullptr;
    // Closing never stores what is still being inserted.
    Table1->Cancel();
    Table1->Close();
    TM->Close();
}

void TCompoundDlg::showEvent(QShowEvent *event)
{
    CenterOnScreen(this);
    TCompositionEditor::showEvent(event);
    DBEdit1->setFocus();
}

void TCompoundDlg::CommitName()
{
    DBEdit1->UpdateRecord();
}

void TCompoundDlg::DBEdit1Change()
{
    Image1->setFont(ToQFont(MainFont));
    Image1->setText(DBEdit1->text());
    if (DBEdit1->text().isEmpty()) {
        Image1->setToolTip(QString());
        DBEdit1->setToolTip(QString());
    } else {
        Image1->setToolTip(
            TextFor("Так название будет выглядеть в списках", "Image of the compound name in Vobrenix", Language));
        DBEdit1->setToolTip(
            TextFor("Так название будет записано в БД", "Image of the compound name in the database", Language));
    }
}

// A false from PrepareRecordForPost drops the insert and closes the window as cancelled. A
// DatabaseError is shown and the window stays open.
void TCompoundDlg::OKBtnClick()
{
    try {
        if (!PrepareRecordForPost()) {
            Table1->Cancel();
            done(mrCancel);
            return;
        }
        const QString name = Table1->FieldByName(OurDB::Name).AsString().left(80);
        Table1->Post();
        // Only a stored record gives its name back.
        NewCompoundName = name;
        done(mrOk);
    } catch (const DatabaseError &e) {
        ShowDatabaseError(e);
    }
}

void TCompoundDlg::SetLanguage()
{
    setWindowTitle(
        TextFor("Данные о химическом соединении (Новая запись БД)", "New chemical compound database record", Language));
    Label1->setText(TextFor("Название соединения", "Compound name", Language));
    SetEditorLanguage();
}

// Deleting the window closes its tables before the caller gets the answer. After a cancel
// NewCompoundName still holds the earlier name.
bool ExecuteCompoundDlg(QWidget *parent)
{
    auto *dlg = new TCompoundDlg(parent);
    const int result = dlg->exec();
    delete dlg;
    return result == mrOk;
}

} // namespace vx
