#pragma once
// Finding and loading the program's own plugins, which carry what only some
// uses need (the browser engine, printing), so that the program starts
// without their libraries. Plugins are looked up only in fixed folders, never
// on a search path the environment can change.

#include <QStringList>

class QObject;
class QPluginLoader;

namespace quillo {

// The folder of the executable, then the installed plugin folder.
QStringList pluginFolders();

// Loads the first file of that name in the folders that is a plugin offering
// the interface iid and gives its root object, or null, with the reason in the
// log, when there is none. The caller keeps the loader as long as it uses
// what the plugin made.
QObject* loadPlugin(QPluginLoader& loader, const QString& fileName, const QStringList& folders,
                    const char* iid);

} // namespace quillo
