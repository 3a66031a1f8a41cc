pragma ComponentBehavior: Bound
import QtQuick
import Norvik.Ui

// The member dashboards' shared page: a header (picture, title, status lines and a
// details button), the heading "Öneriler" and a card of suggestions. Everything shown
// is fixed; nothing here reflects the server's state and the details buttons lead
// nowhere yet.
//   resim           the header's picture (a resource address).
//   baslik          the title under (or beside) the picture.
//   tekDurum        show only the first status line instead of all five.
//   enGenis         the column never grows wider than this.
//   anaSayfaBicimi  the member home's header: the logo at the left, turning and
//                   swinging in size while the page is shown, the texts beside it.
//   durumlar        the status lines (all five of the template by default, the first
//                   only with tekDurum).
//   ayrintiButonu   the header's details button under the status lines.
//   bolumBasligi    the heading under the header ("Öneriler").
//   oneriKarti      the card of suggestions under the heading.
// The frame gives the page its width and scrolls it; the page reports its content
// height as implicitHeight.
Item {
    id: root

    property url resim
    property string baslik
    property bool tekDurum: false
    property real enGenis: 1200
    property bool anaSayfaBicimi: false

    property bool ayrintiButonu: true
    property string bolumBasligi: "Öneriler"
    property bool oneriKarti: true

    property var durumlar: {
        const hepsi = ["🟢 Her şey normal görünüyor", "🟢 Tüm sistemler şu an stabil", "🟡 Departmanınızda ilgilenmeniz gereken konular var", "🔵 Cnc tezgahları belirttiğiniz koşullarda stabil çalışıyor", "🔴 Azalan Stoklarınızı Kontrol Ediniz"];
        return tekDurum ? hepsi.slice(0, 1) : hepsi;
    }
    readonly property var oneriler: ["💡 Birinci Oneri", "💡 Ikinci Oneri", "💡 Ucuncu Oneri"]

    // Shown: visible inside a window that is on screen and not minimised. The logo's
    // motion costs frames, so it runs only then.
    readonly property bool gosteriliyor: visible && Window.window !== null && Window.window.visible && Window.window.visibility !== Window.Minimized

    readonly property real kenar: 16

    implicitHeight: sutun.implicitHeight + 2 * kenar

    readonly property norvikButtonTheme durumTemasi: NorvikThemes.buttonTheme({
            "fontSize": 12,
            "fontWeight": 400
        })
    readonly property norvikButtonTheme baslikTemasi: NorvikThemes.buttonTheme({
            "fontSize": 24
        })
    readonly property norvikButtonTheme ustAyrintiTemasi: NorvikThemes.buttonTheme({
            "textColor": "white",
            "backgroundColor": NorvikPalette.green500,
            "borderColor": "transparent",
            "fontSize": 14,
            "fontWeight": 700,
            "radius": 3,
            "elevation": 3
        })
    readonly property norvikButtonTheme kartAyrintiTemasi: NorvikThemes.buttonTheme({
            "textColor": Qt.rgba(0, 0, 0, 0.87),
            "backgroundColor": "white",
            "borderColor": Qt.rgba(0, 0, 0, 0.38),
            "fontSize": 14,
            "fontWeight": 700,
            "radius": 3,
            "elevation": 3
        })

    // The status lines, aligned at their left ends, then the header's details button.
    component DurumBlogu: Column {
        id: blok
        property var durumlar: []
        property norvikButtonTheme durumTemasi
        property bool ayrintiButonu: true
        property norvikButtonTheme ayrintiTemasi
        Column {
            spacing: 5
            Repeater {
                model: blok.durumlar
                NorvikButton {
                    objectName: "durum" + index
                    required property int index
                    required property string modelData
                    theme: blok.durumTemasi
                    text: modelData
                }
            }
        }
        Item {
            width: 1
            height: 10
        }
        NorvikButton {
            objectName: "baslikAyrintilar"
            visible: blok.ayrintiButonu
            theme: blok.ayrintiTemasi
            text: "Ayrıntılar"
            onPressed: {
            } // enabled on purpose; it has no destination yet
        }
    }

    // Dashboard form: picture, title and the status block, centred.
    Component {
        id: panoBasligi
        Column {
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
                theme: root.baslikTemasi
                text: root.baslik
            }
            DurumBlogu {
                objectName: "durumBlogu"
                durumlar: root.durumlar
                durumTemasi: root.durumTemasi
                ayrintiButonu: root.ayrintiButonu
                ayrintiTemasi: root.ustAyrintiTemasi
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }

    // Member home form: the logo at the left, the texts beside it.
    Component {
        id: anaSayfaBasligi
        Row {
            Item {
                width: logo.width
                height: logo.height
                Image {
                    id: logo
                    objectName: "resim"
                    source: root.resim
                    height: 256
                    width: sourceSize.height > 0 ? sourceSize.width * height / sourceSize.height : height
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                    antialiasing: true

                    // One even clockwise turn every 50 seconds.
                    RotationAnimation on rotation  {
                        objectName: "logoDonme"
                        running: root.gosteriliyor
                        from: 0
                        to: 360
                        duration: 50000
                        direction: RotationAnimation.Clockwise
                        loops: Animation.Infinite
                    }
                    // Grows for 10 seconds, shrinks back for 10, over and over.
                    SequentialAnimation on scale  {
                        objectName: "logoBoyut"
                        running: root.gosteriliyor
                        loops: Animation.Infinite
                        NumberAnimation {
                            from: 1
                            to: 1.1
                            duration: 10000
                        }
                        NumberAnimation {
                            from: 1.1
                            to: 1
                            duration: 10000
                        }
                    }
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                NorvikButton {
                    objectName: "baslik"
                    theme: root.baslikTemasi
                    text: root.baslik
                }
                DurumBlogu {
                    objectName: "durumBlogu"
                    durumlar: root.durumlar
                    durumTemasi: root.durumTemasi
                    ayrintiButonu: root.ayrintiButonu
                    ayrintiTemasi: root.ustAyrintiTemasi
                }
            }
        }
    }

    Column {
        id: sutun
        objectName: "sutun"
        y: root.kenar
        width: Math.max(0, Math.min(root.enGenis, root.width - 2 * root.kenar))
        x: (root.width - width) / 2

        // Holds the header at its scaled size, so the rest follows right under it.
        Item {
            id: baslikAlani
            width: sutun.width
            height: baslikBlogu.height * baslikBlogu.scale

            // The chosen form, built in place by a repeater of one: Qt 6.4's Loader refuses
            // components bound to this file.
            Item {
                id: baslikBlogu
                objectName: "baslikBlogu"
                readonly property Item form: bicim.count > 0 ? bicim.itemAt(0) : null
                width: form ? form.width : 0
                height: form ? form.height : 0
                implicitWidth: form ? form.implicitWidth : 0
                implicitHeight: form ? form.implicitHeight : 0
                Repeater {
                    id: bicim
                    model: 1
                    delegate: root.anaSayfaBicimi ? anaSayfaBasligi : panoBasligi
                }
                // Shrinks as a whole (text included) instead of wrapping; never grows.
                scale: implicitWidth > 0 ? Math.min(1, baslikAlani.width / implicitWidth) : 1
                transformOrigin: Item.TopLeft
                x: root.anaSayfaBicimi ? 0 : (baslikAlani.width - width * scale) / 2
            }
        }

        NorvikButton {
            objectName: "onerilerBasligi"
            theme: NorvikThemes.buttonTheme({
                    "fontSize": 18
                })
            text: root.bolumBasligi
        }

        NorvikCard {
            objectName: "oneriKarti"
            visible: root.oneriKarti
            width: sutun.width
            theme: NorvikThemes.cardTheme({
                    "shadowBlur": 0
                })

            Repeater {
                model: root.oneriler
                NorvikButton {
                    objectName: "oneri" + index
                    required property int index
                    required property string modelData
                    theme: NorvikThemes.buttonTheme({
                            "fontSize": 12,
                            "fontWeight": 300
                        })
                    text: modelData
                }
            }
            // The card's own details button sits at its bottom right.
            Item {
                width: parent ? parent.width : 0
                height: kartAyrintilar.height
                NorvikButton {
                    id: kartAyrintilar
                    objectName: "kartAyrintilar"
                    anchors.right: parent.right
                    theme: root.kartAyrintiTemasi
                    text: "Ayrıntılar"
                    onPressed: {
                    } // enabled on purpose; it has no destination yet
                }
            }
        }
    }
}
