import QtQuick
import QtQuick.Templates as T
import Norvik.Updater

// The restart question over a dimmed barrier: the page's title and text, and its two
// answers. `accepted()` when the member confirms. It opens with the focus on the refusal,
// Escape refuses, and the focus goes back to where it was.
T.Popup {
    id: question

    property Item _opener: null

    property updateColorScheme colors: UpdateColors.scheme(false)
    property string title
    property string text
    property string refuseText
    property string confirmText

    signal accepted

    parent: T.Overlay.overlay
    modal: true
    dim: true
    closePolicy: T.Popup.CloseOnEscape
    focus: true
    onAboutToShow: _opener = parent ? parent.Window.activeFocusItem : null
    onOpened: refuse.forceActiveFocus(Qt.TabFocusReason)
    onClosed: {
        if (_opener && _opener.visible)
            _opener.forceActiveFocus(Qt.OtherFocusReason);
        _opener = null;
    }
    width: Math.min(400, parent ? parent.width - 48 : 400)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 24
    implicitHeight: body.implicitHeight + topPadding + bottomPadding

    T.Overlay.modal: Rectangle {
        color: "#66000000"
    }

    background: Rectangle {
        color: question.colors.surfaceContainerLow
        radius: 24
    }

    // A child of the popup's own content item, not its `contentItem`: the controls defer
    // creating that one, and an id inside it would undo the deferral.
    Column {
        id: body
        anchors.fill: parent
        spacing: 16
        Accessible.role: Accessible.Dialog
        Accessible.name: question.title

        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            text: question.title
            wrapMode: Text.Wrap
            font.pixelSize: 22
            color: question.colors.onSurface
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            text: question.text
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: question.colors.onSurfaceVariant
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            UpdateButton {
                id: refuse
                objectName: "questionRefuse"
                colors: question.colors
                text: question.refuseText
                onClicked: question.close()
            }
            UpdateButton {
                objectName: "questionConfirm"
                colors: question.colors
                filled: true
                text: question.confirmText
                onClicked: {
                    question.close();
                    question.accepted();
                }
            }
        }
    }
}
