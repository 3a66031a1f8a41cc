import QtQuick
import Norvik.Ui

// The kit's text button. Its label is drawn with a thin outline under the filled
// glyphs; without an action it is a styled label that ignores the pointer but keeps
// the same colours.
//   theme     a NorvikButtonTheme (NorvikThemes.buttonTheme({...})), a plain object
//             of the same fields, or undefined. Only this theme is read, with
//             fallbacks from the ambient ZunoTheme and fixed values.
//   text      the label.
//   child, or items declared inside the button: shown unchanged in place of the
//             label (the button's style, shape, background and elevation still apply).
//   onPressed the action (signal pressed()); `etkin` is true while something listens.
//   resolved, hovered, down, hasChild, contentItem: read-only state.
// Everything else (the look, the layout, the pointer and the keys) lives in
// NorvikPressable, so that a label costs no bindings.
NorvikPressable {
    id: root

    // Without an action it is a label and is announced as one. A button that shows an
    // item instead of a text (an emoji, an icon) is given its name by its page.
    Accessible.role: etkin ? Accessible.Button : Accessible.StaticText
    Accessible.name: text
    Accessible.focusable: etkin
    Accessible.onPressAction: if (root.etkin)
        root.pressed()
}
