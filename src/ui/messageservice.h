#pragma once
// Modal messages. Notices have an OK button only and the application title as
// caption; confirmations have OK and Cancel and a title of their own.

#include <QString>
#include <QStringList>

namespace quillo {

enum class NoticeIcon { None, Warning };
// The button Enter presses in a confirmation: Cancel where going on cannot be
// undone.
enum class DefaultButton { Ok, Cancel };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void notice(const QString& text, NoticeIcon icon = NoticeIcon::None) = 0;
    // True for OK, false for Cancel.
    virtual bool confirm(const QString& text, const QString& title,
                         DefaultButton byDefault = DefaultButton::Ok) = 0;
    // A report to read, with an OK button: lines of text, where a run of
    // lines with tabs is a table (each line a row, the tabs between its
    // cells).
    virtual void report(const QString& title, const QStringList& lines) = 0;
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
    bool confirm(const QString& text, const QString& title,
                 DefaultButton byDefault = DefaultButton::Ok) override;
    void report(const QString& title, const QStringList& lines) override;
};

} // namespace quillo
