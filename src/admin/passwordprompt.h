#pragma once
// The owner password prompts: Form8 stands before the settings screen, Form7
// before the payroll screen. Both check the entry against the stored record
// and move on without a word: forward on a match, back where they came from
// otherwise.

#include "ui/screen.h"
#include "ui/uikit.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

class PasswordPrompt : public Screen {
    Q_OBJECT
public:
    void load() override;

    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;

    // Each prompt has a layout table of its own.
    struct Layout {
        int width, height;
        ui::Twips label2, text1, command1;
    };

protected:
    struct Variant {
        ScreenId id;
        const Layout& layout;
        Qt::Alignment entryAlignment;
        QString buttonCaption;
        ScreenId onMatch;
        ScreenId otherwise;
    };
    PasswordPrompt(ScreenContext& context, const Variant& variant);

private:
    void confirmEntry();

    ScreenId m_onMatch;
    ScreenId m_otherwise;
    QString m_storedRecord; // never shown
    bool m_unread = false;  // the record could not be read: no entry matches
};

class Form7 : public PasswordPrompt {
    Q_OBJECT
public:
    explicit Form7(ScreenContext& context);
};

class Form8 : public PasswordPrompt {
    Q_OBJECT
public:
    explicit Form8(ScreenContext& context);
};

} // namespace quillo
