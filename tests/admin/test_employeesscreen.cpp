// The employees' details screen as the owner uses it: reached from the
// settings screen (which saves first and keeps where its "OK" leads) and from
// the payroll screen, saving what is typed, refusing what is wrong with the
// screen left as typed, and leaving slots without a name alone.

#include "admin/employeesscreen.h"
#include "admin/settingsscreen.h"
#include "payroll/payrollscreen.h"
#include "store/employees.h"
#include "support/workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

void click(QWidget* screen, const char* name) {
    auto* button = screen->findChild<QPushButton*>(QLatin1StringView(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

template <class T> T* child(QWidget* screen, const char* kind, int slot) {
    return screen->findChild<T*>(QString::fromLatin1(kind) + QString::number(slot));
}

QMap<int, EmployeeDetails> storedDetails(Workspace& ws) {
    Result read;
    const QMap<int, EmployeeDetails> all = ws.store().employees().all(read);
    if (!read)
        qFatal("cannot read the details: %s", qPrintable(read.error));
    return all;
}

} // namespace

class EmployeesScreenTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Workspace::settle(); }

    // From a settings screen that leads back to payroll: the roster is saved
    // on the way, the details typed are stored, and the settings screen
    // still leads back to payroll.
    void fromTheSettingsScreenAndBack() {
        Workspace ws;
        ws.seedRoster({u"山田"_s, u"佐藤"_s});
        auto* settings = ws.host.show<Form3>(ScreenId::Settings);
        settings->returnFlag = u"1"_s;
        settings->text(3)->setText(u"グエン"_s);
        click(settings, "employeeDetailsButton");
        auto* screen = ws.host.current<EmployeeDetailsScreen>();
        QVERIFY(screen);
        QCOMPARE(ws.get(keys::name(3)), u"グエン"_s);
        QCOMPARE(child<QLabel>(screen, "nameLabel", 3)->text(), u"グエン"_s);
        QVERIFY(!child<QLineEdit>(screen, "codeEdit", 4)->isEnabled());

        child<QLineEdit>(screen, "codeEdit", 3)->setText(u"003"_s);
        child<QLineEdit>(screen, "kanaEdit", 3)->setText(u"グエン ヴァン"_s);
        child<QComboBox>(screen, "sexCombo", 3)->setCurrentIndex(2);
        child<QLineEdit>(screen, "hireDateEdit", 3)->setText(u"2025/10/1"_s);
        child<QLineEdit>(screen, "daysEdit", 3)->setText(u"4"_s);
        child<QLineEdit>(screen, "hoursEdit", 3)->setText(u"5.5"_s);
        child<QCheckBox>(screen, "studentCheck", 3)->setChecked(true);
        auto* language = child<QComboBox>(screen, "languageCombo", 3);
        language->setCurrentIndex(language->findData(u"vi"_s));
        screen->shopNameEdit->setText(u"カフェ・ミナト"_s);
        screen->longHolidaysEdit->setText(u"2026/7/20〜2026/9/30"_s);
        click(screen, "okButton");
        QCOMPARE(ws.get(keys::shopName()), u"カフェ・ミナト"_s);
        QCOMPARE(ws.get(keys::longHolidays()), u"2026-07-20/2026-09-30"_s);

        EmployeeDetails expected;
        expected.code = u"003"_s;
        expected.kana = u"グエン ヴァン"_s;
        expected.sex = Sex::Female;
        expected.hireDate = QDate(2025, 10, 1);
        expected.daysPerWeek = 4;
        expected.hoursPerDay = 5.5;
        expected.student = true;
        expected.language = u"vi"_s;
        // Only the employee given details has a row.
        QCOMPARE(storedDetails(ws), (QMap<int, EmployeeDetails>{{3, expected}}));
        settings = ws.host.current<Form3>();
        QVERIFY(settings);
        QCOMPARE(settings->returnFlag, u"1"_s);
        QVERIFY(ws.messages.texts().isEmpty());

        // Shown again as stored.
        click(settings, "employeeDetailsButton");
        screen = ws.host.current<EmployeeDetailsScreen>();
        QCOMPARE(child<QLineEdit>(screen, "hireDateEdit", 3)->text(), u"2025/10/01"_s);
        QCOMPARE(child<QLineEdit>(screen, "hoursEdit", 3)->text(), u"5.5"_s);
        QCOMPARE(child<QComboBox>(screen, "languageCombo", 3)->currentData().toString(), u"vi"_s);
        QVERIFY(child<QCheckBox>(screen, "studentCheck", 3)->isChecked());
        QCOMPARE(screen->longHolidaysEdit->text(), u"2026/07/20-2026/09/30"_s);
    }

    // A settings screen whose roster cannot be saved does not let go.
    void theSettingsScreenStaysWhenItsChecksFail() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        auto* settings = ws.host.show<Form3>(ScreenId::Settings);
        settings->text(11)->setText(u"1,000"_s);
        click(settings, "employeeDetailsButton");
        QCOMPARE(ws.host.current<Form3>(), settings);
        QCOMPARE(ws.messages.texts().size(), 1);
    }

    // From payroll and back; "キャンセル" keeps nothing of what was typed.
    void fromPayrollAndCancelled() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        click(ws.host.show(ScreenId::Payroll), "employeeDetailsButton");
        auto* screen = ws.host.current<EmployeeDetailsScreen>();
        QVERIFY(screen);
        child<QLineEdit>(screen, "codeEdit", 1)->setText(u"001"_s);
        click(screen, "cancelButton");
        QVERIFY(ws.host.current<Form6>());
        QVERIFY(storedDetails(ws).isEmpty());
    }

    // What cannot be saved is said with whose it is, the screen keeps the
    // owner's typing, and nothing is stored.
    void wrongEntriesAreRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("a date with hyphens")
            << u"hireDateEdit"_s << u"2024-04-01"_s << QStringList{u"「佐藤」"_s, u"2024-04-01"_s};
        QTest::newRow("hours over a day")
            << u"hoursEdit"_s << u"30"_s << QStringList{u"「佐藤」"_s, u"1日の所定労働時間"_s};
        QTest::newRow("the code 山田 has")
            << u"codeEdit"_s << u"001"_s << QStringList{u"「山田」"_s, u"「佐藤」"_s, u"001"_s};
        QTest::newRow("a reading in kanji")
            << u"kanaEdit"_s << u"佐藤"_s << QStringList{u"「佐藤」"_s, u"かな"_s};
        QTest::newRow("a holiday that ends before it begins")
            << u"longHolidaysEdit"_s << u"2026/09/30-2026/07/20"_s
            << QStringList{u"長期休暇"_s, u"2026/09/30-2026/07/20"_s};
    }
    void wrongEntriesAreRefused() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, named);
        Workspace ws;
        ws.seedRoster({u"山田"_s, u"佐藤"_s});
        EmployeeDetails yamada;
        yamada.code = u"001"_s;
        {
            SettingsStore::Batch batch(ws.store());
            ws.store().employees().write(batch, {{1, yamada}}, {u"山田"_s},
                                         u"2026-04-01T09:00:00+09:00"_s);
            QVERIFY(batch.commit());
        }
        auto* screen = ws.host.show<EmployeeDetailsScreen>(ScreenId::EmployeeDetails);
        // The shop's own fields have no slot.
        auto* edit =
            screen->findChild<QLineEdit*>(field == u"longHolidaysEdit"_s ? field : field + u"2"_s);
        QVERIFY(edit);
        edit->setText(text);
        click(screen, "okButton");

        QCOMPARE(ws.host.current<EmployeeDetailsScreen>(), screen);
        QCOMPARE(edit->text(), text);
        QCOMPARE(ws.messages.texts().size(), 1);
        for (const QString& word : named)
            QVERIFY2(ws.messages.texts()[0].contains(word), qPrintable(ws.messages.texts()[0]));
        QCOMPARE(storedDetails(ws), (QMap<int, EmployeeDetails>{{1, yamada}}));
    }
};

QTEST_MAIN(EmployeesScreenTest)
#include "test_employeesscreen.moc"
