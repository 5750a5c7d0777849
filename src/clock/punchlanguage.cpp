#include "punchlanguage.h"

#include "store/employees.h"

#include <QCoreApplication>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace quillo {

QString punchLanguageOf(const QString& stored) {
    for (const EmployeeLanguage& language : employeeLanguages())
        if (language.code == stored)
            return stored;
    return kJapanese;
}

QString PunchTranslation::resourceOf(const QString& code) {
    return u":/quillo/i18n/quillo_"_s + code + u".qm"_s;
}

PunchTranslation::PunchTranslation(const QString& code) {
    const QString language = punchLanguageOf(code);
    if (language == kJapanese)
        return;
    auto translator = std::make_unique<QTranslator>();
    // A translation that cannot be loaded leaves the texts in Japanese,
    // which every employee's recorder has always spoken.
    if (!translator->load(resourceOf(language)) ||
        !QCoreApplication::installTranslator(translator.get())) {
        qWarning("the recorder's translation %s cannot be loaded", qUtf8Printable(language));
        return;
    }
    m_translator = std::move(translator);
}

PunchTranslation::~PunchTranslation() {
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

} // namespace quillo
