// The solution wizard when its tables fail: a save of the last inputs into
// CONFIG.DB records 101 to 103 at the end of the run that fails is shown
// once, the run is marked as failed, and the records stay as they were (all
// or nothing); a read that fails while the wizard is made is shown and the
// wizard is made; a table that fails during one of the wizard's own actions
// is shown by that action, and the wizard stays open and usable.

#include "common/fixture.h"
#include "common/tablefailure.h"
#include "database/formsolvate.h"
#include "database/solvatemath.h"
#include "engine/helpcontext.h"
#include "engine/mendun.h"
#include "engine/savestatus.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/table.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdio>

using namespace vx;

class TstWizardRecords : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Fixture> fx;
    QList<MessageRequest> boxes;

    // Records 101 and 102 as an earlier run left them, with the language
    // that the main window keeps in record 101.
    void earlierRun()
    {
        auto conf = fx->open(ConfigDBName);
        conf->InsertRecord(101);
        conf->Edit();
        conf->FieldByName("Koeff").setAsString("2");
        conf->FieldByName("Compound").setAsString("KOH");
        conf->FieldByName("Mass").setAsString("0.1");
        conf->Post();
        conf->InsertRecord(102);
        conf->Edit();
        conf->FieldByName("Compound").setAsString("H2O");
        conf->FieldByName("Mass").setAsString("1.2");
        conf->Post();
    }

    // Records 101 to 103 as name=value texts.
    QStringList records(const QString &path) const
    {
        QStringList out;
        Table t;
        t.setTableName(QFileInfo(path).fileName());
        t.setDatabaseName(QFileInfo(path).path());
        t.setReadOnly(true);
        t.Open();
        for (int n : {101, 102, 103}) {
            if (!t.FindKey({n})) {
                out << QString("%1 missing").arg(n);
                continue;
            }
            out << QString("%1 %2|%3|%4|%5")
                       .arg(n)
                       .arg(t.FieldByName("Koeff").AsString(), t.FieldByName("Compound").AsString(),
                            t.FieldByName("Mass").AsString())
                       .arg(t.FieldByName("LastLine").AsInteger());
        }
        return out;
    }

private slots:
    void init()
    {
        InitCommon();
        ResetSaveStatus();
        fx = std::make_unique<test::Fixture>();
        fx->addFormula("NaOH");
        fx->addFormula("KOH");
        fx->addFormula("H2O");
        boxes.clear();
        SetMessageBoxHook([this](const MessageRequest &r) {
            boxes << r;
            return int(mrOk);
        });
    }

    void cleanup()
    {
        SetMessageBoxHook({});
        fx.reset();
        ResetSaveStatus();
        Language = LanguageRussian;
    }

    void failedSaveIsShownOnce_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("language");
        QTest::newRow("none") << "none" << 1;
        QTest::newRow("file moved away") << "moved" << 2;
        QTest::newRow("write lock held past the busy timeout") << "locked" << 1;
        QTest::newRow("refused at the third record") << "third" << 2;
    }
    void failedSaveIsShownOnce()
    {
        QFETCH(QString, failure);
        QFETCH(int, language);
        earlierRun();
        const QString config = fx->file(ConfigDBName);
        const QString moved = fx->file("moved.db");
        if (failure == "third")
            QVERIFY(test::RefuseInsertOf(config, 103, "database or disk is full"));
        const QStringList before = records(config);
        QCOMPARE(before.last(), QString("103 missing"));
        Language = language;
        auto *wizard = new TFormSolvate;
        wizard->SetItems();
        wizard->CB_Substantion->setCurrentIndex(wizard->CB_Substantion->findText("NaOH"));
        wizard->EditMain->setText("0.25");
        wizard->EditDensity->setText("1.05");
        wizard->CB_Method->setCurrentIndex(MethodMolarity);
        std::unique_ptr<test::TableLock> lock;
        if (failure == "moved")
            QVERIFY(QFile::rename(config, moved));
        else if (failure == "locked") {
            lock = std::make_unique<test::TableLock>(config);
            QVERIFY(lock->isHeld());
        }
        delete wizard;
        lock.reset();

        if (failure == "none") {
            QVERIFY(boxes.isEmpty());
            QVERIFY(!SaveFailedThisRun());
            const QStringList after = records(config);
            QCOMPARE(after.first(), QString("101 2|NaOH|0.25|0"));
            QVERIFY2(after.last().startsWith("103 |"), qPrintable(after.last()));
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, mtError);
        QCOMPARE(boxes.first().helpContext, HelpSolutionWizard);
        const QString text = boxes.first().text;
        QVERIFY2(text.contains("CONFIG.DB"), qPrintable(text));
        QVERIFY2(text.contains(language == LanguageEnglish ? "could not be saved" : "Не удалось сохранить"),
                 qPrintable(text));
        if (failure == "third")
            QVERIFY2(text.contains("database or disk is full"), qPrintable(text));
        QVERIFY(SaveFailedThisRun());
        // All or nothing: the records are those of the earlier run.
        QCOMPARE(records(failure == "moved" ? moved : config), before);
    }

    // A table that fails in the middle of one of the wizard's own actions
    // (OK, the solute found by typing and taken with Enter, the solvent's
    // list closed on a new choice): the action shows the database's message in the program's
    // error box and ends there; the wizard stays open with its inputs, no
    // fraction is taken, and once the table is back the same action works.
    void tableFailsDuringAnAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("OK, OUR.DB locked by another connection") << "ok" << OurDBName << "locked" << "locked";
        QTest::newRow("OK, OUR.DB spoilt") << "ok" << OurDBName << "spoilt" << "not a database";
        QTest::newRow("OK, MENDELEV.DB spoilt") << "ok" << MendelevDBName << "spoilt" << "not a database";
        QTest::newRow("solute typed and taken, OUR.DB spoilt") << "solute" << OurDBName << "spoilt" << "not a database";
        QTest::newRow("solvent list closed, OUR.DB locked") << "solvent" << OurDBName << "locked" << "locked";
    }
    void tableFailsDuringAnAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, table);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        TFormSolvate wizard;
        wizard.SetItems();
        wizard.CB_Substantion->setCurrentIndex(wizard.CB_Substantion->findText("NaOH"));
        wizard.CB_Method->setCurrentIndex(MethodMassFraction);
        wizard.CB_MethodChange();
        wizard.EditMain->setText("0.2");
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        SoluteFraction = -1;

        const auto act = [&] {
            if (action == "ok") {
                QTest::mouseClick(wizard.OKBtn, Qt::LeftButton);
            } else if (action == "solute") {
                wizard.CB_Substantion->setCurrentIndex(wizard.CB_Substantion->findText("H2O"));
                wizard.CB_Substantion->setFocus();
                QTest::keyClick(wizard.CB_Substantion, 'K');
                QTest::keyClick(wizard.CB_Substantion->view(), Qt::Key_Return);
            } else {
                wizard.CB_Solv->setCurrentIndex(wizard.CB_Solv->findText("H2O"));
                wizard.CB_Solv->setFocus();
                wizard.CB_Solv->showPopup();
                QTest::keyClick(wizard.CB_Solv->view(), Qt::Key_Down);
                wizard.CB_Solv->hidePopup();
            }
        };
        std::unique_ptr<test::TableLock> lock;
        std::unique_ptr<test::SpoiltFile> spoilt;
        if (failure == "locked") {
            lock = std::make_unique<test::TableLock>(fx->file(table));
            QVERIFY(lock->isHeld());
        } else {
            spoilt = std::make_unique<test::SpoiltFile>(fx->file(table));
        }
        try {
            act();
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QString("the error left the action: ") + e.what()));
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, mtError);
        QCOMPARE(boxes.first().caption, QString("Vobrenix"));
        QVERIFY2(boxes.first().text.contains(message), qPrintable(boxes.first().text));
        QVERIFY2(boxes.first().text.endsWith('.'), qPrintable(boxes.first().text));
        QVERIFY(wizard.isVisible());
        QCOMPARE(wizard.result(), 0);
        QCOMPARE(SoluteFraction, -1.0);
        QCOMPARE(wizard.EditMain->text(), QString("0.2"));

        // The table is back: the same action goes through.
        lock.reset();
        spoilt.reset();
        boxes.clear();
        act();
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.isEmpty() ? QString() : boxes.first().text));
        if (action == "ok") {
            QCOMPARE(wizard.result(), int(mrOk));
            QVERIFY(!wizard.isVisible());
            // NaOH (40) in H2O (18) at a mass fraction of 0.2.
            QVERIFY(qAbs(SoluteFraction - 3.6 / 35.6) < 1e-12);
        } else {
            QVERIFY(wizard.isVisible());
            QCOMPARE((action == "solute" ? wizard.CB_Substantion : wizard.CB_Solv)->currentText(), QString("KOH"));
        }
    }

    // Run by a user who may read CONFIG.DB but not write it.
    void savedByUserWhoCannotWrite()
    {
        if (!test::UnwritableFolder().isEmpty()) {
            DBPath = test::UnwritableFolder();
            MendDBPath = DBPath;
            {
                TFormSolvate wizard;
                wizard.SetItems();
                wizard.CB_Substantion->setCurrentIndex(wizard.CB_Substantion->findText("NaOH"));
                wizard.EditMain->setText("0.25");
            }
            QCOMPARE(boxes.size(), 1);
            QVERIFY(boxes.first().text.contains("CONFIG.DB"));
            QVERIFY(SaveFailedThisRun());
            std::printf("SHOWN[%s]\n", qPrintable(boxes.first().text));
            return;
        }
        earlierRun();
        const QStringList before = records(fx->file(ConfigDBName));
        QProcess child;
        QString why;
        if (!test::RunWithoutWriteRights(child, fx->path(), "savedByUserWhoCannotWrite", why))
            QSKIP(qPrintable(why));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(out + QString::fromUtf8(child.readAllStandardError())));
        QVERIFY2(out.contains("SHOWN[Не удалось сохранить"), qPrintable(out));
        QCOMPARE(records(fx->file(ConfigDBName)), before);
    }

    // A CONFIG.DB of another layout (no Compound field): the wizard shows the
    // database's message, keeps its empty inputs and is made all the same.
    void failedReadStillMakesTheWizard()
    {
        QFile::remove(fx->file(ConfigDBName));
        Table::CreateFile(fx->file(ConfigDBName), "CONFIG",
                          {{"Num", FieldType::Integer, 0}, {"Mass", FieldType::String, 20},
                           {"LastLine", FieldType::Integer, 0}},
                          {"Num"});
        {
            auto conf = fx->open(ConfigDBName);
            conf->InsertRecord(101);
        }
        std::unique_ptr<TFormSolvate> wizard;
        try {
            wizard = std::make_unique<TFormSolvate>();
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QString("the wizard was not made: ") + e.what()));
        }
        QCOMPARE(FormSolvate, wizard.get());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, mtError);
        QVERIFY2(boxes.first().text.contains("Compound"), qPrintable(boxes.first().text));
        QVERIFY(wizard->EditMain->text().isEmpty());
        wizard->SetItems();
        QCOMPARE(wizard->CB_Solv->currentText(), QString("H2O"));
        boxes.clear();
        wizard.reset();
        // Its save at the end fails on the same field and says so once.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(SaveFailedThisRun());
    }
};

QTEST_MAIN(TstWizardRecords)
#include "tst_wizardrecords.moc"
