#include "messageservice.h"

#include "ui/uikit.h"

#include <QMessageBox>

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

bool BoxMessageService::confirm(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    ui::fixFrame(&box);
    return box.exec() == QMessageBox::Ok;
}

} // namespace quillo
