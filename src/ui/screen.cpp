#include "screen.h"

#include "ui/messageservice.h"

namespace quillo {

Screen::Screen(ScreenContext& context, ScreenId id) : m_ctx(context), m_id(id) {}

bool Screen::commit(SettingsStore::Batch& batch) {
    return saved(batch.commit());
}

bool Screen::saved(const StoreStatus& status) {
    if (!status.ok)
        m_ctx.messages.notice(status.error, NoticeIcon::Warning);
    return status.ok;
}

} // namespace quillo
