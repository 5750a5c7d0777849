#include "screens.h"

#include "admin/passwordprompt.h"
#include "admin/settingsscreen.h"
#include "clock/recorder.h"

namespace quillo {

Screen* createScreen(ScreenId id, ScreenContext& context) {
    switch (id) {
    case ScreenId::Settings:
        return new Form3(context);
    case ScreenId::Recorder:
        return new Form4(context);
    case ScreenId::PayrollPrompt:
        return new Form7(context);
    case ScreenId::SettingsPrompt:
        return new Form8(context);
    default:
        break;
    }
    Q_UNUSED(context);
    qFatal("screen %d is not built", int(id));
}

} // namespace quillo
