#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <qqmlintegration.h>

class QQuickItem;

namespace norvik {

// Keyboard focus, as the kit's controls show it. QML (singleton `NorvikFocus`):
//
//   keyboard     true while the user works with the keyboard: from a key press until the
//                next press of a pointer button. A focus ring shows only then, as a browser
//                shows :focus-visible, so focus moved for a mouse user draws nothing.
//   ringColor    the ring's colour: the theme's primary colour (as a focused text box's
//                outline).
//   haloColor    a thin line inside the ring in the theme's card colour, so the ring shows
//                on any background, a blue button or a grey side menu alike.
//   ringWidth, ringOffset   the outline's width and its distance outside the control.
//   firstControl(item)      `item` itself if Tab stops at it, else the first control
//                inside it that Tab reaches, or null.
//
// While the user works with the keyboard, a control that takes the focus is scrolled
// into view in every scrolling frame around it (the page, the side menu, a dialog), so
// Tab never leaves the focus out of sight.
class NorvikFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keyboard READ keyboard NOTIFY keyboardChanged FINAL)
    Q_PROPERTY(QColor ringColor READ ringColor NOTIFY ringColorChanged FINAL)
    Q_PROPERTY(QColor haloColor READ haloColor NOTIFY ringColorChanged FINAL)
    Q_PROPERTY(qreal ringWidth READ ringWidth CONSTANT FINAL)
    Q_PROPERTY(qreal ringOffset READ ringOffset CONSTANT FINAL)
public:
    static NorvikFocus *instance();
    static NorvikFocus *create(QQmlEngine *, QJSEngine *engine);

    [[nodiscard]] bool keyboard() const { return m_keyboard; }
    [[nodiscard]] QColor ringColor() const;
    [[nodiscard]] QColor haloColor() const;
    [[nodiscard]] static qreal ringWidth() { return 2; }
    [[nodiscard]] static qreal ringOffset() { return 4; }

    Q_INVOKABLE static QQuickItem *firstControl(QQuickItem *item);
    // Scrolls each scrolling frame around `item` just far enough to show it.
    static void reveal(QQuickItem *item);

Q_SIGNALS:
    void keyboardChanged();
    void ringColorChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit NorvikFocus(QObject *parent = nullptr);
    void setKeyboard(bool on);

    bool m_keyboard = false;
};

} // namespace norvik
