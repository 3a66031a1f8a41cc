import QtQuick
import Norvik.Sistem
import Norvik.Ui

// The side-menu frame: header, a divider, the entries scrolling with bounce in the
// remaining height, a divider, the footer; 250 wide on a transparent background.
Item {
    id: root

    // The menu's own items for the three parts, placed here. Declared in the menu's
    // file, they see its ids and properties.
    property Item ustKisim: null
    property Item ortaKisim: null
    property Item altKisim: null

    implicitWidth: 250
    width: 250

    Column {
        id: top
        width: parent.width
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.ustKisim ? root.ustKisim.width : 0
            height: root.ustKisim ? root.ustKisim.height : 0
            children: root.ustKisim ? [root.ustKisim] : []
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

        Item {
            id: middle
            width: entries.width
            height: root.ortaKisim ? root.ortaKisim.height : 0
            children: root.ortaKisim ? [root.ortaKisim] : []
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
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.altKisim ? root.altKisim.width : 0
            height: root.altKisim ? root.altKisim.height : 0
            children: root.altKisim ? [root.altKisim] : []
        }
    }
}
