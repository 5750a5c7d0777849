#pragma once
// The start screen (Form1): greets the staff, checks that a roster exists and
// takes the time of day that becomes the day's opening time. From here the
// business day starts, the owner goes to the settings, or the program ends.

#include "ui/screen.h"

class QPushButton;

namespace quillo {

class Form1 final : public Screen {
    Q_OBJECT
public:
    explicit Form1(ScreenContext& context);

    void load() override;
    void unload() override;

    QPushButton* Command1 = nullptr; // 業務スタート
    QPushButton* Command2 = nullptr; // キャンセル
    QPushButton* Command3 = nullptr; // 設定

    QString firstSlotName;
    QString startScreenTime;
    // The day startScreenTime was taken on, stored beside it.
    QDate startScreenDay;

private:
    void startBusiness();
    void cancel();
    void openSettings();
};

} // namespace quillo
