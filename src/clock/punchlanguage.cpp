#include "punchlanguage.h"

#include "store/employees.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

#include <map>
#include <memory>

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

namespace {

// The recorder's one translator in the application: it answers in the
// language being spoken, and passes every text on to the others (Qt's own
// Japanese) while none is.
class SpeakingTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        return speaking ? speaking->translate(context, sourceText, disambiguation, n) : QString();
    }
    bool isEmpty() const override { return !speaking; }

    // Each language's file, read once a run; null for one that cannot be read.
    const QTranslator* language(const QString& code) {
        auto found = m_languages.find(code);
        if (found == m_languages.end()) {
            auto translator = std::make_unique<QTranslator>();
            if (!translator->load(PunchTranslation::resourceOf(code)))
                translator.reset();
            found = m_languages.emplace(code, std::move(translator)).first;
        }
        return found->second.get();
    }

    const QTranslator* speaking = nullptr;
    bool inApplication = false;

private:
    std::map<QString, std::unique_ptr<QTranslator>> m_languages;
};

// Made with the first translation the application asks for, and gone with
// the application.
SpeakingTranslator* speakingTranslator() {
    static QPointer<SpeakingTranslator> translator;
    if (!translator && QCoreApplication::instance())
        translator = new SpeakingTranslator(QCoreApplication::instance());
    return translator;
}

} // namespace

PunchTranslation::PunchTranslation(const QString& code) {
    const QString language = punchLanguageOf(code);
    if (language == kJapanese)
        return;
    SpeakingTranslator* translator = speakingTranslator();
    // A translation that cannot be loaded leaves the texts in Japanese,
    // which every employee's recorder has always spoken.
    m_speaking = translator ? translator->language(language) : nullptr;
    if (!m_speaking) {
        qWarning("the recorder's translation %s cannot be loaded", qUtf8Printable(language));
        return;
    }
    m_before = translator->speaking;
    translator->speaking = m_speaking;
    // Put in once, while it has a language to answer in.
    if (!translator->inApplication && !QCoreApplication::installTranslator(translator)) {
        translator->speaking = m_before;
        m_speaking = nullptr;
        qWarning("the recorder's translation %s cannot be put in force", qUtf8Printable(language));
        return;
    }
    translator->inApplication = true;
}

PunchTranslation::~PunchTranslation() {
    if (m_speaking)
        if (SpeakingTranslator* translator = speakingTranslator())
            translator->speaking = m_before;
}

} // namespace quillo
