import QtQuick
import Norvik.Sistem

// The administrator side menu; its entries arrive with the administrator area.
BaseSolMenu {
    objectName: "AdminSolMenu"
    ustKisim: Component { Text { text: "AdminSolMenu"; font.pixelSize: 14; font.weight: Font.DemiBold; padding: 8 } }
}
