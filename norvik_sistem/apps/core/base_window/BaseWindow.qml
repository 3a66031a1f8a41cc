import QtQuick
import Norvik.Router
import Norvik.Ui

// The window layout: the kit's title bar in a 32-high strip, the child's view below it,
// on a light grey through which the translucent window background shows.
Rectangle {
    id: root

    property var routeChain: []
    property int routeDepth: 0

    objectName: "BaseWindow"
    color: "#c8e6e6e6" // rgb 230, 230, 230 at alpha 200

    Item {
        id: titleArea
        width: parent.width
        height: 32
        z: 1

        WindowsUygulamaBaslik {
            width: parent.width
            title: "🔎 Norvik Sistem"
            menuItems: [
                MenuKalem {
                    label: "Kişi"
                    route: "/keral/kisi/ana-sayfa"
                },
                MenuKalem {
                    label: "Üye"
                    route: "/keral/uye/ana-sayfa"
                },
                MenuKalem {
                    label: "Üye Stoklar"
                    route: "/keral/uye/stoklar/ana-sayfa"
                }
            ]
        }
    }

    RouteOutlet {
        anchors.top: titleArea.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        chain: root.routeChain
        depth: root.routeDepth
    }
}
