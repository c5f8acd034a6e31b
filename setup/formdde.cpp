/*
 * Asks for the menu group that is to hold the icons and has it created. The window offers the
 * existing groups with the product's name filled in; "Set icons" writes the chosen name to the log
 * and makes the group, "Without icons" only closes. install() does not read the dialog's result,
 * so setup goes on either way; TargetDir and the current log must be set by then.
 */
#include "setup/formdde.h"

#include "setup/dialoglayout.h"
#include "setup/menugroup.h"
#include "setup/setupglobals.h"
#include "setup/uninstalllog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace setupvx {

TFormDDE::TFormDDE(QWidget *parent)
    : QDialog(parent), Label1(new QLabel(QStringLiteral("Input Group name for Vobrenix's icons"), this)),
      ComboBox1(new QComboBox(this)), BitBtn1(new QPushButton(QStringLiteral("Set icons"), this)),
      BitBtn2(new QPushButton(QStringLiteral("Without icons"), this))
{
    setObjectName(QStringLiteral("FormDDE"));
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    setWindowTitle(AppTitle);

    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(ExistingGroups());
    // Set after addItems, which selects the first group when the box was empty and would put its
    // name in the field.
    ComboBox1->setEditText(ProductName);

    auto *field = new QHBoxLayout;
    field->addWidget(ComboBox1);
    LayOutDialog(this, Label1, field, {BitBtn1, BitBtn2});
    resize(302, 130);

    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormDDE::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDDE::BitBtn1Click()
{
    const QString group = ComboBox1->currentText();
    WriteGroupToLog(group);
    // A group that cannot be made leaves no file behind and none in the log;
    // setup goes on without icons, as it does when the desktop has no menus.
    if (CreateMenuGroup(group, TargetDir, CurrentLog()))
        SaveCurrentLog();
    accept();
}

} // namespace setupvx
