#pragma once
// The power switch panel (Form2): eight on-screen switches that gate the start
// and the end of the business day. In opening mode the shop opens (the time
// recorder appears) only with all eight ON; in closing mode the program says
// goodbye and ends only with all eight OFF.

#include "store/keys.h"
#include "ui/screen.h"

#include <array>

class QLabel;
class QPushButton;

namespace quillo {

class Form2 final : public Screen {
    Q_OBJECT
public:
    explicit Form2(ScreenContext& context);

    void load() override;
    void unload() override;

    QLabel* Label11 = nullptr; // the explanation
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    // The switches: push buttons that stay pressed while ON.
    QPushButton* Check1 = nullptr;
    QPushButton* Check2 = nullptr;
    QPushButton* Check3 = nullptr;
    QPushButton* Check4 = nullptr;
    QPushButton* Check5 = nullptr;
    QPushButton* Check6 = nullptr;
    QPushButton* Check7 = nullptr;
    QPushButton* Check8 = nullptr;
    QPushButton* Command1 = nullptr; // 開店/閉店

    // "1" opening the shop, "2" closing it; set by the showing screen.
    QString panelMode;
    // 0 minus the number of switches ON, as text.
    QString switchCounter;

private:
    void switchChanged(int n, bool on);
    void openOrClose();
    QPushButton* switchControl(int n) const { return m_switches[size_t(n - 1)]; }

    std::array<QPushButton*, keys::kSwitchCount> m_switches{};
    bool m_unread = false; // the stored states could not be read: none is written back
};

// Today's backup of the store, unless there is one: when the shop opens, and
// again when the program runs past midnight. A failure is told, and the shop
// goes on all the same.
void backUpTheDay(ScreenContext& ctx);

} // namespace quillo
