import QtQuick
import Norvik.Sistem
import Norvik.Ui

// The side-menu frame: header, a divider, the entries scrolling with bounce in the
// remaining height, a divider, the footer; 250 wide on a transparent background.
Item {
    id: root

    property Component ustKisim: null
    property Component ortaKisim: null
    property Component altKisim: null

    implicitWidth: 250
    width: 250

    Column {
        id: top
        width: parent.width
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: root.ustKisim
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(0, 0, 0, 0.12)
        }
    }

    Flickable {
        id: entries
        anchors.top: top.bottom
        anchors.bottom: bottom.top
        width: parent.width
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentWidth: width
        contentHeight: middle.height

        Loader {
            id: middle
            width: entries.width
            sourceComponent: root.ortaKisim
        }
    }

    Column {
        id: bottom
        anchors.bottom: parent.bottom
        width: parent.width
        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: root.altKisim
        }
    }
}
