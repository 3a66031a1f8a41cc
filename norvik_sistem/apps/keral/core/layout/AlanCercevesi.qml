import QtQuick
import Norvik.Ui
import Norvik.Sistem
import Norvik.Router

// The area layouts' shared frame: an optional side menu at the left, top-aligned, and the
// child's view, as wide as the room left, scrolling vertically with bounce inside a
// white box at 70 % opacity.
Item {
    id: root

    property var routeChain: []
    property int routeDepth: 0
    property Component solMenu: null

    Loader {
        id: menu
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: item ? (item as Item).implicitWidth : 0
        sourceComponent: root.solMenu
    }

    Rectangle {
        objectName: "contentFrame"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: menu.right
        anchors.right: parent.right
        color: NorvikPalette.white70

        Flickable {
            id: flick
            // A page with a scrolling view of its own gets the frame's height and scrolls
            // itself: two scrolling views in one would fight over every drag.
            readonly property bool sayfaKaydirir: page.view instanceof KendiKaydiranSayfa
            anchors.fill: parent
            clip: true
            interactive: !sayfaKaydirir
            onSayfaKaydirirChanged: if (sayfaKaydirir)
                contentY = 0
            boundsBehavior: Flickable.DragAndOvershootBounds
            contentWidth: width
            contentHeight: page.height

            RouteOutlet {
                id: page
                width: flick.width
                height: Math.max(flick.height, implicitHeight)
                chain: root.routeChain
                depth: root.routeDepth
            }
        }
    }
}
