#pragma once
// The languages the time recorder speaks to an employee in, and the
// translator that makes it so for one visit of that employee. Japanese is the
// source of the texts (clock/punchtexts) and needs none; each other language
// is a Qt Linguist file under translations/, built into the program.

#include <QList>
#include <QString>
#include <memory>

class QTranslator;

namespace quillo {

struct PunchLanguage {
    QString code; // as stored per employee
    QString name; // in its own script, as the owner picks it
};

// Japanese first: the language of an employee who has none stored.
const QList<PunchLanguage>& punchLanguages();
inline const QString kJapanese = QStringLiteral("ja");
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
