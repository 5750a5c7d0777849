#pragma once
// The control panel (Form5): the hub of the open shop. It shows a running
// clock and the day's opening time, and leads to the time recorder, to the
// closing of the shop once nobody is clocked in, and to the owner's area.

#include "shop/shopday.h"
#include "ui/screen.h"

class QLabel;
class QPushButton;
class QTimer;

namespace quillo {

class Form5 final : public Screen {
    Q_OBJECT
public:
    explicit Form5(ScreenContext& context);

    void load() override;

    QLabel* Label1 = nullptr;        // the clock
    QPushButton* Command4 = nullptr; // ＿, minimises the panel
    QLabel* Label14 = nullptr;       // 本日の開店時間は
    QLabel* Label13 = nullptr;       // the opening time
    QLabel* Label15 = nullptr;       // でした。
    QPushButton* Command1 = nullptr; // 出退勤
    QPushButton* Command2 = nullptr; // 閉店作業
    QPushButton* Command3 = nullptr; // オーナ管理
    QTimer* Timer1 = nullptr;
    // With a head office: how many changes wait to be sent, since when. The
    // panel is that line taller then; without one it is hidden.
    QLabel* headOfficeLabel = nullptr;

    // The open clock-in of slots 1..10 as read at load, empty when not in.
    SlotClockIns slotClockIns;
    // "1" while anyone has an open clock-in, "0" when nobody has.
    QString clockedInFlag;

private:
    QDate m_shownDay;

private:
    void showTime();
    // The caption's date and the opening time belong to the day shown; a new
    // day (the program running past midnight) turns both over.
    void showDay(Result& read);
    void turnOverDay();
    void showHeadOffice(Result& read);
    void openRecorder();
    void closeShop();
    void openOwnerArea();
};

} // namespace quillo
