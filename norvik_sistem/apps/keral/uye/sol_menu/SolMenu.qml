import QtQuick
import Norvik.Sistem

// The member side menu; its entries arrive with the member area.
BaseSolMenu {
    objectName: "SolMenu"
    ustKisim: Component { Text { text: "SolMenu"; font.pixelSize: 14; font.weight: Font.DemiBold; padding: 8 } }
}
