// The paid-leave screen as the owner uses it: from the payroll screen, a
// grant the program cannot know recorded with its reason, days and half days
// taken, a refused day, a withdrawal, and back.

#include "leave/leavescreen.h"
#include "payroll/payrollscreen.h"
#include "store/employees.h"
#include "support/workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

void click(QWidget* screen, const char* name) {
    auto* button = screen->findChild<QPushButton*>(QLatin1StringView(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void set(QWidget* screen, const char* name, const QString& text) {
    auto* edit = screen->findChild<QLineEdit*>(QLatin1StringView(name));
    QVERIFY(edit);
    edit->setText(text);
}

QStringList column(const QTableWidget* table, int c) {
    QStringList cells;
    for (int r = 0; r < table->rowCount(); ++r)
        cells.append(table->item(r, c)->text());
    return cells;
}

} // namespace

class LeaveScreenTest : public QObject {
    Q_OBJECT

private slots:
    void recordsRoundTrip() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        EmployeeDetails details;
        details.hireDate = QDate(2025, 4, 1);
        details.daysPerWeek = 3;
        details.hoursPerDay = 6;
        {
            SettingsStore::Batch batch(ws.store());
            ws.store().employees().write(batch, {{1, details}}, {u"山田"_s},
                                         u"2025-04-01T09:00:00+09:00"_s);
            QVERIFY(batch.commit());
        }
        ws.clock.set(QDateTime(QDate(2025, 10, 6), QTime(18, 0)));
        click(ws.host.show(ScreenId::Payroll), "leaveButton");
        auto* screen = qobject_cast<LeaveScreen*>(ws.host.current());
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"有給休暇"_s);
        QCOMPARE(screen->employeeCombo->currentText(), u"山田"_s);
        QCOMPARE(screen->dayEdit->text(), u"2025/10/06"_s);
        // The store began after the hire date: the program cannot know the
        // rate, and says so in the row of the 基準日.
        QCOMPARE(column(screen->grantTable, 0), QStringList{u"2025/10/01"_s});
        QCOMPARE(column(screen->grantTable, 7), QStringList{u"記録の前"_s});

        click(screen, "takeButton");
        QVERIFY2(ws.messages.texts().last().contains(u"残っていません"_s),
                 qPrintable(ws.messages.texts().join(u'|')));

        set(screen, "dayEdit", u"2025/10/1"_s);
        set(screen, "daysEdit", u"5"_s);
        click(screen, "grantButton"); // no reason
        QVERIFY(ws.messages.texts().last().contains(u"理由"_s));
        set(screen, "reasonEdit", u"開始前の勤務 6か月"_s);
        click(screen, "grantButton");
        QCOMPARE(column(screen->grantTable, 1), QStringList{u"5日"_s});
        QCOMPARE(column(screen->grantTable, 7), QStringList{u"記録"_s});

        set(screen, "dayEdit", u"2025/10/03"_s);
        click(screen, "takeButton");
        set(screen, "dayEdit", u"2025/10/06"_s);
        screen->halfDayCheck->setChecked(true);
        click(screen, "takeButton");
        QCOMPARE(column(screen->recordTable, 1), (QStringList{u"付与"_s, u"取得"_s, u"半日"_s}));
        QVERIFY2(screen->summaryLabel->text().contains(u"取得 1.5日"_s),
                 qPrintable(screen->summaryLabel->text()));
        QVERIFY(screen->summaryLabel->text().contains(u"残 3.5日"_s));

        screen->recordTable->selectRow(2);
        click(screen, "withdrawButton"); // no reason
        QVERIFY(ws.messages.texts().last().contains(u"理由"_s));
        set(screen, "reasonEdit", u"出勤していた"_s);
        screen->recordTable->selectRow(2);
        click(screen, "withdrawButton");
        QCOMPARE(column(screen->recordTable, 4), (QStringList{{}, {}, u"取消"_s}));
        QVERIFY(screen->summaryLabel->text().contains(u"残 4日"_s));

        Result read;
        const QList<LeaveRecord> stored = ws.store().leave().records(1, read);
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[0].reason, u"開始前の勤務 6か月"_s);
        QVERIFY(stored[2].withdrawn);
        QCOMPARE(ws.store().leave().trail(stored[2].id, read).last().reason, u"出勤していた"_s);

        click(screen, "backButton");
        QVERIFY(ws.host.current<Form6>());
    }
};

QTEST_MAIN(LeaveScreenTest)
#include "test_leavescreen.moc"
