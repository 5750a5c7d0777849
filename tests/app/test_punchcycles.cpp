// A thousand punches through the recorder and the control panel leave nothing
// behind: no window, no stray object, and the totals add up. Under the
// sanitizer build, LeakSanitizer checks the same loop for leaked memory.

#include "clock/recorder.h"
#include "support/workspace.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

class PunchCyclesTest : public QObject {
    Q_OBJECT
private slots:
    void thousandPunchesLeaveNothingBehind() {
        test::Workspace ws;
        ws.seedRoster({u"山田"_s});
        const int widgetsBefore = int(QApplication::allWidgets().size());
        constexpr int kPunches = 1000;
        for (int punch = 0; punch < kPunches; ++punch) {
            const bool in = punch % 2 == 0;
            ws.clock.set(in ? 9 : 17, in ? 7 : 52);
            auto* recorder = ws.host.show<Form4>(ScreenId::Recorder);
            QVERIFY(recorder);
            recorder->Command1->click();
            (in ? recorder->Command11 : recorder->Command12)->click();
            QCOMPARE(ws.host.current()->screenId(), ScreenId::ControlPanel);
            ws.host.close(ws.host.current());
            test::Workspace::settle();
        }
        QCOMPARE(ws.host.openScreens().size(), 0);
        QCOMPARE(int(QApplication::allWidgets().size()), widgetsBefore);
        QCOMPARE(ws.get(keys::workedDays(1)), QString::number(kPunches / 2));
        QCOMPARE(ws.get(keys::workedMinutes(1)), QString::number(kPunches / 2 * 480));
        QCOMPARE(ws.messages.messages.size(), 0);
    }
};

QTEST_MAIN(PunchCyclesTest)
#include "test_punchcycles.moc"
