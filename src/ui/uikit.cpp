#include "uikit.h"

#include "ui/shapedtext.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <qdrawutil.h>
#include <string_view>
#include <utility>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

using namespace Qt::StringLiterals;

namespace quillo::ui {

namespace {

const QString kPlatformStyle = u"Fusion"_s;

// The platform style keeps what it paints in the pixmap cache under a name
// that holds the palette's cache key, and each widget's palette has a key of
// its own, new with the widget. The screens are built afresh at every show,
// so the cache filled with faces of widgets long gone (some 5 KB a punch, up
// to the cache's 10 MB) and never found a face painted before. Painted with
// one palette for each set of colours instead, a face has the same name on
// every build of a screen. The caller's option gets the shared palette for
// the one call: the options are the painting widget's own locals.
class SharedPaletteStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const Shared shared(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const Shared shared(option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const Shared shared(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    // As the platform style draws a text, in the role's colour, with the
    // line shaped once for the whole run (ui/shapedtext.h).
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override {
        if (text.isEmpty())
            return;
        const QPen pen = painter->pen();
        if (textRole != QPalette::NoRole)
            painter->setPen(QPen(palette.brush(textRole), pen.widthF()));
        if (!drawShapedText(painter, rect, flags, text))
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text,
                                      QPalette::NoRole);
        painter->setPen(pen);
    }

private:
    class Shared {
    public:
        explicit Shared(const QStyleOption* option) : m_option(const_cast<QStyleOption*>(option)) {
            if (!m_option)
                return;
            // The colours of the program's screens are a few dozen sets; one
            // that never repeats (none does today) is painted as it comes.
            static QList<QPalette> palettes;
            auto found = std::find(palettes.cbegin(), palettes.cend(), m_option->palette);
            if (found == palettes.cend()) {
                if (palettes.size() >= kMostPalettes) {
                    m_option = nullptr;
                    return;
                }
                palettes.append(m_option->palette);
                found = palettes.cend() - 1;
            }
            m_own = std::exchange(m_option->palette, *found);
            // Which of its groups the widget is painted in (disabled, say)
            // is the option's own.
            m_option->palette.setCurrentColorGroup(m_own.currentColorGroup());
        }
        ~Shared() {
            if (m_option)
                m_option->palette = m_own;
        }
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;

    private:
        static constexpr qsizetype kMostPalettes = 256;
        QStyleOption* m_option;
        QPalette m_own;
    };
};

// The box as qDrawPlainRect draws it, its four sides filled in the
// colour; without the pen and brush the painter would otherwise change
// and restore twice for each of the grids' hundred boxes.
void drawBox(QPainter* painter, const QRect& r, const QColor& colour, int width) {
    if (painter->device()->devicePixelRatio() != 1.0 ||
        painter->transform().type() > QTransform::TxTranslate) {
        qDrawPlainRect(painter, r, colour, width);
        return;
    }
    if (r.isEmpty() || width <= 0)
        return;
    painter->fillRect(r.x(), r.y(), r.width(), width, colour);
    painter->fillRect(r.x(), r.y() + r.height() - width, r.width(), width, colour);
    painter->fillRect(r.x(), r.y() + width, width, r.height() - 2 * width, colour);
    painter->fillRect(r.x() + r.width() - width, r.y() + width, width, r.height() - 2 * width,
                      colour);
}

// What a frame is drawn in when nobody chose a colour: the application's
// text colour, not the one a label was given.
QColor usualLine(const QWidget* widget) {
    return QApplication::palette(widget).color(QPalette::WindowText);
}

// The platform style shades a coloured button face into a gradient and draws
// a label's box in the label's text colour. Faces given a colour are drawn
// flat in exactly that colour instead, and boxes in the dark line a frame
// usually has; everything else is left to the platform style.
class FlatFaceStyle final : public SharedPaletteStyle {
public:
    using SharedPaletteStyle::SharedPaletteStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelButtonCommand) {
            SharedPaletteStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        painter->save();
        painter->fillRect(r, option->palette.brush(QPalette::Button));
        // The keyboard's place shows in the frame, as the platform style does.
        const bool keyboardFocus = option->state.testFlag(State_HasFocus) &&
                                   option->state.testFlag(State_KeyboardFocusChange);
        painter->setPen(keyboardFocus ? option->palette.color(QPalette::Highlight)
                                      : usualLine(widget));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        // Pressed, or a switch that stays in: a second line inside the top
        // and left edges, the face keeping its colour.
        if (option->state & (State_Sunken | State_On)) {
            painter->drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
            painter->drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
        }
        painter->restore();
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element == CE_ShapedFrame && frame && frame->frameShape == QFrame::Box &&
            !(frame->state & (State_Sunken | State_Raised))) {
            drawBox(painter, frame->rect, usualLine(widget), frame->lineWidth);
            return;
        }
        SharedPaletteStyle::drawControl(element, option, painter, widget);
    }
};

QStyle* flatFaceStyle() {
    // One for the application, on top of its own style, gone with it.
    static QPointer<QStyle> style;
    if (!style) {
        style = new FlatFaceStyle(QStyleFactory::create(kPlatformStyle));
        style->setParent(qApp);
    }
    return style;
}

#if QT_CONFIG(xcb)
// The Motif window manager hints: flags, functions, decorations, input mode,
// status.
namespace mwm {
constexpr uint32_t kFunctions = 1u << 0;
constexpr uint32_t kDecorations = 1u << 1;
constexpr uint32_t kFuncResize = 1u << 1;
constexpr uint32_t kFuncMove = 1u << 2;
constexpr uint32_t kFuncMinimize = 1u << 3;
constexpr uint32_t kDecorBorder = 1u << 1;
constexpr uint32_t kDecorResizeHandle = 1u << 2;
constexpr uint32_t kDecorTitle = 1u << 3;
constexpr uint32_t kDecorMinimize = 1u << 5;
} // namespace mwm

// The atoms the hints are written with. An atom means the same for as long
// as the X server runs, so they are asked for once, all in one round trip:
// asking at every show would hold each screen's appearance back by four.
struct FrameAtoms {
    xcb_atom_t normal, toolbar, windowType, motifHints;
};

constexpr std::string_view kFrameAtomNames[] = {"_NET_WM_WINDOW_TYPE_NORMAL",
                                                "_NET_WM_WINDOW_TYPE_TOOLBAR",
                                                "_NET_WM_WINDOW_TYPE", "_MOTIF_WM_HINTS"};
using FrameAtomRequests = std::array<xcb_intern_atom_cookie_t, std::size(kFrameAtomNames)>;

// Asked when the first window is set up, so that the answer is in by the
// time it appears and its show waits for none.
const FrameAtomRequests& askFrameAtoms(xcb_connection_t* connection) {
    static const FrameAtomRequests requests = [connection] {
        FrameAtomRequests cookies;
        for (size_t i = 0; i < std::size(kFrameAtomNames); ++i)
            cookies[i] = xcb_intern_atom(connection, 0, uint16_t(kFrameAtomNames[i].size()),
                                         kFrameAtomNames[i].data());
        xcb_flush(connection);
        return cookies;
    }();
    return requests;
}

const FrameAtoms& frameAtoms(xcb_connection_t* connection) {
    static const FrameAtoms atoms = [connection] {
        const FrameAtomRequests& cookies = askFrameAtoms(connection);
        xcb_atom_t found[std::size(kFrameAtomNames)];
        for (size_t i = 0; i < std::size(kFrameAtomNames); ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
        }
        return FrameAtoms{found[0], found[1], found[2], found[3]};
    }();
    return atoms;
}

// The X server's connection, when the program runs on one.
xcb_connection_t* x11Connection() {
    // Other platforms (offscreen among them) may answer for X11 without a
    // connection to an X server.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

// Tells an X11 window manager what a screen's frame offers: a title bar with
// the caption and a border (one to drag for a window that can be resized),
// moving, resizing where it can be resized, and minimising only while the
// screen minimises itself; never maximising or closing. Qt's own hints for a
// title bar without buttons name no decorations at all. Openbox ignores the
// Motif functions for minimising, maximising and closing and goes by the
// window type alone, and a toolbar window is the one kind it gives a title
// bar without a minimise or maximise button; a close it still offers is
// refused by the screen.
void tellWindowManager(QWidget* window, bool minimisable) {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = xcb_window_t(window->winId());
    const bool resizable = window->minimumSize() != window->maximumSize();

    uint32_t functions = mwm::kFuncMove;
    uint32_t decorations = mwm::kDecorBorder | mwm::kDecorTitle;
    if (resizable) {
        functions |= mwm::kFuncResize;
        decorations |= mwm::kDecorResizeHandle;
    }
    if (minimisable) {
        functions |= mwm::kFuncMinimize;
        decorations |= mwm::kDecorMinimize;
    }
    const uint32_t hints[5] = {mwm::kFunctions | mwm::kDecorations, functions, decorations, 0, 0};
    const FrameAtoms& atoms = frameAtoms(connection);
    const xcb_atom_t types[2] = {minimisable ? atoms.normal : atoms.toolbar, atoms.normal};

    // The type first: openbox reads it again only when the Motif hints change.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.windowType, XCB_ATOM_ATOM, 32,
                        minimisable ? 1 : 2, types);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.motifHints, atoms.motifHints,
                        32, 5, hints);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
    Q_UNUSED(minimisable);
#endif
}

// Writes the hints each time the window is about to appear (its native window
// exists by then and is not yet mapped) and when it comes back from being
// minimised.
class FrameHints final : public QObject {
public:
    explicit FrameHints(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
#if QT_CONFIG(xcb)
        if (xcb_connection_t* connection = x11Connection())
            askFrameAtoms(connection);
#endif
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && !m_window->isMinimized() &&
            (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange))
            tellWindowManager(m_window, false);
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

QStyle* createApplicationStyle() {
    return new SharedPaletteStyle(QStyleFactory::create(kPlatformStyle));
}

void drawBorderedCell(QPainter* painter, const QWidget* widget, const QRect& r, const QColor& fill,
                      const QString& text, Qt::Alignment alignment) {
    // As a bordered label paints itself: its fill, its box, then its text
    // inside the box, set in by half an "x" from the side it stands against.
    painter->fillRect(r, fill);
    drawBox(painter, r, usualLine(widget), 1);
    if (text.isEmpty())
        return;
    QRect inside = r.adjusted(1, 1, -1, -1);
    const int indent = painter->fontMetrics().horizontalAdvance(u'x') / 2;
    if (alignment & Qt::AlignLeft)
        inside.setLeft(inside.left() + indent);
    if (alignment & Qt::AlignRight)
        inside.setRight(inside.right() - indent);
    if (alignment & Qt::AlignTop)
        inside.setTop(inside.top() + indent);
    if (alignment & Qt::AlignBottom)
        inside.setBottom(inside.bottom() - indent);
    flatFaceStyle()->drawItemText(
        painter, inside, int(alignment) | Qt::TextForceLeftToRight | Qt::TextExpandTabs,
        widget->palette(), widget->isEnabled(), text, QPalette::WindowText);
}

int px(int twips) {
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

void place(QWidget* widget, const Twips& at) {
    widget->setGeometry(px(at.left), px(at.top), px(at.width), px(at.height));
}

QByteArray controlName(const char* kind, int number) {
    return QByteArray(kind) + QByteArray::number(number);
}

void setBackground(QWidget* widget, const QColor& colour) {
    // Only the widget's own face: a window's colour must not reach the text
    // boxes, lists and buttons on it, which keep their usual white and grey.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    if (qobject_cast<QAbstractButton*>(widget))
        palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    if (qobject_cast<QPushButton*>(widget) && widget->style() != flatFaceStyle())
        widget->setStyle(flatFaceStyle());
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QColor background(const QWidget* widget) {
    return widget->palette().color(QPalette::Window);
}

QColor textColour(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

namespace {

// The Japanese proportional Gothic the screens name, and the installed
// typefaces it stands for, the first one found taken.
const QString kGothicFamily = u"ＭＳ Ｐゴシック"_s;
constexpr const char* kGothicFaces[] = {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"};

} // namespace

QFont gothicFont(double pointSize, bool bold) {
    QFont font(kGothicFamily);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QString printFontFamily() {
    return gothicFont(12.0, true).family();
}

void installFontSubstitutions() {
    // Told to the system's font matching rather than to Qt: Qt gives a text
    // in a substituted family a list of fallbacks of its own, and sorts every
    // installed font for it once more, for the substitute, in each script a
    // screen shows. Told here, the named family's one sort per script finds
    // the Gothic first, and a character the Gothic lacks still falls back on
    // the system's choice for its script.
    QByteArray rules = "<?xml version=\"1.0\"?><fontconfig><alias binding=\"same\"><family>" +
                       kGothicFamily.toUtf8() + "</family><prefer>";
    for (const char* face : kGothicFaces)
        rules += "<family>" + QByteArray(face) + "</family>";
    rules += "</prefer></alias></fontconfig>";
    FcConfig* config = FcConfigGetCurrent();
    if (config && FcConfigParseAndLoadFromMemory(
                      config, reinterpret_cast<const FcChar8*>(rules.constData()), FcTrue)) {
        // A reload of the configuration, when fonts were installed meanwhile,
        // would drop the rule; Qt reads the list of fonts once all the same.
        FcConfigSetRescanInterval(config, 0);
        return;
    }
    QStringList faces;
    for (const char* face : kGothicFaces)
        faces.append(QString::fromLatin1(face));
    QFont::insertSubstitutions(kGothicFamily, faces);
}

void loadFontConfiguration() {
    FcInit();
}

namespace {

void setupWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips,
                 bool resizable) {
    window->setWindowTitle(caption);
    // Title only: no close box, no minimise or maximise button, so a screen is
    // left by its own buttons.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    fixFrame(window);
    const QSize client(px(widthTwips), px(heightTwips));
    if (resizable)
        window->resize(client);
    else
        window->setFixedSize(client);
    setBackground(window, colour::grey);
}

} // namespace

void fixFrame(QWidget* window) {
    new FrameHints(window);
}

void setupFixedWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips) {
    setupWindow(window, caption, widthTwips, heightTwips, false);
}

void setupResizableWindow(QWidget* window, const QString& caption, int widthTwips,
                          int heightTwips) {
    setupWindow(window, caption, widthTwips, heightTwips, true);
}

void minimise(QWidget* window) {
    // The window manager lets it go only once told that it may.
    tellWindowManager(window, true);
    window->showMinimized();
}

QRect screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void centreOnScreen(QWidget* window) {
    const QRect area = screenArea();
    if (area.isNull())
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

void placeAhead(QWidget* window) {
    Q_ASSERT(!window->testAttribute(Qt::WA_WState_Created));
    const QRect area = screenArea();
    if (area.isNull())
        return;
    // Given as the client area, as a move of a shown window gives it: a
    // position alone given before the window is made is taken for its
    // frame's, and a window manager would set the window lower by its title.
    QRect client(QPoint(), window->size());
    client.moveCenter(area.center());
    window->setGeometry(client);
}

void prepareAhead(QWidget* window) {
#if QT_CONFIG(accessibility)
    // A widget's accessibility interface is made the first time the widget
    // tells of a change, listened to or not: at a load's every new text.
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* child : children)
        QAccessible::queryAccessibleInterface(child);
#endif
    window->winId();
    QBackingStore* store = window->backingStore();
    const QRect all(QPoint(), window->size());
    store->resize(all.size());
    store->beginPaint(all);
    window->render(store->paintDevice());
    store->endPaint();
}

QLabel* addLabel(QWidget* parent, const char* objectName, const QString& text, const Twips& at) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    place(label, at);
    return label;
}

QPushButton* addButton(QWidget* parent, const char* objectName, const QString& text,
                       const Twips& at) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1StringView(objectName));
    setCaption(button, text);
    button->setAutoDefault(false);
    place(button, at);
    return button;
}

void setCaption(QAbstractButton* button, const QString& text) {
    button->setText(QString(text).replace(u'&', u"&&"_s));
}

QString fittedCaption(const QPushButton* button, const QString& text) {
    // The room the style draws the caption in: the button inside its frame.
    QStyleOptionButton option;
    option.initFrom(button);
    const int room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    return button->fontMetrics().elidedText(text, Qt::ElideRight, room);
}

QLineEdit* addLineEdit(QWidget* parent, const char* objectName, const Twips& at) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(objectName));
    place(edit, at);
    return edit;
}

QRadioButton* addOption(QWidget* parent, const char* objectName, const QString& text,
                        const Twips& at, QButtonGroup* group) {
    auto* option = new QRadioButton(parent);
    option->setObjectName(QLatin1StringView(objectName));
    setCaption(option, text);
    place(option, at);
    if (group)
        group->addButton(option, int(group->buttons().size()));
    return option;
}

void setBordered(QLabel* label, const QColor& fill) {
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    label->setStyle(flatFaceStyle());
    setBackground(label, fill);
}

QLabel* addBorderedLabel(QWidget* parent, const char* objectName, const QString& text,
                         const Twips& at, const QColor& background) {
    QLabel* label = addLabel(parent, objectName, text, at);
    setBordered(label, background);
    return label;
}

void setNameInput(QLineEdit* edit) {
    edit->setAttribute(Qt::WA_InputMethodEnabled, true);
    edit->setInputMethodHints(Qt::ImhNone);
}

void setAmountInput(QLineEdit* edit) {
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
}

namespace {

class SelectOnFocus final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // After the focus event: a click that gave the focus would otherwise
        // place the cursor over the selection.
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    }
};

} // namespace

void selectAllOnFocus(QLineEdit* edit) {
    edit->installEventFilter(new SelectOnFocus(edit));
}

void setPasswordInput(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(u"lineedit-password-character: 42;"_s); // "*"
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                              Qt::ImhNoAutoUppercase);
}

FrameLine::FrameLine(QWidget* parent, const char* objectName, const QColor& colour, int lineWidth,
                     const Twips& at)
    : QWidget(parent), m_colour(colour), m_lineWidth(lineWidth) {
    setObjectName(QLatin1StringView(objectName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    place(this, at);
    lower();
}

void FrameLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(m_colour);
    pen.setWidth(m_lineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const int inset = m_lineWidth / 2;
    painter.drawRect(
        rect().adjusted(inset, inset, -inset - 1 + m_lineWidth % 2, -inset - 1 + m_lineWidth % 2));
}

} // namespace quillo::ui
