#pragma once
// The translator that makes the time recorder speak to one employee in the
// language of their details (store/employees.h: employeeLanguages(), the
// codes and the names the owner picks from). Japanese is the source of the
// texts (clock/punchtexts) and needs none; each other language is a Qt
// Linguist file under translations/, built into the program.

#include <QString>
#include <memory>

class QTranslator;

namespace quillo {

// Japanese, the language of an employee who has none stored.
inline const QString kJapanese;
// The stored code when it is one of the languages, else Japanese.
QString punchLanguageOf(const QString& stored);

// While it lives, tr() in the recorder's texts answers in the language: its
// translator is installed for the application and removed again at the end.
class PunchTranslation {
public:
    explicit PunchTranslation(const QString& code);
    ~PunchTranslation();
    PunchTranslation(const PunchTranslation&) = delete;
    PunchTranslation& operator=(const PunchTranslation&) = delete;

    // Whether a translator is in place (never for Japanese).
    bool installed() const { return m_translator != nullptr; }

    // The translations built into the program, one file per language but
    // Japanese, named by its code.
    static QString resourceOf(const QString& code);

private:
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace quillo
