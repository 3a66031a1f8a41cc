pragma ComponentBehavior: Bound
import QtQuick
import Norvik.Sistem
import Norvik.Router

// The stocks section's layout: under a gap of 10, a strip 22 high with the section's two
// buttons at its left edge, the one of the page now shown in yellow; the page below it.
Item {
    id: root

    property var routeChain: []
    property int routeDepth: 0

    objectName: "Stoklar"
    implicitHeight: serit.y + serit.height + sayfa.implicitHeight

    readonly property color sari: "#FFEA00"

    // Yellow while the address is at or below its target; pressing it goes there.
    component BolumButonu: RotaButonu {
        objectName: "BolumButonu:" + text
        onek: hedef
        boyut: 12
        vurguRengi: root.sari
        yaricap: 15
        anchors.verticalCenter: parent.verticalCenter
    }

    Item {
        id: serit
        objectName: "bolumSeridi"
        y: 10
        width: parent.width
        height: 22

        Row {
            objectName: "bolumMenusu"
            height: parent.height
            spacing: 5
            // In a window too narrow for both, the strip shrinks as a whole.
            scale: Math.min(1, serit.width / Math.max(1, implicitWidth))
            transformOrigin: Item.Left
            BolumButonu {
                text: "🏠 Ana Sayfa"
                hedef: "/keral/uye/stoklar/ana-sayfa"
            }
            BolumButonu {
                text: "🧬 Stok Listesi"
                hedef: "/keral/uye/stoklar/liste"
            }
        }
    }

    RouteOutlet {
        id: sayfa
        anchors.top: serit.bottom
        width: parent.width
        height: Math.max(implicitHeight, root.height - serit.y - serit.height)
        chain: root.routeChain
        depth: root.routeDepth
    }
}
