// Every screen's controls against its layout table: places and sizes in
// twips, captions and colours. One table per screen.

#include "support/layout.h"
#include "support/workspace.h"
#include "ui/uikit.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;
namespace colour = quillo::ui::colour;

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Each screen adds a slot here that shows the screen from a workspace and
    // calls verifyClientSize() and verifyLayout() with its table.
    void form3() {
        Workspace ws;
        auto* screen = ws.host.show(ScreenId::Settings);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"設定"_s);
        verifyClientSize(screen, 8295, 6105);
        QList<LayoutRow> rows{
            {u"Label7"_s,
             {240, 120, 3975, 615},
             u"アルバイト全員の時給を入力してください。また交通費については月〆か1日毎かどちらかを入力してください"_s,
             colour::white},
            {u"Label5"_s,
             {4560, 120, 3495, 375},
             u"時給計算の切捨て単位の設定をしてください"_s,
             colour::white},
            {u"Label1"_s, {240, 840, 960, 240}, u"従業員氏名"_s, colour::lightRed},
            {u"Label2"_s, {1680, 840, 600, 240}, u"時間給"_s, colour::lightRed},
            {u"Label3"_s, {2400, 840, 960, 240}, u"交通費（月）"_s, colour::lightRed},
            {u"Label4"_s, {3360, 840, 960, 240}, u"交通費（日）"_s, colour::lightRed},
            {u"Frame1"_s, {4860, 600, 3015, 1395}, u"時給単位"_s, colour::cyan},
            {u"Option1"_s, {4980, 780, 2775, 375}, u"1時間毎、59分まで切り捨てる"_s, colour::cyan},
            {u"Option2"_s,
             {4980, 1140, 2775, 375},
             u"30分毎、29分間まで切り捨てる"_s,
             colour::cyan},
            {u"Option3"_s,
             {4980, 1500, 2715, 375},
             u"15分毎、14分間まで切り捨てる"_s,
             colour::cyan},
            {u"Label8"_s,
             {4680, 2340, 3315, 435},
             u"勤務時間から控除する休憩時間にチェックを入れてください"_s,
             colour::white},
            {u"Frame2"_s, {4860, 2820, 2955, 1395}, u"休憩時間"_s, colour::cyan},
            // The break choices are placed within Frame2.
            {u"Option4"_s, {120, 300, 1215, 195}, u"なし"_s, colour::cyan},
            {u"Option5"_s, {120, 540, 1335, 375}, u"30分"_s, colour::cyan},
            {u"Option6"_s, {120, 960, 1155, 315}, u"60分"_s, colour::cyan},
            {u"Command3"_s, {4995, 5085, 1335, 495}, u"Home Page"_s},
            {u"Command1"_s, {6435, 5085, 1215, 495}, u"OK"_s},
        };
        const int lefts[] = {120, 1560, 2520, 3480};
        const int widths[] = {1335, 855, 855, 855};
        for (int n = 1; n <= 40; ++n) {
            const int column = (n - 1) / 10;
            const int row = (n - 1) % 10;
            rows.append({u"Text"_s + QString::number(n),
                         {lefts[column], 1080 + 360 * row, widths[column], 270},
                         QString()});
        }
        verifyLayout(screen, rows);
        for (const char* name : {"Option1", "Option2", "Option3"})
            QCOMPARE(screen->findChild<QWidget*>(QLatin1StringView(name))->parentWidget(), screen);
        const auto* frame2 = screen->findChild<QWidget*>(u"Frame2"_s);
        for (const char* name : {"Option4", "Option5", "Option6"})
            QCOMPARE(screen->findChild<QWidget*>(QLatin1StringView(name))->parentWidget(), frame2);
        QCOMPARE(ui::textColour(frame2), QPalette().color(QPalette::WindowText));
    }

    void form7() {
        Workspace ws;
        auto* screen = ws.host.show(ScreenId::PayrollPrompt);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"パスワード"_s);
        verifyClientSize(screen, 2940, 1545);
        verifyLayout(screen, {
                                 {u"Label2"_s,
                                  {120, 60, 2595, 255},
                                  u"現在のパスワードは空白です"_s,
                                  colour::lightGreen},
                                 {u"Text1"_s, {300, 360, 2295, 375}, QString()},
                                 {u"Command1"_s, {780, 840, 1455, 495}, u"OK"_s},
                             });
        const auto horizontalAlignment = [screen](const char* name) {
            const QVariant alignment =
                screen->findChild<QWidget*>(QLatin1StringView(name))->property("alignment");
            return alignment.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(horizontalAlignment("Label2"), Qt::AlignHCenter);
        QCOMPARE(horizontalAlignment("Text1"), Qt::AlignHCenter);
    }

    void form8() {
        Workspace ws;
        auto* screen = ws.host.show(ScreenId::SettingsPrompt);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"パスワード"_s);
        verifyClientSize(screen, 3240, 1410);
        verifyLayout(screen, {
                                 {u"Label2"_s,
                                  {360, 0, 2655, 255},
                                  u"現在のパスワードは空白です"_s,
                                  colour::lightGreen},
                                 {u"Text1"_s, {360, 300, 2595, 375}, QString()},
                                 {u"Command1"_s, {1020, 780, 1455, 495}, u"ＯＫ"_s},
                             });
        const auto horizontalAlignment = [screen](const char* name) {
            const QVariant alignment =
                screen->findChild<QWidget*>(QLatin1StringView(name))->property("alignment");
            return alignment.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(horizontalAlignment("Label2"), Qt::AlignHCenter);
        QCOMPARE(horizontalAlignment("Text1"), Qt::AlignLeft);
    }
};

QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
