pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Norvik.Updater

// The release notes: a sheet that rises from the bottom of the window over a dimmed
// barrier, with its title, one line "• message" per change, and a close button (their
// texts are the page's). It opens with the focus on the close button, Escape closes it,
// and the focus goes back to where it was.
T.Popup {
    id: sheet

    property updateColorScheme colors: UpdateColors.scheme(false)
    property string title
    property string closeText
    property var notes: []
    property Item _opener: null

    parent: T.Overlay.overlay
    modal: true
    dim: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    focus: true
    onAboutToShow: _opener = parent ? parent.Window.activeFocusItem : null
    onOpened: close.forceActiveFocus(Qt.TabFocusReason)
    onClosed: {
        if (_opener && _opener.visible)
            _opener.forceActiveFocus(Qt.OtherFocusReason);
        _opener = null;
    }
    width: parent ? Math.min(parent.width, 640) : 640
    height: Math.min(implicitHeight, parent ? parent.height * 0.8 : implicitHeight)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 24
    implicitHeight: body.implicitHeight + topPadding + bottomPadding

    T.Overlay.modal: Rectangle {
        color: "#66000000"
    }

    background: Rectangle {
        color: sheet.colors.surfaceContainerLow
        radius: 16
        // Square at the bottom edge: only the top corners are rounded.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    // A child of the popup's own content item, not its `contentItem`: the controls defer
    // creating that one, and an id inside it would undo the deferral.
    Column {
        id: body
        anchors.fill: parent
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: heading.text

        Text {
            id: heading
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: sheet.title
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: sheet.colors.onSurface
        }
        Flickable {
            width: parent.width
            height: Math.min(lines.implicitHeight, (sheet.parent ? sheet.parent.height * 0.8 : 400) - 140)
            contentHeight: lines.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: lines
                width: parent.width
                spacing: 6
                Repeater {
                    model: sheet.notes
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        required property string modelData
                        width: lines.width
                        text: "• " + modelData
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        color: sheet.colors.onSurfaceVariant
                    }
                }
            }
        }
        Item {
            width: parent.width
            height: close.implicitHeight
            UpdateButton {
                id: close
                objectName: "notesClose"
                anchors.right: parent.right
                colors: sheet.colors
                text: sheet.closeText
                onClicked: sheet.close()
            }
        }
    }
}
