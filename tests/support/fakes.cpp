/*
 * Keeps notices, confirmations and reports in one list, so a test can check their order, and takes
 * confirmation answers from a queue.
 */
#include "fakes.h"

namespace quillo::test {

void FakeMessageService::notice(const QString& text, NoticeIcon icon) {
    messages.append({RecordedMessage::Notice, text, {}, icon});
}

bool FakeMessageService::confirm(const QString& text, const QString& title,
                                 DefaultButton byDefault) {
    messages.append({RecordedMessage::Confirm, text, title, NoticeIcon::None, byDefault});
    // After answer({false, true}) three confirmations return false, true, true.
    return m_answers.isEmpty() ? true : m_answers.takeFirst();
}

void FakeMessageService::report(const QString& title, const QStringList& lines) {
    messages.append({RecordedMessage::Report, lines.join(u'\n'), title});
}

void FakeMessageService::answer(std::initializer_list<bool> answers) {
    // Replaces any answers still waiting instead of adding to them.
    m_answers = answers;
}

QStringList FakeMessageService::texts() const {
    QStringList list;
    for (const auto& message : messages)
        list.append(message.text);
    return list;
}

} // namespace quillo::test
