import QtQuick
import Norvik.Router

// A nested layout whose own look arrives later: its class name above the child's view.
Item {
    id: root

    property string sinifAdi
    property var routeChain: []
    property int routeDepth: 0

    objectName: sinifAdi
    implicitHeight: heading.height + child.implicitHeight

    Text {
        id: heading
        width: parent.width
        height: 40
        leftPadding: 24
        verticalAlignment: Text.AlignVCenter
        text: root.sinifAdi
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }

    RouteOutlet {
        id: child
        anchors.top: heading.bottom
        width: parent.width
        height: Math.max(implicitHeight, parent.height - heading.height)
        chain: root.routeChain
        depth: root.routeDepth
    }
}
