#include "screens.h"

#include "admin/passwordprompt.h"
#include "admin/settingsscreen.h"
#include "clock/recorder.h"
#include "payroll/payrollscreen.h"
#include "shop/controlpanel.h"
#include "shop/powerpanel.h"
#include "shop/startscreen.h"

namespace quillo {

Screen* createScreen(ScreenId id, ScreenContext& context) {
    switch (id) {
    case ScreenId::Start:
        return new Form1(context);
    case ScreenId::PowerPanel:
        return new Form2(context);
    case ScreenId::Settings:
        return new Form3(context);
    case ScreenId::Recorder:
        return new Form4(context);
    case ScreenId::ControlPanel:
        return new Form5(context);
    case ScreenId::Payroll:
        return new Form6(context);
    case ScreenId::PayrollPrompt:
        return new Form7(context);
    case ScreenId::SettingsPrompt:
        return new Form8(context);
    }
    qFatal("no screen has the id %d", int(id)); // every id is handled above
}

} // namespace quillo
