/*
 * Refuses closes from the window system and turns a failed store result into a warning notice,
 * handing its ok flag back to the calling screen.
 */
#include "screen.h"

#include "ui/messageservice.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace quillo {

Screen::Screen(ScreenContext& context, ScreenId id) : m_ctx(context), m_id(id) {}

void Screen::closeEvent(QCloseEvent* event) {
    event->ignore();
}

bool Screen::commit(SettingsStore::Batch& batch) {
    return saved(batch.commit());
}

bool Screen::saved(const Result& status) {
    if (!status.ok)
        m_ctx.messages.notice(status.error, NoticeIcon::Warning);
    return status.ok;
}

} // namespace quillo
