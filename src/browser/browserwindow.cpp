#include "browserwindow.h"

#include "browser/toolbaricons.h"
#include "ui/uikit.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace quillo {

namespace {

// The toolbar and the address panel are docked at the top and span the
// window; the address box and the page follow its width, less the margin, and
// the page its height, less the margin below it. Once loaded, the address box
// moves to its own left, the gap below the label.
struct Layout {
    int width, height;
    ui::Twips tbToolBar, picAddress, lblAddress, cboAddress, brwWebBrowser;
    int cboAddressLoadedLeft, cboAddressLoadedGap;
    int margin; // left and right together, and at the bottom
};
constexpr Layout kLayout{.width = 6540,
                         .height = 5025,
                         .tbToolBar = {0, 0, 6540, 540},
                         .picAddress = {0, 540, 6540, 675},
                         .lblAddress = {45, 60, 3075, 255},
                         .cboAddress = {45, 300, 3795, 300},
                         .brwWebBrowser = {50, 1215, 5393, 3734},
                         .cboAddressLoadedLeft = 50,
                         .cboAddressLoadedGap = 15,
                         .margin = 100};

constexpr int kTimerIntervalMs = 5;

struct ToolbarButton {
    QString key;
    QString toolTip;
    QString themeIcon;
    ToolbarGlyph glyph;
};

const QList<ToolbarButton>& toolbarButtons() {
    static const QList<ToolbarButton> buttons{
        {u"Back"_s, u"戻る"_s, u"go-previous"_s, ToolbarGlyph::Back},
        {u"Forward"_s, u"進む"_s, u"go-next"_s, ToolbarGlyph::Forward},
        {u"Stop"_s, u"中止"_s, u"process-stop"_s, ToolbarGlyph::Stop},
        {u"Refresh"_s, u"再表示"_s, u"view-refresh"_s, ToolbarGlyph::Refresh},
        {u"Home"_s, u"ﾎｰﾑ"_s, u"go-home"_s, ToolbarGlyph::Home},
        {u"Search"_s, u"検索"_s, u"edit-find"_s, ToolbarGlyph::Search},
    };
    return buttons;
}

int toTwips(int pixels) {
    return pixels * ui::kTwipsPerPixel;
}

} // namespace

frmBrowser::frmBrowser(std::unique_ptr<BrowserEngine> engine, QWidget* parent)
    : QWidget(parent), brwWebBrowser(std::move(engine)) {
    setObjectName(u"frmBrowser"_s);
    // A tool window keeps the browser out of the task bar; the hints give it
    // the usual title-bar buttons all the same.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Only the window colour: the address box keeps its white field.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::colour::lightGrey);
    setPalette(palette);
    setAutoFillBackground(true);
    resize(ui::px(kLayout.width), ui::px(kLayout.height));

    tbToolBar = new QToolBar(this);
    tbToolBar->setObjectName(u"tbToolBar"_s);
    tbToolBar->setMovable(false);
    tbToolBar->setFloatable(false);
    tbToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbToolBar->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
    for (const ToolbarButton& button : toolbarButtons()) {
        imlToolbarIcons.append(toolbarIcon(button.themeIcon, button.glyph));
        QAction* action = tbToolBar->addAction(imlToolbarIcons.last(), button.toolTip);
        action->setObjectName(button.key);
        action->setToolTip(button.toolTip);
        connect(action, &QAction::triggered, this,
                [this, key = button.key] { tbToolBarButtonClick(key); });
    }
    ui::place(tbToolBar, kLayout.tbToolBar);

    picAddress = new QWidget(this);
    picAddress->setObjectName(u"picAddress"_s);
    ui::place(picAddress, kLayout.picAddress);

    lblAddress = new QLabel(u"ｱﾄﾞﾚｽ(&A):"_s, picAddress);
    lblAddress->setObjectName(u"lblAddress"_s);
    ui::place(lblAddress, kLayout.lblAddress);

    cboAddress = new QComboBox(picAddress);
    cboAddress->setObjectName(u"cboAddress"_s);
    cboAddress->setEditable(true);
    // The window keeps the list itself, and what is typed is what is opened:
    // no entries added on Enter, no completion.
    cboAddress->setInsertPolicy(QComboBox::NoInsert);
    cboAddress->setCompleter(nullptr);
    // The box itself holds the keyboard focus and hands keys to its line edit
    // directly, past any filter on the line edit: Enter is caught here.
    cboAddress->installEventFilter(this);
    ui::place(cboAddress, kLayout.cboAddress);
    lblAddress->setBuddy(cboAddress);
    connect(cboAddress, &QComboBox::activated, this, [this] { cboAddressClick(); });

    QWidget* page = brwWebBrowser->widget();
    page->setParent(this);
    page->setObjectName(u"brwWebBrowser"_s);
    ui::place(page, kLayout.brwWebBrowser);
    brwWebBrowser->onDownloadComplete = [this] { downloadComplete(); };
    brwWebBrowser->onNavigateComplete = [this] { navigateComplete(); };

    timTimer = new QTimer(this);
    timTimer->setObjectName(u"timTimer"_s);
    timTimer->setInterval(kTimerIntervalMs);
    connect(timTimer, &QTimer::timeout, this, &frmBrowser::timTimerTimer);
}

frmBrowser::~frmBrowser() {
    // The engine may still report while it shuts down; the window is half
    // gone by then.
    brwWebBrowser->onDownloadComplete = {};
    brwWebBrowser->onNavigateComplete = {};
    brwWebBrowser.reset();
}

void frmBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void frmBrowser::load() {
    tbToolBar->update();
    applyLayout();
    const ui::Twips& label = kLayout.lblAddress;
    cboAddress->move(ui::px(kLayout.cboAddressLoadedLeft),
                     ui::px(label.top + label.height + kLayout.cboAddressLoadedGap));
    if (!StartingAddress.isEmpty()) {
        cboAddress->setEditText(StartingAddress);
        cboAddress->addItem(StartingAddress);
        timTimer->start();
        brwWebBrowser->navigate(StartingAddress);
    }
}

void frmBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

void frmBrowser::applyLayout() {
    tbToolBar->resize(width(), tbToolBar->height());
    picAddress->resize(width(), picAddress->height());

    // A size that comes out negative (a very small window) is left as it was.
    const int w = toTwips(width()) - kLayout.margin;
    QWidget* page = brwWebBrowser->widget();
    if (w >= 0) {
        cboAddress->resize(ui::px(w), cboAddress->height());
        page->resize(ui::px(w), page->height());
    }
    const ui::Twips& panel = kLayout.picAddress;
    const int h = toTwips(height()) - (panel.top + panel.height) - kLayout.margin;
    if (h >= 0)
        page->resize(page->width(), ui::px(h));
}

void frmBrowser::downloadComplete() {
    setWindowTitle(brwWebBrowser->locationName());
}

void frmBrowser::navigateComplete() {
    setWindowTitle(brwWebBrowser->locationName());
    const QString address = brwWebBrowser->locationUrl();
    int match = -1;
    for (int i = 0; i < cboAddress->count(); ++i) {
        if (cboAddress->itemText(i) == address) {
            match = i;
            break;
        }
    }
    ListUpdating = true;
    if (match >= 0)
        cboAddress->removeItem(match);
    cboAddress->insertItem(0, address);
    cboAddress->setCurrentIndex(0);
    ListUpdating = false;
}

void frmBrowser::cboAddressClick() {
    if (ListUpdating)
        return;
    timTimer->start();
    brwWebBrowser->navigate(cboAddress->currentText());
}

bool frmBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboAddress && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Handled here so that the combo box does not also pick a
            // matching entry and open that.
            cboAddressClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBrowser::tbToolBarButtonClick(const QString& key) {
    timTimer->start();
    if (key == u"Back"_s) {
        brwWebBrowser->goBack();
    } else if (key == u"Forward"_s) {
        brwWebBrowser->goForward();
    } else if (key == u"Refresh"_s) {
        brwWebBrowser->refresh();
    } else if (key == u"Home"_s) {
        brwWebBrowser->goHome();
    } else if (key == u"Search"_s) {
        brwWebBrowser->goSearch();
    } else if (key == u"Stop"_s) {
        timTimer->stop();
        brwWebBrowser->stop();
        setWindowTitle(brwWebBrowser->locationName());
    }
}

void frmBrowser::timTimerTimer() {
    if (brwWebBrowser->busy()) {
        setWindowTitle(u"作業中..."_s);
    } else {
        timTimer->stop();
        setWindowTitle(brwWebBrowser->locationName());
    }
}

} // namespace quillo
