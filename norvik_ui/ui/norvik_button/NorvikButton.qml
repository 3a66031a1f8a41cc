import QtQuick
import Norvik.Ui

// The kit's text button. Its label is drawn with a thin outline under the filled
// glyphs; without an action it is a styled label that ignores the pointer but keeps
// the same colours.
//
//   theme     a NorvikButtonTheme (NorvikThemes.buttonTheme({...})), a plain object
//             of the same fields, or undefined. Only this theme is read, with
//             fallbacks from the ambient ZunoTheme and fixed values.
//   text      the label.
//   child, or items declared inside the button: shown unchanged in place of the
//             label (the button's style, shape, background and elevation still apply).
//   onPressed the action (signal pressed()); `etkin` is true while something listens.
NorvikPressable {
    id: root

    property var theme
    property string text
    property Item child: null
    default property alias content: holder.data

    readonly property var resolved: NorvikThemes.resolveButton(root.theme, NorvikThemes.current)
    readonly property bool hovered: reaction.item ? reaction.item.hovered : false
    readonly property bool down: reaction.item ? reaction.item.down : false
    readonly property bool hasChild: holder.children.length > 0
    readonly property Item contentItem: hasChild ? holder : labelArea

    implicitWidth: Math.max(resolved.minimumWidth,
                            contentItem.implicitWidth + resolved.padding.left + resolved.padding.right)
    implicitHeight: Math.max(resolved.minimumHeight,
                             contentItem.implicitHeight + resolved.padding.top + resolved.padding.bottom)

    activeFocusOnTab: etkin
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: etkin
    Accessible.onPressAction: if (root.etkin) root.pressed()
    Keys.onSpacePressed: if (root.etkin) root.pressed()
    Keys.onReturnPressed: if (root.etkin) root.pressed()

    onChildChanged: if (child) child.parent = holder

    NorvikBox {
        id: background
        objectName: "background"
        anchors.fill: parent
        color: root.resolved.backgroundColor
        radii: root.resolved.radii
        border: root.resolved.borderWidth > 0 && root.resolved.borderColor.a > 0
                ? ({ color: root.resolved.borderColor, width: root.resolved.borderWidth }) : undefined
        // A raised button casts a soft shadow below it in the theme's shadow colour.
        shadows: root.resolved.elevation > 0
                 ? [{ color: Qt.rgba(root.resolved.shadowColor.r, root.resolved.shadowColor.g,
                                     root.resolved.shadowColor.b, root.resolved.shadowColor.a * 0.5),
                      offsetY: root.resolved.elevation * 0.5,
                      blurRadius: root.resolved.elevation * 1.5 }]
                 : []
    }

    // Pointer handling and the hover and press highlight exist only for a button with
    // an action: an action-less button (a label, of which a page may hold thousands)
    // carries none of it.
    Loader {
        id: reaction
        anchors.fill: parent
        active: root.etkin
        sourceComponent: Item {
            readonly property bool hovered: hover.hovered
            readonly property bool down: tap.pressed

            NorvikBox {
                objectName: "highlight"
                anchors.fill: parent
                radii: root.resolved.radii
                visible: root.hovered || root.down || root.activeFocus
                color: {
                    const c = root.resolved.overlayColor
                    return Qt.rgba(c.r, c.g, c.b, root.down ? 0.12 : 0.04)
                }
            }
            HoverHandler {
                id: hover
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                id: tap
                onTapped: root.pressed()
            }
        }
    }

    // The content sits at the left, centred vertically.
    Item {
        id: labelArea
        objectName: "labelArea"
        visible: !root.hasChild
        x: root.resolved.padding.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.width - root.resolved.padding.left - root.resolved.padding.right)
        height: label.height + root.resolved.labelPadding.top + root.resolved.labelPadding.bottom
        implicitWidth: label.implicitWidth + root.resolved.labelPadding.left + root.resolved.labelPadding.right
        implicitHeight: label.implicitHeight + root.resolved.labelPadding.top + root.resolved.labelPadding.bottom

        NorvikOutlinedLabel {
            id: label
            objectName: "label"
            x: root.resolved.labelPadding.left
            y: root.resolved.labelPadding.top
            width: Math.max(0, labelArea.width - root.resolved.labelPadding.left - root.resolved.labelPadding.right)
            text: root.text
            color: root.resolved.textColor
            outlineColor: root.resolved.outlineColor
            outlineWidth: root.resolved.outlineWidth
            fontSize: root.resolved.fontSize
            fontWeight: root.resolved.fontWeight
            textShadows: root.resolved.textShadows
            textAlign: root.resolved.textAlign
        }
    }

    Item {
        id: holder
        objectName: "childHolder"
        visible: root.hasChild
        x: root.resolved.padding.left
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        width: implicitWidth
        height: implicitHeight
    }
}
