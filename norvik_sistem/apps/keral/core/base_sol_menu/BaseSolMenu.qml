import QtQuick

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

    // Holds one part, sized to it.
    component Yuva: Item {
        property Item icerik: null
        width: icerik ? icerik.width : 0
        height: icerik ? icerik.height : 0
        children: icerik ? [icerik] : []
    }
    component Ayirici: Rectangle {
        width: parent.width
        height: 1
        color: Qt.rgba(0, 0, 0, 0.12)
    }

    Column {
        id: top
        width: parent.width
        Yuva {
            anchors.horizontalCenter: parent.horizontalCenter
            icerik: root.ustKisim
        }
        Ayirici {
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

        Yuva {
            id: middle
            width: entries.width
            icerik: root.ortaKisim
        }
    }

    Column {
        id: bottom
        anchors.bottom: parent.bottom
        width: parent.width
        Ayirici {
        }
        Yuva {
            anchors.horizontalCenter: parent.horizontalCenter
            icerik: root.altKisim
        }
    }
}
