#include <ui/focus/norvik_focus.h>

#include <ui/themes/norvik_themes.h>

#include <QGuiApplication>

#include <QKeyEvent>
#include <QQuickItem>
#include <algorithm>

namespace norvik {

NorvikFocus::NorvikFocus(QObject *parent) : QObject(parent)
{
    // Sees every key and pointer press of the application; it only reads their type.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    connect(NorvikThemes::instance(), &NorvikThemes::currentChanged, this, &NorvikFocus::ringColorChanged);
}

NorvikFocus *NorvikFocus::instance()
{
    static NorvikFocus *focus = new NorvikFocus;
    return focus;
}

NorvikFocus *NorvikFocus::create(QQmlEngine *, QJSEngine *engine)
{
    NorvikFocus *focus = instance();
    engine->setObjectOwnership(focus, QJSEngine::CppOwnership);
    return focus;
}

QColor NorvikFocus::ringColor() const
{
    // The colour a focused text box's outline takes too: blue in the light theme, yellow
    // in the dark one.
    return NorvikThemes::instance()->current().base.primaryColor;
}

QColor NorvikFocus::haloColor() const
{
    return NorvikThemes::instance()->current().base.cardColor;
}

void NorvikFocus::setKeyboard(bool on)
{
    if (on == m_keyboard)
        return;
    m_keyboard = on;
    Q_EMIT keyboardChanged();
}

bool NorvikFocus::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // A modifier alone (Ctrl held for a Ctrl+click) is not keyboard work.
        if (const int key = static_cast<QKeyEvent *>(event)->key();
            key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt && key != Qt::Key_Meta)
            setKeyboard(true);
        break;
    case QEvent::FocusIn:
        if (m_keyboard) {
            if (auto *item = qobject_cast<QQuickItem *>(watched))
                reveal(item);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: setKeyboard(false); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

QQuickItem *NorvikFocus::firstControl(QQuickItem *item)
{
    if (!item || !item->window())
        return nullptr;
    if (item->activeFocusOnTab() && item->isVisible() && item->isEnabled())
        return item;
    // The chain runs through the whole window in tree order: the first stop after the
    // item is its first control if it has one.
    QQuickItem *next = item->nextItemInFocusChain(true);
    return next && next != item && item->isAncestorOf(next) ? next : nullptr;
}

void NorvikFocus::reveal(QQuickItem *item)
{
    // Room left around the control, so its ring shows too.
    constexpr qreal margin = 8;
    for (QQuickItem *frame = item->parentItem(); frame; frame = frame->parentItem()) {
        // A view that another frame drives (interactive false) is left to it.
        if (!frame->inherits("QQuickFlickable") || !frame->property("interactive").toBool())
            continue;
        auto *content = frame->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const QRectF shown =
            item->mapRectToItem(content, item->boundingRect()).adjusted(-margin, -margin, margin, margin);
        // The view's margins are part of its range: a grid centred by its left margin rests
        // at minus that margin, and clamping to the origin alone would pull it to the side.
        const auto follow = [&](const char *position, const char *origin, const char *extent, const char *startMargin,
                                const char *endMargin, qreal start, qreal end, qreal size) {
            const qreal now = frame->property(position).toReal();
            qreal wanted = now;
            if (start < now)
                wanted = start;
            else if (end > now + size)
                wanted = end - size;
            const qreal low = frame->property(origin).toReal() - frame->property(startMargin).toReal();
            const qreal high =
                low
                + std::max<qreal>(0, frame->property(startMargin).toReal() + frame->property(extent).toReal()
                                         + frame->property(endMargin).toReal() - size);
            wanted = std::clamp(wanted, low, high);
            if (!qFuzzyCompare(wanted + 1, now + 1))
                frame->setProperty(position, wanted);
        };
        follow("contentY", "originY", "contentHeight", "topMargin", "bottomMargin", shown.top(), shown.bottom(),
               frame->height());
        follow("contentX", "originX", "contentWidth", "leftMargin", "rightMargin", shown.left(), shown.right(),
               frame->width());
    }
}

} // namespace norvik
