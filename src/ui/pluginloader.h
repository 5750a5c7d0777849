#pragma once
// Finding and loading the program's own plugins, which carry what only some
// uses need (the browser engine, printing), so that the program starts
// without their libraries. Plugins are looked up only in fixed folders, never
// on a search path the environment can change.

#include <QPluginLoader>
#include <QStringList>

class QObject;

namespace quillo {

// The folder of the executable, then the installed plugin folder.
QStringList pluginFolders();

// Loads the first file of that name in the folders that is a plugin offering
// the interface iid and gives its root object, or null, with the reason in the
// log, when there is none. The caller keeps the loader as long as it uses
// what the plugin made.
QObject* loadPlugin(QPluginLoader& loader, const QString& fileName, const QStringList& folders,
                    const char* iid);

// One plugin offering Interface (declared with Q_DECLARE_INTERFACE), loaded
// on the first get() and never unloaded: what it made may live to the end of
// the process, and Qt's print support keeps state of its own once used. A
// plugin that could not be loaded is tried again at the next get().
template <class Interface> class PluginHandle {
public:
    PluginHandle(QString fileName, QStringList folders)
        : m_fileName(std::move(fileName)), m_folders(std::move(folders)) {}

    const QString& fileName() const { return m_fileName; }
    bool loaded() const { return m_root != nullptr; }

    // The plugin's root object, or null when there is no usable plugin.
    Interface* get() {
        if (!m_root)
            m_root = qobject_cast<Interface*>(
                loadPlugin(m_loader, m_fileName, m_folders, qobject_interface_iid<Interface*>()));
        return m_root;
    }

private:
    QString m_fileName;
    QStringList m_folders;
    QPluginLoader m_loader;
    Interface* m_root = nullptr;
};

} // namespace quillo
