import QtQuick
import Norvik.Router

// The settings section's layout: it shows its page unchanged.
Item {
    id: root

    property var routeChain: []
    property int routeDepth: 0

    objectName: "Ayarlar"
    implicitHeight: sayfa.implicitHeight

    RouteOutlet {
        id: sayfa
        anchors.fill: parent
        chain: root.routeChain
        depth: root.routeDepth
    }
}
