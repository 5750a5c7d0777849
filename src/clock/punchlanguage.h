#pragma once
// The translator that makes the time recorder speak to one employee in the
// language of their details (store/employees.h: employeeLanguages(), the
// codes and the names the owner picks from). Japanese is the source of the
// texts (clock/punchtexts) and needs none; each other language is a Qt
// Linguist file under translations/, built into the program.

#include <QString>

class QTranslator;

namespace quillo {

// Japanese, the language of an employee who has none stored.
inline const QString kJapanese;
// The stored code when it is one of the languages, else Japanese.
QString punchLanguageOf(const QString& stored);

// While it lives, tr() in the recorder's texts answers in the language, and
// in Japanese again once it is gone. The application keeps one translator of
// the recorder's for the whole run, put in at the first other language and
// answering only while a translation lives: putting a translator in or out
// tells every widget of every window of a language change, and each of them
// repaints, at every punch.
class PunchTranslation {
public:
    explicit PunchTranslation(const QString& code);
    ~PunchTranslation();
    PunchTranslation(const PunchTranslation&) = delete;
    PunchTranslation& operator=(const PunchTranslation&) = delete;

    // Whether a translation is in force (never for Japanese).
    bool installed() const { return m_speaking != nullptr; }

    // The translations built into the program, one file per language but
    // Japanese, named by its code.
    static QString resourceOf(const QString& code);

private:
    const QTranslator* m_speaking = nullptr;
    const QTranslator* m_before = nullptr;
};

} // namespace quillo
