#pragma once

#include <QQmlListProperty>
#include <QQuickItem>
#include <qqmlintegration.h>

#include <memory>

namespace norvik {

class NorvikBox;
class NorvikOutlinedLabel;
namespace theme {
struct ResolvedButton;
}

// The root of NorvikButton. A button reacts to the pointer only when somebody listens
// to its pressed() signal: `NorvikButton { text: "Ekle"; onPressed: ... }` is a
// button, the same without onPressed is a styled label that ignores clicks and hover.
// `etkin` tells which of the two it is; it follows connections made with onPressed,
// Connections or pressed.connect() alike.
//
// Pages hold action-less buttons by the thousand, so the button is built here rather
// than from QML bindings: the look is resolved once per distinct theme and shared,
// the background, the label and their layout are set from C++, and the pointer
// handling, the highlight and the holder of a widget child are made only when needed.
//
// Children (all with object names): "background" (a NorvikBox), "labelArea" holding
// "label" (a NorvikOutlinedLabel), and when needed "childHolder", "highlight" and
// "focusRing" (the keyboard focus ring, see NorvikFocus).
class NorvikPressable : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool etkin READ etkin NOTIFY etkinChanged FINAL)
    Q_PROPERTY(QVariant theme READ theme WRITE setTheme NOTIFY themeChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QQuickItem *child READ child WRITE setChild NOTIFY childChanged FINAL)
    Q_PROPERTY(QQmlListProperty<QObject> content READ content FINAL)
    Q_PROPERTY(QVariantMap resolved READ resolved NOTIFY resolvedChanged FINAL)
    Q_PROPERTY(bool hovered READ hovered NOTIFY reactionChanged FINAL)
    Q_PROPERTY(bool down READ down NOTIFY reactionChanged FINAL)
    Q_PROPERTY(bool hasChild READ hasChild NOTIFY contentChanged FINAL)
    Q_PROPERTY(QQuickItem *contentItem READ contentItem NOTIFY contentChanged FINAL)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit NorvikPressable(QQuickItem *parent = nullptr);
    ~NorvikPressable() override;

    [[nodiscard]] bool etkin() const { return m_etkin; }
    [[nodiscard]] QVariant theme() const { return m_theme; }
    void setTheme(const QVariant &theme);
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] QQuickItem *child() const { return m_child; }
    void setChild(QQuickItem *child);
    [[nodiscard]] QQmlListProperty<QObject> content();
    [[nodiscard]] QVariantMap resolved() const;
    [[nodiscard]] bool hovered() const { return m_hovered; }
    [[nodiscard]] bool down() const { return m_down; }
    [[nodiscard]] bool hasChild() const;
    [[nodiscard]] QQuickItem *contentItem() const;

Q_SIGNALS:
    // The button's action: run on a click (or Space / Enter while it has the focus).
    void pressed();
    void etkinChanged();
    void themeChanged();
    void textChanged();
    void childChanged();
    void resolvedChanged();
    void reactionChanged();
    void contentChanged();

protected:
    void componentComplete() override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void check();
    void resolve();
    void applyLook();
    void layout();
    void updateReaction();
    void updateHighlight();
    void updateFocusRing();
    void setHovered(bool on);
    void setDown(bool on);
    QQuickItem *ensureHolder();

    static void contentAppend(QQmlListProperty<QObject> *list, QObject *object);
    static qsizetype contentCount(QQmlListProperty<QObject> *list);
    static QObject *contentAt(QQmlListProperty<QObject> *list, qsizetype index);
    static void contentClear(QQmlListProperty<QObject> *list);

    bool m_etkin = false;
    bool m_hovered = false;
    bool m_down = false;
    bool m_inLayout = false;
    bool m_layoutAgain = false;
    QVariant m_theme;
    QString m_text;
    QQuickItem *m_child = nullptr;
    std::shared_ptr<const theme::ResolvedButton> m_look;

    NorvikBox *m_background = nullptr;
    QQuickItem *m_labelArea = nullptr;
    NorvikOutlinedLabel *m_label = nullptr;
    QQuickItem *m_holder = nullptr;   // made for the first widget child
    NorvikBox *m_highlight = nullptr; // made the first time the button has an action
    NorvikBox *m_focusRing = nullptr; // made the first time the button shows the keyboard focus
};

} // namespace norvik
