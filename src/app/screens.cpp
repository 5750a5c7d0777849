/*
 * Maps a ScreenId to a new screen object and names the screen that may be built before it is asked
 * for. Startup hands both functions to the ScreenHost, and a new id needs a case in each switch.
 */
#include "screens.h"

#include "admin/employeesscreen.h"
#include "admin/passwordprompt.h"
#include "admin/settingsscreen.h"
#include "clock/recorder.h"
#include "leave/leavescreen.h"
#include "payroll/ledgerscreen.h"
#include "payroll/payrollscreen.h"
#include "shop/controlpanel.h"
#include "shop/powerpanel.h"
#include "shop/startscreen.h"

namespace quillo {

Screen* createScreen(ScreenId id, ScreenContext& context) {
    // No default label, so that the compiler can warn of an id left without a case.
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
    case ScreenId::ShiftLedger:
        return new ShiftLedgerScreen(context);
    case ScreenId::EmployeeDetails:
        return new EmployeeDetailsScreen(context);
    case ScreenId::Leave:
        return new LeaveScreen(context);
    }
    qFatal("no screen has the id %d", int(id)); // every id is handled above
}

std::optional<ScreenId> screenBuiltAhead(ScreenId shown) {
    switch (shown) {
    case ScreenId::Recorder:
        return ScreenId::ControlPanel; // every punch, and the cancel, lead there
    case ScreenId::PayrollPrompt:
        return ScreenId::Payroll; // the owner is typing the password
    // Listed one by one rather than under a default, so that a new id has to be given its own
    // answer; for these no screen is built ahead.
    case ScreenId::Start:
    case ScreenId::PowerPanel:
    case ScreenId::Settings:
    case ScreenId::ControlPanel:
    case ScreenId::Payroll:
    case ScreenId::SettingsPrompt:
    case ScreenId::ShiftLedger:
    case ScreenId::EmployeeDetails:
    case ScreenId::Leave:
        break;
    }
    return std::nullopt;
}

} // namespace quillo
