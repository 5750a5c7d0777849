#pragma once
// Start-up of the program: one running copy, the store, the look, then the
// start screen.

#include <QString>
#include <functional>

class QApplication;

namespace quillo {

class MessageService;

struct StartupOptions {
    QString storePath; // the settings store file
    QString logDir;    // where the attendance logs live
    // Quit once the first screen has painted (start-up benchmark).
    bool quitWhenShown = false;
};

// Every file and folder the process makes from here on is its user's alone
// (umask 077): the store and its companions, the lock, the logs, the backups
// and what Qt and SQLite make for it. First thing at start.
void keepFilesPrivate();

// Why the program must not work on the store as the user it runs as, or the
// empty text: the store (or its folder) belongs to another user, and files
// made now (say, as root) would lock its owner out.
QString storeOwnerProblem(const QString& storePath);

// ${XDG_DATA_HOME:-~/.local/share}/quillo/quillo.db
QString defaultStorePath();

// Sets up the application object (style, fonts, translations); before any window.
void prepareApplication(QApplication& app);

// The whole program as main() runs it: the browser engine's set-up before the
// application object, and the run with the options of a real start, which
// adjust (the start-up benchmark's, a test's) may change before anything
// starts. The store's part of the start (the lock, the open, the checks)
// runs on a thread of its own while the application object is made; what it
// has to tell is told after, in its order, through messages (message boxes
// when null).
int programMain(int argc, char** argv, const std::function<void(StartupOptions&)>& adjust = {},
                MessageService* messages = nullptr);

// Runs the program to its end and gives the exit code, all of it on the
// calling thread. A second copy, and a store that cannot be used, are told
// through the messages and end at once, before any window.
int runQuillo(QApplication& app, const StartupOptions& options, MessageService& messages);

} // namespace quillo
