pragma ComponentBehavior: Bound
import QtQuick
import Norvik.Toast

// Drawn in the window's content item, above everything; only the toasts take input.
Item {
    id: host
    objectName: "ToastHost"
    anchors.fill: parent

    Column {
        id: stack
        objectName: "ToastStack"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 32
        anchors.rightMargin: 20
        // A fixed width: each toast lines up on the right edge, whatever its own width.
        width: 360
        spacing: 8

        Repeater {
            // The service's own list: a toast keeps its item while others come and go.
            model: Toasts.model
            delegate: Rectangle {
                id: toast
                required property int toastId
                required property string title
                required property color toastColor
                required property string icon
                objectName: "Toast"
                x: stack.width - width
                // Room for the text row, then the close button at the right: they never overlap.
                width: Math.min(360, Math.max(220, 10 + row.implicitWidth + 8 + close.width + close.anchors.rightMargin))
                height: Math.max(44, row.implicitHeight + 16)
                radius: 4
                color: toastColor

                Accessible.role: Accessible.AlertMessage
                Accessible.name: title

                Row {
                    id: row
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    spacing: 8
                    Text {
                        objectName: "ToastIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        text: toast.icon
                        font.family: "Material Icons"
                        font.pixelSize: 22
                        color: "white"
                    }
                    Text {
                        objectName: "ToastTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, 360 - 20 - 22 - 8 - 8 - 28)
                        text: toast.title
                        wrapMode: Text.Wrap
                        color: "white"
                        font.pixelSize: 13
                    }
                }

                Rectangle {
                    id: close
                    objectName: "ToastClose"
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    radius: 11
                    color: closeArea.containsMouse ? Qt.rgba(1, 1, 1, 0.25) : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Kapat")
                    Accessible.onPressAction: Toasts.dismiss(toast.toastId)
                    Text {
                        anchors.centerIn: parent
                        text: "\ue5cd"
                        font.family: "Material Icons"
                        font.pixelSize: 16
                        color: "white"
                    }
                    MouseArea {
                        id: closeArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: Toasts.dismiss(toast.toastId)
                    }
                }
            }
        }
    }
}
