#pragma once
// Modal messages. Notices have an OK button only and the application title as
// caption; confirmations have OK and Cancel and a title of their own.

#include <QString>

namespace quillo {

enum class NoticeIcon { None, Warning };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void notice(const QString& text, NoticeIcon icon = NoticeIcon::None) = 0;
    // True for OK, false for Cancel.
    virtual bool confirm(const QString& text, const QString& title) = 0;
};

// The application title: the caption of every notice.
QString applicationTitle();

// A message as a box shows it: each sentence on a line of its own, so that a
// line breaks after a 。 and never inside a word, and a Japanese sentence at
// the end closed with 。 as notices are. Texts of other scripts (a system's
// error in English) are left as they are.
QString phrasedText(const QString& text);

class BoxMessageService final : public MessageService {
public:
    void notice(const QString& text, NoticeIcon icon = NoticeIcon::None) override;
    bool confirm(const QString& text, const QString& title) override;
};

} // namespace quillo
