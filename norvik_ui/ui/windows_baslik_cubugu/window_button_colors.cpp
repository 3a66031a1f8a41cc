/*
 * Chooses a window button's background and icon colours from its hover and press flags, out of
 * fixed palettes. QML gets the palettes through create(), which hands out the same object that
 * instance() gives to C++ code. That object is the parent of both palettes, so they live as long
 * as it does.
 */
#include <ui/windows_baslik_cubugu/window_button_colors.h>

namespace norvik {

WindowButtonColorSet::WindowButtonColorSet(QColor idleBackground, QColor hoverBackground, QColor pressedBackground,
                                           QColor idleIcon, QColor hoverIcon, QColor pressedIcon, QObject *parent)
    : QObject(parent), m_idleBackground(idleBackground), m_hoverBackground(hoverBackground),
      m_pressedBackground(pressedBackground), m_idleIcon(idleIcon), m_hoverIcon(hoverIcon), m_pressedIcon(pressedIcon)
{
}

QColor WindowButtonColorSet::background(bool hovered, bool pressed) const
{
    return pressed ? m_pressedBackground : hovered ? m_hoverBackground : m_idleBackground;
}

QColor WindowButtonColorSet::icon(bool hovered, bool pressed) const
{
    // With the close button's set, hovered alone gives 0xFFFFFFFF, while hovered and pressed
    // together give 0xFFF0F0F0.
    return pressed ? m_pressedIcon : hovered ? m_hoverIcon : m_idleIcon;
}

WindowButtonColors::WindowButtonColors(QObject *parent)
    : QObject(parent),
      m_buttonColors(new WindowButtonColorSet(Qt::transparent, QColor::fromRgba(0xFFF6A00C),
                                              QColor::fromRgba(0xFF805306), QColor::fromRgba(0xFF805306),
                                              QColor::fromRgba(0xFF805306), QColor::fromRgba(0xFFFFD500), this)),
      m_closeButtonColors(new WindowButtonColorSet(Qt::transparent, QColor::fromRgba(0xFFD32F2F),
                                                   QColor::fromRgba(0xFFB71C1C), QColor::fromRgba(0xFF805306),
                                                   QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFF0F0F0), this))
{
}

WindowButtonColors *WindowButtonColors::instance()
{
    static auto *colors = new WindowButtonColors; // lives for the process
    return colors;
}

WindowButtonColors *WindowButtonColors::create(QQmlEngine *, QJSEngine *)
{
    // Must come before the object is returned: the QML engine would otherwise own the singleton
    // and delete it on its own destruction, leaving the static pointer in instance() dangling.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

} // namespace norvik
