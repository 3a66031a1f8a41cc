#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <qqmlregistration.h>

namespace norvik {

// Background and icon colours of a window button for its three pointer states.
class WindowButtonColorSet : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor idleBackground MEMBER m_idleBackground CONSTANT)
    Q_PROPERTY(QColor hoverBackground MEMBER m_hoverBackground CONSTANT)
    Q_PROPERTY(QColor pressedBackground MEMBER m_pressedBackground CONSTANT)
    Q_PROPERTY(QColor idleIcon MEMBER m_idleIcon CONSTANT)
    Q_PROPERTY(QColor hoverIcon MEMBER m_hoverIcon CONSTANT)
    Q_PROPERTY(QColor pressedIcon MEMBER m_pressedIcon CONSTANT)
public:
    WindowButtonColorSet(QColor idleBackground, QColor hoverBackground, QColor pressedBackground, QColor idleIcon,
                         QColor hoverIcon, QColor pressedIcon, QObject *parent = nullptr);

    // Pressed wins over pointer-over.
    Q_INVOKABLE QColor background(bool hovered, bool pressed) const;
    Q_INVOKABLE QColor icon(bool hovered, bool pressed) const;

private:
    QColor m_idleBackground, m_hoverBackground, m_pressedBackground;
    QColor m_idleIcon, m_hoverIcon, m_pressedIcon;
};

// The two process-wide colour sets of the title bar's window buttons, built once on first
// use: `buttonColors` (minimise, maximise) and `closeButtonColors` (close).
class WindowButtonColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(norvik::WindowButtonColorSet *buttonColors READ buttonColors CONSTANT)
    Q_PROPERTY(norvik::WindowButtonColorSet *closeButtonColors READ closeButtonColors CONSTANT)
public:
    static WindowButtonColors *instance();
    static WindowButtonColors *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] WindowButtonColorSet *buttonColors() const { return m_buttonColors; }
    [[nodiscard]] WindowButtonColorSet *closeButtonColors() const { return m_closeButtonColors; }

private:
    explicit WindowButtonColors(QObject *parent = nullptr);
    WindowButtonColorSet *m_buttonColors;
    WindowButtonColorSet *m_closeButtonColors;
};

} // namespace norvik
