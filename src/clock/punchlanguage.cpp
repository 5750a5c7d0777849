#include "punchlanguage.h"

#include <QCoreApplication>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace quillo {

const QList<PunchLanguage>& punchLanguages() {
    static const QList<PunchLanguage> languages{
        {kJapanese, u"日本語"_s},   {u"ja-easy"_s, u"やさしい日本語"_s}, {u"en"_s, u"English"_s},
        {u"vi"_s, u"Tiếng Việt"_s}, {u"zh-CN"_s, u"简体中文"_s},         {u"ne"_s, u"नेपाली"_s},
    };
    return languages;
}

QString punchLanguageOf(const QString& stored) {
    for (const PunchLanguage& language : punchLanguages())
        if (language.code == stored)
            return stored;
    return kJapanese;
}

QString PunchTranslation::resourceOf(const QString& code) {
    return u":/quillo/i18n/quillo_"_s + QString(code).replace(u'-', u'_') + u".qm"_s;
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
