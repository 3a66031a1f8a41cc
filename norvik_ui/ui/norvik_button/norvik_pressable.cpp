/*
 * Builds a button from a background box, a label or child content, a highlight and a focus ring,
 * and makes it react only while something is connected to its pressed signal. The theme flows
 * through resolve(), which fetches a shared look, to applyLook(), which hands it to the parts, and
 * on to layout(), which sizes and places them. Connections flow through check() to
 * updateReaction(), which turns hover, clicks, Tab and the highlight on or off. Highlight and ring
 * are created when first needed, so code that touches them tests for null.
 */
#include <ui/norvik_button/norvik_pressable.h>

#include <ui/focus/norvik_focus.h>
#include <ui/norvik_button/norvik_outlined_label.h>
#include <ui/norvik_card/norvik_box.h>
#include <ui/themes/norvik_themes.h>
#include <ui/themes/theme_resolve.h>

#include <QCursor>
#include <QMetaMethod>
#include <QQmlListReference>

namespace norvik {

NorvikPressable::NorvikPressable(QQuickItem *parent) : QQuickItem(parent)
{
    // Created first, so it is painted below the label area; siblings of equal z are painted in the
    // order of creation.
    m_background = new NorvikBox(this);
    m_background->setObjectName(QStringLiteral("background"));
    m_labelArea = new QQuickItem(this);
    m_labelArea->setObjectName(QStringLiteral("labelArea"));
    m_label = new NorvikOutlinedLabel(m_labelArea);
    m_label->setObjectName(QStringLiteral("label"));
    // A wrapped label grows downwards; the button follows it.
    connect(m_label, &QQuickItem::implicitWidthChanged, this, &NorvikPressable::layout);
    connect(m_label, &QQuickItem::implicitHeightChanged, this, &NorvikPressable::layout);
    // With a new current theme the same m_theme can resolve to another look.
    connect(NorvikThemes::instance(), &NorvikThemes::currentChanged, this, &NorvikPressable::resolve);
}

NorvikPressable::~NorvikPressable() = default;

void NorvikPressable::componentComplete()
{
    QQuickItem::componentComplete();
    // Until now the setters only stored their values, so the look is resolved once, with all
    // properties in place.
    resolve();
    check();
}

void NorvikPressable::connectNotify(const QMetaMethod &signal)
{
    // Queued, so check() runs from the event loop in the button's own thread and not in the middle
    // of connect(). Extra calls cost little, as check() stops when nothing changed.
    if (signal == QMetaMethod::fromSignal(&NorvikPressable::pressed))
        QMetaObject::invokeMethod(this, &NorvikPressable::check, Qt::QueuedConnection);
}

void NorvikPressable::disconnectNotify(const QMetaMethod &signal)
{
    // Told before the connection is gone: look again once it is.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&NorvikPressable::pressed))
        QMetaObject::invokeMethod(this, &NorvikPressable::check, Qt::QueuedConnection);
}

void NorvikPressable::check()
{
    const bool connected = isSignalConnected(QMetaMethod::fromSignal(&NorvikPressable::pressed));
    if (connected == m_etkin)
        return;
    // Stored first, because updateReaction() reads it; the signal comes last, when the button
    // already behaves accordingly.
    m_etkin = connected;
    updateReaction();
    Q_EMIT etkinChanged();
}

void NorvikPressable::setTheme(const QVariant &theme)
{
    m_theme = theme;
    if (isComponentComplete())
        resolve();
    Q_EMIT themeChanged();
}

void NorvikPressable::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The text is not part of the look, so the look in hand is applied again without a new
    // resolve.
    if (isComponentComplete())
        applyLook();
    Q_EMIT textChanged();
}

void NorvikPressable::setChild(QQuickItem *child)
{
    if (child == m_child)
        return;
    m_child = child;
    // A child new to the holder fires its childrenChanged, so layout() and contentChanged come
    // before childChanged.
    if (child)
        child->setParentItem(ensureHolder());
    Q_EMIT childChanged();
}

QQuickItem *NorvikPressable::ensureHolder()
{
    if (m_holder)
        return m_holder;
    m_holder = new QQuickItem(this);
    m_holder->setObjectName(QStringLiteral("childHolder"));
    // Hidden until layout() finds a child item in it, which then shows the holder and hides the
    // label.
    m_holder->setVisible(false);
    connect(m_holder, &QQuickItem::childrenRectChanged, this, &NorvikPressable::layout);
    connect(m_holder, &QQuickItem::childrenChanged, this, [this] {
        layout();
        Q_EMIT contentChanged();
    });
    return m_holder;
}

QQmlListProperty<QObject> NorvikPressable::content()
{
    return QQmlListProperty<QObject>(this, nullptr, &NorvikPressable::contentAppend, &NorvikPressable::contentCount,
                                     &NorvikPressable::contentAt, &NorvikPressable::contentClear);
}

void NorvikPressable::contentAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *self = static_cast<NorvikPressable *>(list->object);
    // The holder's "data" list takes items as its visual children and keeps other objects, such as
    // a timer, as resources. Only the former make hasChild() true, so a button with just a timer
    // still shows its label.
    QQmlListReference(self->ensureHolder(), "data").append(object);
}

qsizetype NorvikPressable::contentCount(QQmlListProperty<QObject> *list)
{
    auto *self = static_cast<NorvikPressable *>(list->object);
    // Reading the list does not create the holder; without one it is empty.
    return self->m_holder ? QQmlListReference(self->m_holder, "data").count() : 0;
}

QObject *NorvikPressable::contentAt(QQmlListProperty<QObject> *list, qsizetype index)
{
    auto *self = static_cast<NorvikPressable *>(list->object);
    return self->m_holder ? QQmlListReference(self->m_holder, "data").at(index) : nullptr;
}

void NorvikPressable::contentClear(QQmlListProperty<QObject> *list)
{
    auto *self = static_cast<NorvikPressable *>(list->object);
    if (self->m_holder)
        QQmlListReference(self->m_holder, "data").clear();
}

bool NorvikPressable::hasChild() const
{
    return m_holder && !m_holder->childItems().isEmpty();
}

QQuickItem *NorvikPressable::contentItem() const
{
    return hasChild() ? m_holder : m_labelArea;
}

QVariantMap NorvikPressable::resolved() const
{
    // Empty until the first resolve().
    return m_look ? theme::toMap(*m_look) : QVariantMap();
}

void NorvikPressable::resolve()
{
    auto look = NorvikThemes::instance()->cachedButton(m_theme);
    // Buttons with equal themes share one result, which changes only with the theme.
    if (look == m_look)
        return;
    m_look = std::move(look);
    applyLook();
    Q_EMIT resolvedChanged();
}

void NorvikPressable::applyLook()
{
    // Before the first resolve() there is nothing to apply; that call comes back here with the
    // text set by then.
    if (!m_look)
        return;
    const theme::ResolvedButton &r = *m_look;
    m_background->setColor(r.backgroundColor);
    m_background->setRadii(theme::radiiMap(r.radii));
    // Stays unset for a border without width or with a fully transparent colour.
    std::optional<theme::Border> border;
    if (r.borderWidth > 0 && r.borderColor.alpha() > 0)
        border = theme::Border::all({r.borderColor, r.borderWidth});
    m_background->setBorder(theme::toVariant(border));
    // A raised button casts a soft shadow below it in the theme's shadow colour.
    QList<theme::BoxShadow> shadows;
    if (r.elevation > 0) {
        theme::BoxShadow s;
        s.color = r.shadowColor;
        // Half the theme's alpha, with offset and blur growing with the elevation: elevation 4 and
        // alpha 0.3 give a shadow of alpha 0.15, 2 down, with blur radius 6.
        s.color.setAlphaF(r.shadowColor.alphaF() * 0.5f);
        s.offsetY = r.elevation * 0.5;
        s.blurRadius = r.elevation * 1.5;
        shadows.append(s);
    }
    // Set for an empty list too, so the shadow of an earlier, raised look does not stay behind.
    m_background->setShadows(theme::toVariant(std::optional(shadows)));
    // May change the label's implicit size and so call layout() through the connections of the
    // constructor.
    m_label->setAll(m_text, r.textColor, r.outlineColor, r.outlineWidth, r.fontSize, r.fontWeight, r.textShadows,
                    r.textAlign ? theme::alignName(*r.textAlign) : QString());
    if (m_highlight)
        m_highlight->setRadii(theme::radiiMap(r.radii));
    updateHighlight();
    updateFocusRing();
    // Needed even if the label kept its size, as padding and minimum sizes come from the look too.
    layout();
}

void NorvikPressable::layout()
{
    if (!m_look || !isComponentComplete())
        return;
    // Sizes feed back (a narrower label wraps and grows taller): settle in a few rounds.
    if (m_inLayout) {
        // Setting sizes below can call this method again, through the label's signals or
        // geometryChange(). Such a call only leaves a note for the running loop, so there is no
        // recursion.
        m_layoutAgain = true;
        return;
    }
    m_inLayout = true;
    const theme::ResolvedButton &r = *m_look;
    const theme::Insets &pad = r.padding;
    const theme::Insets &lp = r.labelPadding;
    // At most four rounds, so sizes that keep pushing each other cannot hang the program; the last
    // round's result then stands.
    for (int round = 0; round < 4; ++round) {
        m_layoutAgain = false;
        const bool child = hasChild();
        m_labelArea->setVisible(!child);
        if (m_holder)
            m_holder->setVisible(child);

        // The label's implicit width stays that of the unwrapped text, so a wrapped label can
        // widen again once there is room.
        const double labelW = m_label->implicitWidth() + lp.left + lp.right;
        const double labelH = m_label->implicitHeight() + lp.top + lp.bottom;
        m_labelArea->setImplicitWidth(labelW);
        m_labelArea->setImplicitHeight(labelH);
        QSizeF content(labelW, labelH);
        if (child) {
            const QRectF rect = m_holder->childrenRect();
            m_holder->setImplicitWidth(rect.width());
            m_holder->setImplicitHeight(rect.height());
            m_holder->setSize(rect.size());
            content = rect.size();
        }
        // With a minimum width of 88 and 16 of padding on each side, content 40 wide gives 88 and
        // content 60 wide gives 92.
        setImplicitSize(std::max(r.minimumWidth, content.width() + pad.left + pad.right),
                        std::max(r.minimumHeight, content.height() + pad.top + pad.bottom));

        // The content sits at the left, centred vertically.
        const double areaW = std::min(labelW, width() - pad.left - pad.right);
        m_label->setPosition(QPointF(lp.left, lp.top));
        // This can wrap the label and raise its implicit height, which asks for another round. The
        // width is kept from going negative in a very narrow button.
        m_label->setWidth(std::max(0.0, areaW - lp.left - lp.right));
        // Read after the width is set. The label's height is never set here, so it follows the
        // implicit height and already counts the wrapped lines.
        const double areaH = m_label->height() + lp.top + lp.bottom;
        m_labelArea->setSize(QSizeF(areaW, areaH));
        // A label area 24 high in a button 40 high starts at y = 8.
        m_labelArea->setPosition(QPointF(pad.left, (height() - areaH) / 2));
        if (m_holder)
            m_holder->setPosition(QPointF(pad.left, (height() - m_holder->height()) / 2));
        if (!m_layoutAgain)
            break;
    }
    m_inLayout = false;
}

void NorvikPressable::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A pure move changes nothing inside, as the parts are placed relative to the button.
    if (newGeometry.size() == oldGeometry.size())
        return;
    m_background->setSize(newGeometry.size());
    if (m_highlight)
        m_highlight->setSize(newGeometry.size());
    updateFocusRing();
    layout();
}

void NorvikPressable::updateReaction()
{
    setAcceptHoverEvents(m_etkin);
    setAcceptedMouseButtons(m_etkin ? Qt::LeftButton : Qt::NoButton);
    // A button with no receiver for pressed is also skipped by Tab.
    setActiveFocusOnTab(m_etkin);
    if (m_etkin) {
        setCursor(Qt::PointingHandCursor);
        if (!m_highlight) {
            m_highlight = new NorvikBox(this);
            m_highlight->setObjectName(QStringLiteral("highlight"));
            // Above the background but below the label, so the tint does not cover the text.
            m_highlight->stackAfter(m_background);
            // geometryChange() passes on later sizes only, so the present one is set here.
            m_highlight->setSize(size());
            if (m_look)
                m_highlight->setRadii(theme::radiiMap(m_look->radii));
        }
    } else {
        unsetCursor();
        // Clears what may still be set from the time the button reacted; later events would not
        // reset it reliably, since they are switched off.
        setHovered(false);
        setDown(false);
    }
    updateHighlight();
}

void NorvikPressable::updateHighlight()
{
    if (!m_highlight || !m_look)
        return;
    // Keyboard focus tints the button like hovering does.
    m_highlight->setVisible(m_etkin && (m_hovered || m_down || hasActiveFocus()));
    QColor c = m_look->overlayColor;
    // Replaces the overlay colour's own alpha: 12 % while held down, 4 % for hover or focus.
    c.setAlphaF(m_down ? 0.12f : 0.04f);
    m_highlight->setColor(c);
}

void NorvikPressable::setHovered(bool on)
{
    if (on == m_hovered)
        return;
    m_hovered = on;
    updateHighlight();
    Q_EMIT reactionChanged();
}

void NorvikPressable::setDown(bool on)
{
    if (on == m_down)
        return;
    m_down = on;
    updateHighlight();
    Q_EMIT reactionChanged();
}

void NorvikPressable::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemActiveFocusHasChanged) {
        updateHighlight();
        updateFocusRing();
    }
}

void NorvikPressable::updateFocusRing()
{
    // Focus alone is not enough: after a click the button may hold it without showing a ring.
    const bool shown = hasActiveFocus() && NorvikFocus::instance()->keyboard();
    if (!m_focusRing) {
        if (!shown)
            return;
        // Made the first time the button shows the keyboard focus; it follows the theme
        // and the keyboard from then on.
        m_focusRing = new NorvikBox(this);
        m_focusRing->setObjectName(QStringLiteral("focusRing"));
        // Above the siblings of z 0, whatever order they were created in.
        m_focusRing->setZ(1);
        // Owned by the ring and found again below as its first child, so no other child may be put
        // before it.
        new NorvikBox(m_focusRing); // the halo
        connect(NorvikFocus::instance(), &NorvikFocus::keyboardChanged, this, &NorvikPressable::updateFocusRing);
        connect(NorvikFocus::instance(), &NorvikFocus::ringColorChanged, this, &NorvikPressable::updateFocusRing);
    }
    // While hidden, the ring keeps its old geometry and colours; they are brought up to date when
    // it is shown.
    m_focusRing->setVisible(shown);
    if (!shown)
        return;
    const qreal offset = NorvikFocus::ringOffset();
    m_focusRing->setPosition(QPointF(-offset, -offset));
    // Larger by the offset on every side: around a button of 100 by 40 an offset of 4 gives a ring
    // of 108 by 48 at -4, -4.
    m_focusRing->setSize(size().grownBy(QMarginsF(offset, offset, offset, offset)));
    theme::CornerRadii radii = m_look ? m_look->radii : theme::CornerRadii{};
    // A corner further out needs a larger radius to stay parallel, so 8 becomes 12; a square
    // corner stays square.
    for (double *r : {&radii.topLeft, &radii.topRight, &radii.bottomLeft, &radii.bottomRight})
        *r = *r > 0 ? *r + offset : 0;
    m_focusRing->setRadii(theme::radiiMap(radii));
    const qreal width = NorvikFocus::ringWidth();
    m_focusRing->setBorder(
        theme::toVariant(std::optional(theme::Border::all({NorvikFocus::instance()->ringColor(), width}))));
    // A thin line just inside the ring, so that it shows on a background of its own colour.
    auto *halo = static_cast<NorvikBox *>(m_focusRing->childItems().constFirst());
    halo->setPosition(QPointF(width, width));
    // Lies within the ring's line: with a width of 2, the ring of 108 by 48 holds a halo of 104 by
    // 44.
    halo->setSize(m_focusRing->size().shrunkBy(QMarginsF(width, width, width, width)));
    for (double *r : {&radii.topLeft, &radii.topRight, &radii.bottomLeft, &radii.bottomRight})
        *r = std::max(0.0, *r - width);
    halo->setRadii(theme::radiiMap(radii));
    halo->setBorder(theme::toVariant(std::optional(theme::Border::all({NorvikFocus::instance()->haloColor(), 1.0}))));
}

void NorvikPressable::hoverEnterEvent(QHoverEvent *event)
{
    setHovered(m_etkin);
    event->accept();
}

void NorvikPressable::hoverLeaveEvent(QHoverEvent *event)
{
    setHovered(false);
    event->accept();
}

void NorvikPressable::mousePressEvent(QMouseEvent *event)
{
    if (!m_etkin || event->button() != Qt::LeftButton) {
        // Left to whatever lies below the button.
        event->ignore();
        return;
    }
    // Accepting the press makes the button the mouse grabber, so the release arrives here even
    // from outside its bounds.
    setDown(true);
    event->accept();
}

void NorvikPressable::mouseReleaseEvent(QMouseEvent *event)
{
    // Remembered before setDown() clears it. The button is already up when pressed is emitted, so
    // handlers see its resting state.
    const bool wasDown = m_down;
    setDown(false);
    event->accept();
    // Dragging off the button before letting go cancels the press.
    if (wasDown && m_etkin && contains(event->position()))
        Q_EMIT pressed();
}

void NorvikPressable::mouseUngrabEvent()
{
    // Another item took the mouse, such as a list that starts to scroll, so no release will
    // follow; without this the button would stay down.
    setDown(false);
}

void NorvikPressable::keyPressEvent(QKeyEvent *event)
{
    // Keys act on the way down and once per stroke: holding Space does not emit pressed again and
    // again.
    if (m_etkin && !event->isAutoRepeat()
        && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        Q_EMIT pressed();
        return;
    }
    // Other keys, and repeats, go on to the parent item.
    event->ignore();
}

} // namespace norvik
