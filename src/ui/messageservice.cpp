#include "messageservice.h"

#include "ui/uikit.h"

#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {

QString applicationTitle() {
    return u"Quillo"_s;
}

namespace {

bool isJapanese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || u == u'」' ||
           u == u'』';
}

// The box's lines break only where the text does, unless a line (a long
// path or name) would be wider than most of the screen: Qt would otherwise
// break Japanese between any two characters, inside a word.
void breakOnlyBetweenSentences(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(u"qt_msgbox_label"_s);
    if (!label)
        return;
    const QScreen* screen = box.screen();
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

bool BoxMessageService::confirm(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, phrasedText(text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    breakOnlyBetweenSentences(box);
    ui::fixFrame(&box);
    return box.exec() == QMessageBox::Ok;
}

} // namespace quillo
