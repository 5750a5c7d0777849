#pragma once
// A browser engine that records what the window asks of it and arrives at
// pages when the test says so.

#include "browser/browserengine.h"

#include <QStringList>
#include <QWidget>

namespace quillo::test {

class FakeBrowserEngine final : public BrowserEngine {
public:
    QWidget* widget() override { return &m_widget; }
    // Each operation is recorded as a line: "navigate <text>", "back", ...
    // A navigation starts loading.
    void navigate(const QString& address) override;
    void goBack() override { calls << QStringLiteral("back"); }
    void goForward() override { calls << QStringLiteral("forward"); }
    void refresh() override { calls << QStringLiteral("refresh"); }
    void goHome() override { calls << QStringLiteral("home"); }
    void goSearch() override { calls << QStringLiteral("search"); }
    void stop() override;
    bool busy() const override { return loading; }
    QString locationName() const override { return name; }
    QString locationUrl() const override { return address; }

    // The page at address has arrived: loading ends, then the two events.
    void arrive(const QString& address, const QString& name);

    QStringList calls;
    bool loading = false;
    QString name;
    QString address;

private:
    QWidget m_widget;
};

} // namespace quillo::test
