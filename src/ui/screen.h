#pragma once
// A screen: a window with a load step (run when it is shown), handlers for its
// controls and an unload step (run when it closes). Screens hand over through
// the ScreenHost and share nothing in memory but the working fields that a
// screen sets on the next one right after showing it.

#include "common/result.h"
#include "store/settingsstore.h"

#include <QDir>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace quillo {

class Clock;
class MessageService;
class ScreenHost;

enum class ScreenId {
    Start,           // Form1
    PowerPanel,      // Form2
    Settings,        // Form3
    Recorder,        // Form4
    ControlPanel,    // Form5
    Payroll,         // Form6
    PayrollPrompt,   // Form7, the password prompt before the payroll screen
    SettingsPrompt,  // Form8, the password prompt before the settings screen
    ShiftLedger,     // the owner's shift ledger, from the payroll screen
    EmployeeDetails, // the employees' details, from the settings or the payroll screen
    Leave,           // paid leave (有給休暇), from the payroll screen
};

// What every screen is given: the store, the clock, the message service, the
// host that shows the next screen, the folder of the attendance logs, and the
// ways out to windows of the desktop. Every place that fills one names the
// members it sets; the four seams every screen stands on are references and
// so must be given, and the ways out default to none, which a screen tells
// the owner when one is asked for.
struct ScreenContext {
    SettingsStore& store;
    const Clock& clock;
    MessageService& messages;
    ScreenHost& host;
    QDir logDir = QDir();
    // Opens a new home page browser window, or tells the user why there is
    // none.
    std::function<void()> openHomePage = {};
    // Prints the lines as one document on the default printer in the given
    // typeface (the printer's own when empty).
    std::function<Result(const QStringList& lines, const QString& fontFamily)> print = {};
    // Asks the owner for a folder and gives its path, or the empty text when
    // the owner cancels. The title says what the folder is chosen for.
    std::function<QString(QWidget* parent, const QString& title)> chooseFolder = {};
    // The pages the printer would get as a PDF document, in the given
    // typeface; the export writes it out.
    std::function<Document(const QStringList& lines, const QString& fontFamily)> pdfDocument = {};
};

class Screen : public QWidget {
    Q_OBJECT
public:
    Screen(ScreenContext& context, ScreenId id);
    ScreenId screenId() const { return m_id; }

    virtual void load() {}
    virtual void unload() {}

protected:
    // A screen is left only by its own buttons, through the host; a close
    // from the window manager is refused.
    void closeEvent(QCloseEvent* event) override;

    // Commits a batch; on failure tells the user which file could not be
    // written and why. Returns whether the values are stored.
    bool commit(SettingsStore::Batch& batch);
    bool saved(const Result& status);
    // The same for the reads of a load step: whether all of them succeeded.
    bool loaded(const Result& reads) { return saved(reads); }

    ScreenContext& m_ctx;

private:
    ScreenId m_id;
};

} // namespace quillo
