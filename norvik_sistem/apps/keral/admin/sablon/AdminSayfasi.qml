pragma ComponentBehavior: Bound
import QtQuick
import Norvik.Ui

// The administrator pages' shared frame: centred, at most 760 wide with 16 of space on
// every side, a column with the header (the picture 256 high, the title, then the
// status lines at the left, 5 apart, and a band 10 high), shrunk as a whole when the
// column is narrower than it, and below it the page's own items.
//   resim     the header's picture (a resource address)
//   baslik    the title
//   durumlar  the status lines
// The area's frame gives the page its width and scrolls it; the page reports its
// height as implicitHeight.
Item {
    id: root

    property url resim
    property string baslik
    property list<string> durumlar
    default property alias icerik: govde.data
    readonly property alias sutun: sutun

    readonly property real kenar: 16
    readonly property real enGenis: 760
    readonly property norvikButtonTheme durumTemasi: NorvikThemes.buttonTheme({
            "fontSize": 12,
            "fontWeight": 400
        })

    implicitHeight: sutun.implicitHeight + 2 * kenar

    Column {
        id: sutun
        objectName: "sutun"
        y: root.kenar
        width: Math.max(0, Math.min(root.enGenis, root.width) - 2 * root.kenar)
        x: (root.width - width) / 2

        // Holds the header at its scaled size, so the rest follows right under it.
        Item {
            id: baslikAlani
            width: sutun.width
            height: baslikBlogu.height * baslikBlogu.scale

            Column {
                id: baslikBlogu
                objectName: "baslikBlogu"
                // Shrinks as a whole (text included) instead of wrapping; never grows.
                scale: implicitWidth > 0 ? Math.min(1, baslikAlani.width / implicitWidth) : 1
                transformOrigin: Item.TopLeft
                x: (baslikAlani.width - width * scale) / 2

                Image {
                    objectName: "resim"
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: root.resim
                    height: 256
                    width: 256
                    sourceSize.width: 512
                    sourceSize.height: 512
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                    Accessible.ignored: true
                }
                NorvikButton {
                    objectName: "baslik"
                    anchors.horizontalCenter: parent.horizontalCenter
                    theme: NorvikThemes.buttonTheme({
                            "fontSize": 24
                        })
                    text: root.baslik
                }
                Column {
                    spacing: 5
                    Repeater {
                        model: root.durumlar
                        NorvikButton {
                            required property int index
                            required property string modelData
                            objectName: "durum" + index
                            theme: root.durumTemasi
                            text: modelData
                        }
                    }
                }
                Item {
                    width: 1
                    height: 10
                }
            }
        }

        Column {
            id: govde
            objectName: "govde"
            width: sutun.width
        }
    }
}
