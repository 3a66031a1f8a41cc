import QtQuick

// The frame of the kit's log-in and sign-up pages: a column centred across the page
// under an empty space, scrolling vertically when the page is too short for it.
//   ustBosluk  the empty space above the column
//   items declared inside: the column's content, top to bottom
Flickable {
    id: root

    property real ustBosluk: 0
    default property alias icerik: sutun.data

    clip: true
    contentWidth: width
    contentHeight: ustBosluk + sutun.height + 20
    boundsBehavior: Flickable.StopAtBounds
    implicitHeight: contentHeight

    Column {
        id: sutun
        objectName: "sutun"
        y: root.ustBosluk
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
