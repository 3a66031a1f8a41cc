import QtQuick
import QtQuick.Templates as T
import Norvik.Updater

// A button of the update card: filled with the scheme's primary colour, or a text
// button in it. Disabled, it sits on the scheme's highest surface and shows what
// `contentItem` holds (the progress of a download). Enter presses it as Space does; its
// keyboard focus shows as a ring in the primary colour just outside it.
T.Button {
    id: button

    property updateColorScheme colors: UpdateColors.scheme(false)
    property bool filled: false

    readonly property color foreground: filled ? colors.onPrimary : colors.primary

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20
    rightPadding: 20
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Text {
        text: button.text
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: button.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: !button.enabled ? button.colors.surfaceContainerHighest : button.filled ? button.colors.primary : "transparent"

        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: button.colors.primary
            visible: button.visualFocus
        }

        // The state layer: hover and press tint the button with its text colour.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.foreground
            opacity: !button.enabled ? 0 : button.down ? 0.12 : button.hovered ? 0.08 : 0
        }
    }
}
