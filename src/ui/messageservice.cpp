/*
 * Shows modal notices, confirmations and reports, each call blocking in exec() until the user
 * answers. Notices and confirmations pass their text through phrasedText() first;
 * breakOnlyBetweenSentences() then measures the resulting lines and settles whether the label may
 * wrap, so the text must be set before that call. Reports take another path: their lines become
 * HTML in a scrolling browser.
 */
#include "messageservice.h"

#include "ui/uikit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {

QString applicationTitle() {
    return u"Quillo"_s;
}

namespace {

// Kana, the main kanji block and two closing brackets count. The full stop 。 (U+3002) lies outside
// the ranges, so phrasedText() adds no second one to a closed sentence.
bool isJapanese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || u == u'」' || u == u'』';
}

// The box's lines break only where the text does, unless a line (a long
// path or name) would be wider than most of the screen: Qt would otherwise
// break Japanese between any two characters, inside a word.
void breakOnlyBetweenSentences(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(u"qt_msgbox_label"_s);
    if (!label)
        return;
    const QScreen* screen = box.screen();
    // Three quarters of the free width: with 1920 pixels free, one line wider than 1440 turns
    // wrapping on for the whole label.
    const int room = screen ? screen->availableGeometry().width() * 3 / 4 : 960;
    int widest = 0;
    for (const QString& line : box.text().split(u'\n'))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    label->setWordWrap(widest > room);
}

} // namespace

QString phrasedText(const QString& text) {
    QString phrased;
    phrased.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        phrased.append(text[i]);
        // No break at the very end, before a newline already there, or before a closing mark,
        // which would otherwise begin the next line: "A。B。" becomes "A。" and "B。" on two lines.
        if (text[i] == u'。' && i + 1 < text.size() && text[i + 1] != u'\n' &&
            text[i + 1] != u'」' && text[i + 1] != u'）')
            phrased.append(u'\n');
    }
    if (!phrased.isEmpty() && isJapanese(phrased.back()))
        phrased.append(u'。');
    return phrased;
}

void BoxMessageService::notice(const QString& text, NoticeIcon icon) {
    QMessageBox box(icon == NoticeIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    applicationTitle(), phrasedText(text), QMessageBox::Ok);
    // Messages quote names and stored texts, which are no markup.
    box.setTextFormat(Qt::PlainText);
    breakOnlyBetweenSentences(box);
    ui::fixFrame(&box);
    box.exec();
}

bool BoxMessageService::confirm(const QString& text, const QString& title,
                                DefaultButton byDefault) {
    QMessageBox box(QMessageBox::NoIcon, title, phrasedText(text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(byDefault == DefaultButton::Cancel ? QMessageBox::Cancel
                                                            : QMessageBox::Ok);
    breakOnlyBetweenSentences(box);
    ui::fixFrame(&box);
    // Escape counts as Cancel here, so it gives false.
    return box.exec() == QMessageBox::Ok;
}

void BoxMessageService::report(const QString& title, const QStringList& lines) {
    // Names and figures are no markup: every cell goes in escaped.
    QString html;
    bool inTable = false;
    for (const QString& line : lines) {
        const bool row = line.contains(u'\t');
        // The table is opened or closed only where the kind of line changes, so neighbouring rows
        // share one: a plain line, two rows and a plain line give one table between two
        // paragraphs.
        if (row != inTable)
            html +=
                row ? u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"_s : u"</table>"_s;
        inTable = row;
        if (!row) {
            html += u"<p>"_s + line.toHtmlEscaped() + u"</p>"_s;
            continue;
        }
        html += u"<tr>"_s;
        const QStringList cells = line.split(u'\t');
        for (qsizetype i = 0; i < cells.size(); ++i)
            html += (i == 0 ? u"<td>"_s : u"<td align=\"right\">"_s) + cells[i].toHtmlEscaped() +
                    u"</td>"_s;
        html += u"</tr>"_s;
    }
    // A report whose last line is a row still has its table open.
    if (inTable)
        html += u"</table>"_s;

    QDialog dialog;
    dialog.setWindowTitle(title);
    auto* text = new QTextBrowser(&dialog);
    text->setHtml(html);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(760, 480);
    ui::fixFrame(&dialog);
    dialog.exec();
}

} // namespace quillo
