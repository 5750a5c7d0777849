#pragma once
// frmBrowser: the home page browser window. A toolbar, an address box whose
// list keeps the addresses visited in this window (most recent first), and
// the page display of a BrowserEngine. While a navigation the window started
// is under way, a 5 ms timer shows "作業中..." in the title.

#include "browser/browserengine.h"

#include <QIcon>
#include <QList>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QTimer;
class QToolBar;

namespace quillo {

class frmBrowser : public QWidget {
    Q_OBJECT
public:
    explicit frmBrowser(std::unique_ptr<BrowserEngine> engine, QWidget* parent = nullptr);
    ~frmBrowser() override;

    // Set by the opener before the window is shown; the load step goes there.
    QString StartingAddress;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void applyLayout();
    void downloadComplete();
    void navigateComplete();
    void cboAddressClick();
    void tbToolBarButtonClick(const QString& key);
    void timTimerTimer();

    // True while the window rewrites the address list itself, so that the
    // list's own selection does not start a navigation.
    bool ListUpdating = false;

    QToolBar* tbToolBar = nullptr;
    QList<QIcon> imlToolbarIcons;
    QWidget* picAddress = nullptr;
    QLabel* lblAddress = nullptr;
    QComboBox* cboAddress = nullptr;
    std::unique_ptr<BrowserEngine> brwWebBrowser;
    QTimer* timTimer = nullptr;

    bool m_loaded = false;
};

} // namespace quillo
