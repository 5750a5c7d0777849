#include "messageservice.h"

#include "ui/uikit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quillo {

QString applicationTitle() {
    return u"Quillo"_s;
}

void BoxMessageService::notice(const QString& text, NoticeIcon icon) {
    QMessageBox box(icon == NoticeIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    applicationTitle(), text, QMessageBox::Ok);
    // Messages quote names and stored texts, which are no markup.
    box.setTextFormat(Qt::PlainText);
    ui::fixFrame(&box);
    box.exec();
}

bool BoxMessageService::confirm(const QString& text, const QString& title,
                                DefaultButton byDefault) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(byDefault == DefaultButton::Cancel ? QMessageBox::Cancel
                                                            : QMessageBox::Ok);
    ui::fixFrame(&box);
    return box.exec() == QMessageBox::Ok;
}

void BoxMessageService::report(const QString& title, const QStringList& lines) {
    // Names and figures are no markup: every cell goes in escaped.
    QString html;
    bool inTable = false;
    for (const QString& line : lines) {
        const bool row = line.contains(u'\t');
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
