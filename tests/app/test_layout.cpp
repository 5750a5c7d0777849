// Every screen's controls against its layout table: places and sizes in
// twips, captions and colours. One table per screen.

#include "payroll/payrollscreen.h"
#include "support/layout.h"
#include "support/workspace.h"
#include "ui/uikit.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;
namespace colour = quillo::ui::colour;

// Makes both types known to QVariant, which carries them through the columns of
// passwordPrompts_data(). The macro specialises a template, so it stands at global scope and ahead
// of the class that uses it.
Q_DECLARE_METATYPE(quillo::ScreenId)
Q_DECLARE_METATYPE(QList<quillo::test::LayoutRow>)

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Each screen adds a slot here that shows the screen from a workspace and
    // calls verifyClientSize() and verifyLayout() with its table.

    void form1() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        QWidget* screen = ws.host.show(ScreenId::Start);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"おはようございます。今日も1日よろしくお願いします。"_s);
        // Width, then height, of the client area. The rightmost button ends at 3195 + 1335 = 4530,
        // inside the 4695.
        verifyClientSize(screen, 4695, 990);
        // A row gives the control's object name, then left, top, width and height, then its
        // caption. Rows for coloured controls add the background colour at the end. A control that
        // is renamed, moved or recaptioned needs its row changed with it.
        verifyLayout(screen, {
                                 {u"Command1"_s, {240, 180, 1335, 615}, u"業務スタート"_s},
                                 {u"Command2"_s, {1800, 180, 1275, 615}, u"キャンセル"_s},
                                 {u"Command3"_s, {3195, 180, 1335, 615}, u"設定"_s},
                             });
    }

    void form2() {
        // Nothing is put into this workspace, so the panel is expected as it first opens: all
        // eight switches OFF and green.
        Workspace ws;
        QWidget* screen = ws.host.show(ScreenId::PowerPanel);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"電源スイッチ"_s);
        verifyClientSize(screen, 6615, 4350);
        // The fixed controls come first; the loop below appends the switches and their labels, and
        // the whole list is verified in one call at the end.
        QList<LayoutRow> rows{
            {u"Label11"_s,
             {120, 120, 6255, 975},
             u"すべての電源を\u201DＯＮ\u201Dにしなければ先に進めません。また、終了時もすべての電源を\u201DＯＦＦ\u201Dにしなければ終了できません。\u3000別売りの電源ユニットと連動させて店舗の電源管理をします。このシステムによりお店を閉店のままの状態での出勤記録は出来ず、また閉店後にしか退勤記録が出来ないシステムとなります。"_s,
             colour::white},
            {u"Command1"_s, {4980, 3600, 1275, 555}, u"開店/閉店"_s},
        };
        // Eight switches in two rows of four, numbered along the row. For n = 6 the column is (6 -
        // 1) % 4 = 1, so left is 1800; 6 is past 4, so the label sits at 2520 and the switch at
        // 2880.
        const int lefts[] = {240, 1800, 3360, 4920};
        for (int n = 1; n <= 8; ++n) {
            const int left = lefts[(n - 1) % 4];
            const bool upper = n <= 4;
            rows.append({u"Label"_s + QString::number(n),
                         {left, upper ? 1320 : 2520, 1335, 255},
                         u"電源"_s + QString::number(n),
                         colour::white});
            rows.append({u"Check"_s + QString::number(n),
                         {left, upper ? 1680 : 2880, 1335, 495},
                         u"OFF"_s,
                         colour::green});
        }
        verifyLayout(screen, rows);
    }

    void form4() {
        // Ten names, one for each of the ten name buttons, so no button is left without an
        // expected caption.
        const QStringList names = {u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s, u"伊藤"_s,
                                   u"渡辺"_s, u"山本"_s, u"中村"_s, u"小林"_s, u"加藤"_s};
        Workspace ws;
        ws.seedRoster(names);
        // Set before the screen is shown, so that the clock label can be compared with a fixed
        // text. The expected 9:05:07 also pins the format: no leading zero on the hour, two digits
        // for minutes and seconds.
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7)));
        QWidget* screen = ws.host.show(ScreenId::Recorder);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"タイムレコーダ"_s);
        QCOMPARE(ui::background(screen), colour::grey);
        verifyClientSize(screen, 6345, 3435);
        // The ideographic spaces in Label68 are part of the expected caption, and the adjacent
        // literals join into one string. The option rectangles overlap on purpose of the table:
        // Option1 runs from 300 to 1515 while Option2 starts at 1140, so a width trimmed to its
        // caption would fail here.
        QList<LayoutRow> rows{
            {u"Label68"_s,
             {240, 60, 5955, 675},
             u"\u3000\u3000\u3000\u3000最初に出勤、退勤の記録をする人のボタンを押してください。"
             u"\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
             u"氏名が赤いリストに表示されたのを確認後、\u201D出勤\u201Dもしくは\u201D退勤\u201Dの"
             u"\u3000\u3000\u3000\u3000\u3000\u3000ボタンを押してください"_s,
             colour::white},
            {u"Option1"_s, {300, 2280, 1215, 375}, u"1時間"_s},
            {u"Option2"_s, {1140, 2280, 1335, 375}, u"30分"_s},
            {u"Option3"_s, {1860, 2280, 975, 375}, u"15分"_s},
            {u"Label1"_s, {2940, 2280, 1455, 375}, u""_s, colour::lightRed},
            {u"Label67"_s, {4500, 2280, 1695, 375}, u"9:05:07"_s, colour::darkBlue},
            {u"Command11"_s, {3060, 2880, 975, 495}, u"出勤"_s},
            {u"Command12"_s, {4140, 2880, 975, 495}, u"退勤"_s},
            {u"Command13"_s, {5220, 2880, 975, 495}, u"キャンセル"_s},
        };
        // Name buttons in two rows of five. For k = 7 the column is (7 - 1) % 5 = 1, so left is
        // 1500, the top is 1560 and the caption is names[6], the seventh name seeded.
        const int lefts[] = {300, 1500, 2700, 3900, 5100};
        for (int k = 1; k <= 10; ++k)
            rows.append({u"Command"_s + QString::number(k),
                         {lefts[(k - 1) % 5], k <= 5 ? 960 : 1560, 1095, 495},
                         names[k - 1]});
        verifyLayout(screen, rows);

        // Wrapping, frames, alignment and fonts have no place in a LayoutRow, so they are checked
        // on the widgets themselves.
        const auto* instructions = screen->findChild<QLabel*>(u"Label68"_s);
        QVERIFY(instructions->wordWrap());
        QCOMPARE(instructions->frameShape(), QFrame::Box);
        const auto* name = screen->findChild<QLabel*>(u"Label1"_s);
        QCOMPARE(name->alignment(), Qt::AlignCenter);
        QCOMPARE(name->frameShape(), QFrame::Box);
        const auto* clock = screen->findChild<QLabel*>(u"Label67"_s);
        QCOMPARE(ui::textColour(clock), colour::green);
        // family() gives the name that was asked for, not the font the system found for it, so
        // this holds on a machine without the font too.
        QCOMPARE(clock->font().family(), u"ＭＳ Ｐゴシック"_s);
        // pointSizeF() returns -1 for a font sized in pixels, so this also requires that the size
        // was set in points.
        QCOMPARE(clock->font().pointSizeF(), 12.0);
        QVERIFY(clock->font().bold());
        QCOMPARE(clock->alignment(), Qt::AlignCenter);
        QCOMPARE(clock->frameShape(), QFrame::Box);
    }

    void form5() {
        Workspace ws;
        // Stored before the screen is shown, since Label13 is expected to read it back unchanged:
        // 8:55:10.
        ws.put(keys::openingTime(), u"8:55:10"_s);
        // One moment feeds two expectations: its date ends the window title, as 2026/04/01 after
        // three spaces, and its time is the caption of Label1.
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7)));
        QWidget* screen = ws.host.show(ScreenId::ControlPanel);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"店舗管理   2026/04/01"_s);
        verifyClientSize(screen, 3840, 2115);
        verifyLayout(
            screen,
            {
                {u"Label1"_s, {660, 120, 2175, 435}, u"9:05:07"_s, colour::darkBlue},
                {u"Command4"_s, {3120, 120, 495, 435}, u"＿"_s, colour::lilac},
                {u"Label14"_s, {120, 660, 1500, 240}, u"本日の開店時間は"_s, colour::lightGreen},
                {u"Label13"_s, {600, 900, 2295, 375}, u"8:55:10"_s, colour::lightGreen},
                {u"Label15"_s, {2880, 1020, 645, 240}, u"でした。"_s, colour::lightGreen},
                {u"Command1"_s, {240, 1380, 1095, 555}, u"出退勤"_s},
                {u"Command2"_s, {1440, 1380, 1095, 555}, u"閉店作業"_s},
                {u"Command3"_s, {2640, 1380, 1095, 555}, u"オーナ管理"_s},
            });
        // Text colour and font size for the few controls where they are checked. An invalid colour
        // means that the text colour is not compared.
        struct Text {
            const char* name;
            QColor colour;
            double points;
        };
        // Command4 passes a default QColor(), which is invalid, so its size and weight are checked
        // but its text colour is not. The names are plain ASCII, which is what lets
        // QLatin1StringView wrap them for the lookup.
        for (const Text& text :
             {Text{"Label1", colour::green, 15.75}, Text{"Label13", colour::red, 11.25},
              Text{"Command4", QColor(), 9}}) {
            const auto* widget = screen->findChild<QWidget*>(QLatin1StringView(text.name));
            QVERIFY(widget);
            if (text.colour.isValid())
                QCOMPARE(ui::textColour(widget), text.colour);
            QCOMPARE(widget->font().pointSizeF(), text.points);
            QVERIFY(widget->font().bold());
        }
    }
    void form3() {
        // Nothing is seeded or put, so the captions of the entry fields below are the defaults:
        // premiums of 25, 25, 35 and 50 percent, agreement limits of 45 and 360 hours, and 16
        // hours for an over-long shift. Changing a default means changing its row here, and
        // perhaps the text of lawNoteLabel.
        Workspace ws;
        auto* screen = ws.host.show(ScreenId::Settings);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"設定"_s);
        verifyClientSize(screen, 8295, 7500);
        // Places are relative to the control's parent. Option1 to Option3 lie over Frame1 but are
        // placed on the screen, whereas those in Frame2 count from the frame: Option4 at (120,
        // 300) in a frame at (4860, 2820) appears at (4980, 3120).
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
            {u"Frame1"_s, {4860, 600, 3015, 1695}, u"時給単位"_s, colour::cyan},
            {u"Option1"_s, {4980, 780, 2775, 375}, u"1時間毎、59分まで切り捨てる"_s, colour::cyan},
            {u"Option2"_s,
             {4980, 1140, 2775, 375},
             u"30分毎、29分間まで切り捨てる"_s,
             colour::cyan},
            {u"Option3"_s,
             {4980, 1500, 2715, 375},
             u"15分毎、14分間まで切り捨てる"_s,
             colour::cyan},
            {u"exactMinutesOption"_s,
             {4980, 1860, 2715, 375},
             u"1分毎、切り捨てない"_s,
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
            {u"legalBreakOption"_s, {1560, 300, 1215, 255}, u"法定"_s, colour::cyan},
            // The labour-law premiums below the roster.
            {u"nightPremiumCheck"_s, {120, 4740, 1335, 315}, u"深夜割増"_s},
            {u"nightRateEdit"_s, {1500, 4755, 495, 270}, u"25"_s},
            {u"nightRateUnitLabel"_s, {2040, 4770, 240, 240}, u"%"_s},
            {u"overtimePremiumCheck"_s, {2400, 4740, 1455, 315}, u"時間外割増"_s},
            {u"overtimeRateEdit"_s, {3900, 4755, 495, 270}, u"25"_s},
            {u"overtimeRateUnitLabel"_s, {4440, 4770, 240, 240}, u"%"_s},
            {u"weeklyLimitLabel"_s, {120, 5205, 960, 240}, u"週の上限"_s},
            {u"weeklyLimitCombo"_s, {1080, 5160, 1215, 330}, QString()},
            {u"weekStartLabel"_s, {2400, 5205, 1095, 240}, u"週の始まり"_s},
            {u"weekStartCombo"_s, {3480, 5160, 915, 330}, QString()},
            {u"holidayPremiumCheck"_s, {120, 5580, 1335, 315}, u"休日割増"_s},
            {u"holidayRateEdit"_s, {1500, 5595, 495, 270}, u"35"_s},
            {u"holidayRateUnitLabel"_s, {2040, 5610, 240, 240}, u"%"_s},
            {u"overSixtyRateLabel"_s, {2400, 5625, 1455, 240}, u"月60時間超"_s},
            {u"overSixtyRateEdit"_s, {3900, 5595, 495, 270}, u"50"_s},
            {u"overSixtyRateUnitLabel"_s, {4440, 5610, 240, 240}, u"%"_s},
            {u"restDayLabel"_s, {120, 6045, 960, 240}, u"法定休日"_s},
            {u"restDayCombo"_s, {1080, 6000, 1215, 330}, QString()},
            {u"monthStartLabel"_s, {2400, 6045, 1095, 240}, u"月の起算日"_s},
            {u"monthStartCombo"_s, {3480, 6000, 915, 330}, QString()},
            {u"minimumWageLabel"_s, {120, 6465, 960, 240}, u"最低賃金"_s},
            {u"minimumWageEdit"_s, {1080, 6435, 735, 270}, u""_s},
            {u"minimumWageUnitLabel"_s, {1860, 6450, 240, 240}, u"円"_s},
            {u"minimumWageFromLabel"_s, {2400, 6465, 1095, 240}, u"適用日"_s},
            {u"minimumWageFromEdit"_s, {3480, 6435, 1215, 270}, u""_s},
            {u"agreementCheck"_s, {4995, 5700, 2655, 315}, u"36協定を届け出ている"_s},
            {u"agreementMonthLabel"_s, {4995, 6045, 255, 240}, u"月"_s},
            {u"agreementMonthEdit"_s, {5280, 6015, 495, 270}, u"45"_s},
            {u"agreementMonthUnitLabel"_s, {5820, 6030, 480, 240}, u"時間"_s},
            {u"agreementYearLabel"_s, {6435, 6045, 255, 240}, u"年"_s},
            {u"agreementYearEdit"_s, {6720, 6015, 615, 270}, u"360"_s},
            {u"agreementYearUnitLabel"_s, {7380, 6030, 480, 240}, u"時間"_s},
            // A store that has never been saved shows the design choices,
            // which pay less than the Act.
            {u"lawNoteLabel"_s,
             {120, 6900, 8055, 480},
             u"労働基準法より少なく払う設定です：打刻の切り捨てで毎日の勤務時間が減ります（1分毎に"
             u"してください）。深夜割増・時間外割増・休日割増が切ってあります。"_s,
             colour::white},
            {u"Command3"_s, {4995, 5085, 1335, 495}, u"Home Page"_s},
            {u"employeeDetailsButton"_s, {4995, 6435, 1335, 375}, u"従業員情報"_s},
            {u"Command1"_s, {6435, 5085, 1215, 495}, u"OK"_s},
            // The over-long limit, in the space under the break.
            {u"overLongLabel"_s,
             {4680, 4440, 2415, 270},
             u"長時間勤務の確認（時間）"_s,
             colour::white},
            {u"overLongEdit"_s, {7200, 4440, 615, 270}, u"16"_s},
        };
        // The roster's 40 fields are numbered down the columns, ten to a column, unlike the
        // switches of the power panel. For n = 23 the column is 22 / 10 = 2 and the row 22 % 10 =
        // 2, so Text23 is at left 2520, top 1080 + 720 = 1800, width 855. The last row ends at
        // 4320 + 270 = 4590, above the premiums at 4740.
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
        // The parents are pinned because the places in the table depend on them. Moving these
        // options into Frame1 would shift them by the frame's own 4860 and 600 unless their
        // coordinates were changed as well.
        for (const char* name : {"Option1", "Option2", "Option3"})
            QCOMPARE(screen->findChild<QWidget*>(QLatin1StringView(name))->parentWidget(), screen);
        const auto* frame2 = screen->findChild<QWidget*>(u"Frame2"_s);
        // The opposite case: these four must stay children of Frame2, since their rows are
        // measured from its corner.
        for (const char* name : {"Option4", "Option5", "Option6", "legalBreakOption"})
            QCOMPARE(screen->findChild<QWidget*>(QLatin1StringView(name))->parentWidget(), frame2);
        // A default QPalette() carries the application's colours, so the frame's text is expected
        // in the ordinary text colour although its background is cyan.
        QCOMPARE(ui::textColour(frame2), QPalette().color(QPalette::WindowText));
    }

    void employeeDetails() {
        Workspace ws;
        // One employee for ten lines of fields, so the first line has a name to show and the other
        // nine have none.
        ws.seedRoster({u"山田"_s});
        auto* screen = ws.host.show(ScreenId::EmployeeDetails);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"従業員情報"_s);
        QCOMPARE(ui::background(screen), colour::grey);
        verifyClientSize(screen, 10680, 5580);
        // The headers, the hint and the controls at the foot. The lines of fields between them are
        // appended by the loops below.
        QList<LayoutRow> rows{
            {u"nameHeader"_s, {120, 120, 1335, 435}, u"従業員氏名"_s, colour::lightRed},
            {u"codeHeader"_s, {1515, 120, 1095, 435}, u"従業員コード"_s, colour::lightRed},
            {u"kanaHeader"_s, {2670, 120, 1815, 435}, u"フリガナ"_s, colour::lightRed},
            {u"sexHeader"_s, {4545, 120, 615, 435}, u"性別"_s, colour::lightRed},
            {u"hireDateHeader"_s, {5220, 120, 1215, 435}, u"入社日"_s, colour::lightRed},
            {u"daysHeader"_s, {6495, 120, 735, 435}, u"週の所定日数"_s, colour::lightRed},
            {u"hoursHeader"_s, {7290, 120, 735, 435}, u"1日の所定時間"_s, colour::lightRed},
            {u"studentHeader"_s, {8085, 120, 735, 435}, u"留学生"_s, colour::lightRed},
            {u"languageHeader"_s, {8880, 120, 1680, 435}, u"出退勤画面の言語"_s, colour::lightRed},
            {u"hintLabel"_s, {120, 4320, 7575, 735}, QString(), colour::white},
            {u"shopNameLabel"_s, {7860, 4320, 615, 300}, u"店名"_s, colour::lightRed},
            {u"shopNameEdit"_s, {8520, 4320, 2040, 300}, QString()},
            {u"longHolidaysLabel"_s, {120, 5160, 1335, 300}, u"長期休暇"_s, colour::lightRed},
            {u"longHolidaysEdit"_s, {1515, 5160, 6180, 300}, QString()},
            {u"okButton"_s, {7860, 4800, 1215, 495}, u"OK"_s},
            {u"cancelButton"_s, {9240, 4800, 1320, 495}, u"キャンセル"_s},
        };
        // One entry per field of an employee's line: the stem of its object name, its left and its
        // width. Left and width repeat those of the header above, so a column that is moved or
        // widened has to be changed in both lists.
        const struct {
            const char16_t* name;
            int left, width;
        } columns[] = {{u"nameLabel", 120, 1335},     {u"codeEdit", 1515, 1095},
                       {u"kanaEdit", 2670, 1815},     {u"sexCombo", 4545, 615},
                       {u"hireDateEdit", 5220, 1215}, {u"daysEdit", 6495, 735},
                       {u"hoursEdit", 7290, 735},     {u"studentCheck", 8085, 735},
                       {u"languageCombo", 8880, 1680}};
        // The line number completes the name and sets the top: codeEdit3 is at 660 + 360 * 2 =
        // 1380. The tenth line ends at 3900 + 300 = 4200, above the hint at 4320. The name is
        // expected in nameLabel1 alone; the u16string_view makes that test compare characters,
        // where a bare == on the pointers would compare addresses.
        for (int k = 1; k <= 10; ++k)
            for (const auto& column : columns)
                rows.append({QString::fromUtf16(column.name) + QString::number(k),
                             {column.left, 660 + 360 * (k - 1), column.width, 300},
                             column.name == std::u16string_view(u"nameLabel") && k == 1
                                 ? u"山田"_s
                                 : QString()});
        verifyLayout(screen, rows);
    }

    void leave() {
        Workspace ws;
        // The one employee gives the screen somebody to show; the table below expects no caption
        // that depends on the name.
        ws.seedRoster({u"山田"_s});
        auto* screen = ws.host.show(ScreenId::Leave);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"有給休暇"_s);
        QCOMPARE(ui::background(screen), colour::grey);
        verifyClientSize(screen, 10500, 7620);
        // The summary and both tables share one width and end at 120 + 10260 = 10380, which leaves
        // the same 120 on the right of the 10500 client width as on the left. The back button ends
        // there too, at 9045 + 1335. From the summary to the second table the gaps are 105: 540 +
        // 735 = 1275, and the first table starts at 1380.
        verifyLayout(screen,
                     {
                         {u"employeeLabel"_s, {120, 120, 975, 315}, u"従業員"_s, colour::lightRed},
                         {u"employeeCombo"_s, {1200, 120, 2055, 315}, QString()},
                         {u"summaryLabel"_s, {120, 540, 10260, 735}, QString()},
                         {u"grantTable"_s, {120, 1380, 10260, 2055}, QString()},
                         {u"recordTable"_s, {120, 3540, 10260, 2055}, QString()},
                         {u"dayLabel"_s, {120, 5760, 735, 315}, u"日付"_s, colour::lightRed},
                         {u"dayEdit"_s, {900, 5760, 1575, 315}, QString()},
                         {u"halfDayCheck"_s, {2580, 5760, 975, 315}, u"半日"_s},
                         {u"daysLabel"_s, {3720, 5760, 1095, 315}, u"付与日数"_s, colour::lightRed},
                         {u"daysEdit"_s, {4860, 5760, 855, 315}, u""_s},
                         {u"reasonLabel"_s, {120, 6180, 735, 315}, u"理由"_s, colour::lightRed},
                         {u"reasonEdit"_s, {900, 6180, 5055, 315}, u""_s},
                         {u"takeButton"_s, {120, 6900, 1575, 495}, u"取得を記録"_s},
                         {u"grantButton"_s, {1800, 6900, 1575, 495}, u"付与を記録"_s},
                         {u"withdrawButton"_s, {3480, 6900, 1335, 495}, u"取消"_s},
                         {u"backButton"_s, {9045, 6900, 1335, 495}, u"戻る"_s},
                     });
    }

    void shiftLedger() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        auto* screen = ws.host.show(ScreenId::ShiftLedger);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"勤務記録"_s);
        QCOMPARE(ui::background(screen), colour::grey);
        verifyClientSize(screen, 10500, 6420);
        // The four action buttons keep a step of 1440, from 120 to 4440, which leaves 105 between
        // buttons 1335 wide; a fifth would start at 5880. Both moment fields and the reason are
        // expected empty when the screen opens, before a shift has been picked.
        verifyLayout(screen,
                     {
                         {u"employeeLabel"_s, {120, 120, 975, 315}, u"従業員"_s, colour::lightRed},
                         {u"employeeCombo"_s, {1200, 120, 2055, 315}, QString()},
                         {u"periodLabel"_s, {3480, 120, 735, 315}, u"期間"_s, colour::lightRed},
                         {u"periodCombo"_s, {4320, 120, 3855, 315}, QString()},
                         {u"shiftTable"_s, {120, 600, 10260, 3600}, QString()},
                         {u"clockInLabel"_s, {120, 4320, 735, 315}, u"出勤"_s, colour::lightRed},
                         {u"clockInEdit"_s, {900, 4320, 2055, 315}, u""_s},
                         {u"clockOutLabel"_s, {3120, 4320, 735, 315}, u"退勤"_s, colour::lightRed},
                         {u"clockOutEdit"_s, {3900, 4320, 2055, 315}, u""_s},
                         {u"momentHintLabel"_s,
                          {120, 4740, 10260, 315},
                          u"日時は「2026/04/01 9:00」の形で入力します（時刻だけなら勤務の日）。"
                          u"退勤を空けると未退勤のままです。"_s},
                         {u"reasonLabel"_s, {120, 5160, 735, 315}, u"理由"_s, colour::lightRed},
                         {u"reasonEdit"_s, {900, 5160, 5055, 315}, u""_s},
                         {u"changeButton"_s, {120, 5760, 1335, 495}, u"変更"_s},
                         {u"addButton"_s, {1560, 5760, 1335, 495}, u"追加"_s},
                         {u"withdrawButton"_s, {3000, 5760, 1335, 495}, u"取消"_s},
                         {u"trailButton"_s, {4440, 5760, 1335, 495}, u"履歴"_s},
                         {u"backButton"_s, {9045, 5760, 1335, 495}, u"戻る"_s},
                     });
    }

    // The two password prompts differ only in their numbers and the OK's
    // caption.
    void passwordPrompts_data() {
        // The column names and types have to match the QFETCH lines of passwordPrompts() exactly,
        // because Qt Test looks a column up by name and checks its type when the test runs.
        QTest::addColumn<ScreenId>("screen");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QList<LayoutRow>>("rows");
        QTest::addColumn<Qt::Alignment>("entryAlignment");
        // Both prompts are shown from a workspace where no password was put, so both are expected
        // to say that the password is blank.
        const QString blank = u"現在のパスワードは空白です"_s;
        // The streamed value must have the column's own type. A bare Qt::AlignHCenter is a
        // Qt::AlignmentFlag, not a Qt::Alignment, which is why it is wrapped; for the same reason
        // the list names its type.
        QTest::newRow("Form7, before the payroll screen")
            << ScreenId::PayrollPrompt << QSize(2940, 1545)
            << QList<LayoutRow>{{u"Label2"_s, {120, 60, 2595, 255}, blank, colour::lightGreen},
                                {u"Text1"_s, {300, 360, 2295, 375}, QString()},
                                {u"Command1"_s, {780, 840, 1455, 495}, u"OK"_s}}
            << Qt::Alignment(Qt::AlignHCenter);
        // The caption here is written in full-width letters, which are other characters than the
        // OK of the row above, so the two rows cannot share one string. The entry is also aligned
        // left instead of centred.
        QTest::newRow("Form8, before the settings screen")
            << ScreenId::SettingsPrompt << QSize(3240, 1410)
            << QList<LayoutRow>{{u"Label2"_s, {360, 0, 2655, 255}, blank, colour::lightGreen},
                                {u"Text1"_s, {360, 300, 2595, 375}, QString()},
                                {u"Command1"_s, {1020, 780, 1455, 495}, u"ＯＫ"_s}}
            << Qt::Alignment(Qt::AlignLeft);
    }
    void passwordPrompts() {
        QFETCH(ScreenId, screen);
        QFETCH(QSize, client);
        QFETCH(QList<LayoutRow>, rows);
        QFETCH(Qt::Alignment, entryAlignment);
        Workspace ws;
        auto* prompt = ws.host.show(screen);
        QVERIFY(prompt);
        QCOMPARE(prompt->windowTitle(), u"パスワード"_s);
        verifyClientSize(prompt, client.width(), client.height());
        verifyLayout(prompt, rows);
        // Reads the alignment as a Qt property, so the same lines serve both the label and the
        // entry without knowing their classes. The mask drops the vertical part: AlignHCenter |
        // AlignVCenter compares as AlignHCenter.
        const auto horizontalAlignment = [prompt](const char* name) {
            const QVariant alignment =
                prompt->findChild<QWidget*>(QLatin1StringView(name))->property("alignment");
            return alignment.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(horizontalAlignment("Label2"), Qt::AlignHCenter);
        QCOMPARE(horizontalAlignment("Text1"), entryAlignment);
    }

    void form6() {
        Workspace ws;
        const QStringList names{u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s, u"伊藤"_s,
                                u"渡辺"_s, u"山本"_s, u"中村"_s, u"小林"_s, u"加藤"_s};
        // Names and reset date go in before the screen is shown. The ten names fill the ten lines
        // of the grid, and the reset date is expected in Text1 exactly as it was stored.
        ws.seedRoster(names);
        ws.put(keys::resetDate(), u"2026/03/01 18:00:00"_s);
        // Asks for the screen as a Form6, because the checks at the end reach its Shape1, Shape2
        // and Shape3 members directly instead of looking them up by name.
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        QVERIFY(screen);
        QCOMPARE(ui::background(screen), colour::grey);
        verifyClientSize(screen, 12660, 6810);
        // The controls with fixed places. The grid cells and the column headers are computed and
        // appended below, before the single verifyLayout() call.
        QList<LayoutRow> rows{
            {u"periodCombo"_s, {180, 60, 3015, 315}, QString()},
            {u"Label103"_s, {3600, 120, 1695, 315}, u"リセット実行日"_s, colour::red},
            {u"Text1"_s, {5280, 120, 2055, 270}, u"2026/03/01 18:00:00"_s},
            {u"Label10"_s, {7680, 180, 780, 240}, u"休憩時間"_s, colour::lightRed},
            {u"Option1"_s, {8460, 180, 795, 255}, u"なし"_s, colour::grey},
            {u"Option2"_s, {9240, 180, 795, 255}, u"30分"_s, colour::grey},
            {u"Option3"_s, {10020, 180, 795, 255}, u"60分"_s, colour::grey},
            {u"legalBreakOption"_s, {10800, 180, 795, 255}, u"法定"_s, colour::grey},
            {u"Command2"_s, {8100, 5460, 1335, 495}, u"リセット"_s},
            {u"Command16"_s, {9600, 5460, 1335, 495}, u"印刷"_s},
            {u"Command13"_s, {8100, 6060, 1335, 495}, u"設定"_s},
            {u"Command1"_s, {9600, 6060, 1335, 495}, u"OK"_s},
            {u"copyRecordsButton"_s, {9600, 4860, 1335, 495}, u"記録のコピー"_s},
            {u"breakdownButton"_s, {6660, 4860, 1335, 495}, u"内訳"_s},
            {u"exportCsvButton"_s, {6660, 5460, 1335, 495}, u"CSV出力"_s},
            {u"exportPdfButton"_s, {6660, 6060, 1335, 495}, u"PDF出力"_s},
            {u"shiftLedgerButton"_s, {8100, 4860, 1335, 495}, u"勤務記録"_s},
            {u"employeeDetailsButton"_s, {6660, 4260, 1335, 495}, u"従業員情報"_s},
            {u"payrollImportButton"_s, {8100, 4260, 1335, 495}, u"給与ソフト用"_s},
            {u"attendanceBookButton"_s, {3480, 3780, 1335, 495}, u"出勤簿"_s},
            {u"wageLedgerButton"_s, {4920, 3780, 1335, 495}, u"賃金台帳"_s},
            {u"importTimeCombo"_s, {9600, 4170, 1335, 300}, QString()},
            {u"importEncodingCombo"_s, {9600, 4500, 1335, 300}, QString()},
            {u"leaveButton"_s, {11100, 4260, 1335, 495}, u"有給休暇"_s},
            {u"leaveDutyLabel"_s, {11100, 4860, 1440, 1695}, QString()},
            {u"Shape1"_s, {6540, 3540, 4455, 435}, QString()},
            {u"Label104"_s, {6600, 3600, 975, 255}, u"0"_s, colour::lightRed},
            {u"Label105"_s, {8880, 3600, 975, 255}, u"0"_s, colour::lightRed},
            {u"Label106"_s, {9900, 3600, 975, 255}, u"0"_s, colour::lightRed},
            {u"Shape2"_s, {180, 420, 3015, 6195}, QString()},
            {u"Label101"_s, {300, 540, 1395, 315}, u""_s, colour::lightRed},
            {u"Command15"_s, {1740, 540, 1335, 315}, u"表示データ消去"_s},
            {u"List1"_s, {300, 1020, 2775, 5280}, QString()},
            {u"Shape3"_s, {3420, 4500, 3135, 2115}, QString()},
            {u"Label102"_s,
             {3660, 4560, 2655, 1275},
             u"最初は空白になっているオーナーパスワードの変更ができます。\u3000パスワード設定により管理者以外の設定フォームの立ち入りを制限できます。\u3000設定したパスワードは絶対に忘れないようにしてください"_s,
             colour::white},
            {u"Text2"_s, {3660, 6180, 1335, 270}, u""_s},
            {u"Command14"_s, {5040, 6060, 1335, 495}, u"パスワード変更"_s},
        };
        // The grid: per column the number of its slot-1 cell, left, width and
        // colour; row k at 1020 + 240 (k - 1), 255 high.
        struct Column {
            const char16_t* kind;
            int first;
            int left;
            int width;
            QColor colour;
        };
        // A cell's name is the kind followed by first + k - 1. The column starting at 51 gives
        // Label54 for k = 4, at left 6660 and top 1020 + 240 * 3 = 1740. The starting numbers are
        // not evenly spaced, jumping from 11 to 31, so they are listed instead of computed.
        const Column columns[] = {
            {u"Command", 3, 3360, 1335, colour::lightCyan},
            {u"Label", 11, 4800, 375, colour::white},
            {u"Label", 31, 5280, 615, colour::white},
            {u"Label", 41, 6000, 615, colour::white},
            {u"Label", 51, 6660, 855, colour::lightGreen},
            {u"Label", 61, 7620, 735, colour::white},
            {u"Label", 71, 8460, 555, colour::white},
            {u"Label", 81, 9060, 735, colour::lightGreen},
            {u"Label", 91, 9960, 915, colour::midGreen},
            {u"marksLabel", 1, 10920, 1620, colour::white},
        };
        for (const Column& column : columns) {
            // Cells are 255 high but only 240 apart, so neighbours overlap by 15 twips; raising
            // the step to 255 would move the later rows. The tenth row ends at 3180 + 255 = 3435,
            // above Shape1 at 3540.
            for (int k = 1; k <= 10; ++k) {
                // The column of Command buttons is the one with expected captions: the seeded
                // names in order, so Command3 shows the first and Command12 the tenth.
                const bool isName = column.first == 3 && QStringView(column.kind) == u"Command";
                rows.append(
                    {QString::fromUtf16(column.kind) + QString::number(column.first + k - 1),
                     {column.left, 1020 + 240 * (k - 1), column.width, 255},
                     isName ? names[k - 1] : QString(),
                     column.colour});
            }
        }
        // The headers size themselves to their captions, at top 660.
        const struct {
            // The number in the label's name, with 0 standing for marksHeaderLabel, whose name has
            // no number.
            int number;
            int left;
            const char16_t* caption;
        } headers[] = {{9, 3420, u"アルバイト氏名"}, {1, 4740, u"日数"},     {2, 5220, u"勤務時間"},
                       {3, 6120, u"時給"},           {4, 6780, u"給料計"},   {5, 7800, u"月〆"},
                       {6, 8520, u"日〆"},           {7, 9060, u"交通費計"}, {8, 10140, u"総合計"},
                       {0, 10980, u"確認"}};
        for (const auto& header : headers) {
            const QString name = header.number == 0 ? u"marksHeaderLabel"_s
                                                    : u"Label"_s + QString::number(header.number);
            const auto* label = screen->findChild<QLabel*>(name);
            QVERIFY2(label, qPrintable(name));
            // The hint depends on the fonts of the machine, so no fixed width could be written
            // into the table. Taking it from the label and turning pixels into twips checks that
            // the label really has the size its caption asks for.
            const QSize size = label->sizeHint();
            rows.append({name,
                         {header.left, 660, size.width() * ui::kTwipsPerPixel,
                          size.height() * ui::kTwipsPerPixel},
                         QString::fromUtf16(header.caption),
                         colour::lightRed});
        }
        verifyLayout(screen, rows);

        // The shapes' rows above give no colour, so the colour and thickness of their lines are
        // checked here.
        QCOMPARE(screen->Shape1->colour(), colour::yellow);
        QCOMPARE(screen->Shape1->lineWidth(), 2);
        QCOMPARE(screen->Shape2->colour(), colour::blue);
        QCOMPARE(screen->Shape2->lineWidth(), 3);
        QCOMPARE(screen->Shape3->colour(), colour::red);
        QCOMPARE(screen->Shape3->lineWidth(), 3);
        // The break choices are shown on this screen but cannot be changed from it, so all four
        // have to be disabled. Their text is still expected to be white.
        for (const QString& name :
             {u"Option1"_s, u"Option2"_s, u"Option3"_s, u"legalBreakOption"_s}) {
            const auto* option = screen->findChild<QWidget*>(name);
            QCOMPARE(ui::textColour(option), colour::white);
            QVERIFY(!option->isEnabled());
        }
    }
};

// The screens are widgets, so the main function has to create a QApplication, as QTEST_MAIN does
// when Qt Widgets is in use. The .moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
