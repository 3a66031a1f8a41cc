import QtQuick

// A page whose content arrives later: its class name as a heading.
Item {
    id: root

    property string sinifAdi

    objectName: sinifAdi
    implicitHeight: heading.implicitHeight + 48

    Text {
        id: heading
        x: 24
        y: 24
        text: root.sinifAdi
        font.pixelSize: 24
        font.weight: Font.DemiBold
        color: "#000000"
    }
}
