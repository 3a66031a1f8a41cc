import QtQuick
import Norvik.Ui

// The two settings pages' frame, built like the member dashboards: one column at most
// `enGenis` wide, centred, 16 from every side; at its top the header (the picture 256
// high, the title centred under it and, when given, one status line centred under the
// title), which shrinks as a whole when the column is narrower than it and never grows;
// then `baslikAltiBosluk` of space and the page's own content, as wide as the column.
Item {
    id: root

    property url resim
    property string baslik
    property string durum
    property real enGenis: 740
    property real baslikAltiBosluk: 0
    default property alias icerik: icerikAlani.data

    readonly property real kenar: 16

    implicitHeight: sutun.implicitHeight + 2 * kenar

    Column {
        id: sutun
        objectName: "sutun"
        y: root.kenar
        width: Math.max(0, Math.min(root.enGenis, root.width - 2 * root.kenar))
        x: (root.width - width) / 2

        Item {
            id: baslikAlani
            width: sutun.width
            height: baslikBlogu.height * baslikBlogu.scale

            Column {
                id: baslikBlogu
                objectName: "baslikBlogu"
                scale: implicitWidth > 0 ? Math.min(1, baslikAlani.width / implicitWidth) : 1
                transformOrigin: Item.TopLeft
                x: (baslikAlani.width - width * scale) / 2

                Image {
                    objectName: "resim"
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: root.resim
                    height: 256
                    width: sourceSize.height > 0 ? sourceSize.width * height / sourceSize.height : height
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
                NorvikButton {
                    objectName: "baslik"
                    anchors.horizontalCenter: parent.horizontalCenter
                    theme: NorvikThemes.buttonTheme({
                            "fontSize": 24
                        })
                    text: root.baslik
                }
                NorvikButton {
                    objectName: "durum"
                    visible: root.durum !== ""
                    anchors.horizontalCenter: parent.horizontalCenter
                    theme: NorvikThemes.buttonTheme({
                            "fontSize": 12,
                            "fontWeight": 400
                        })
                    text: root.durum
                }
            }
        }

        Item {
            width: 1
            height: root.baslikAltiBosluk
        }

        Column {
            id: icerikAlani
            objectName: "icerik"
            width: sutun.width
        }
    }
}
