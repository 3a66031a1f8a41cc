import QtQuick
import Norvik.Ui
import Norvik.Sistem

// The person home page: the log-in form. Only the button logs in: Enter in a box does
// nothing, so a keyboard user Tabs to the button and presses Enter or Space there.
Item {
    id: root
    objectName: "AnaSayfa"

    property string kullaniciAdi: ""
    property string parola: ""
    readonly property var keralService: KeralService

    function girisYap() {
        keralService.girisYap(kullaniciAdi, parola);
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right

        Item {
            width: 1
            height: 128
        }

        NorvikCard {
            id: kart
            objectName: "GirisKarti"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: NorvikThemes.cardTheme({
                    "backgroundColor": NorvikThemes.current.zuno?.cardColor ?? "white",
                    "border": {
                        "color": "#BDBDBD",
                        "width": 1
                    },
                    "shadowBlur": 0,
                    "shadows": [],
                    "borderRadius": 10,
                    "radius": 10,
                    "padding": 10,
                    "margin": 10,
                    "spacing": 5,
                    "constraints": {
                        "maxWidth": 300
                    },
                    "crossAxisAlignment": "stretch"
                })

            Image {
                objectName: "Logo"
                // A copy at the shown size and its @2x twin for 2x screens, through the
                // kit's provider of bundled pictures (the first page's pictures load no
                // image-format plugin); the source size picks the twin.
                source: "image://norvik/packages/norvik_ui/assets/core/icons/norvik-76.png"
                sourceSize.width: 259
                sourceSize.height: 76
                height: 76
                width: parent ? parent.width : implicitWidth
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignHCenter
                Accessible.role: Accessible.Graphic
                Accessible.name: "Norvik"
            }

            ZunoYaziKutusu {
                objectName: "KullaniciAdiKutusu"
                width: parent ? parent.width : implicitWidth
                label: "Kullanıcı Adı"
                prefix: "👩🏻"
                prefixSize: 14
                yaziBoyutu: 12
                autofocus: true
                oneriOtomatikDoldurma: ["name", "middleName", "familyName"]
                value: root.kullaniciAdi
                onChanged: text => root.kullaniciAdi = text
            }

            ZunoYaziKutusu {
                objectName: "ParolaKutusu"
                width: parent ? parent.width : implicitWidth
                label: "Parola"
                prefix: "🔐"
                yaziBoyutu: 12
                gizli: true
                obscuringCharacter: "♥"
                oneriOtomatikDoldurma: ["email"]
                value: root.parola
                onChanged: text => root.parola = text
            }

            Item {
                width: 1
                height: 5
            }

            Item {
                width: parent ? parent.width : girisButonu.implicitWidth
                height: girisButonu.height
                NorvikButton {
                    id: girisButonu
                    objectName: "GirisButonu"
                    anchors.right: parent.right
                    text: "🚪 Giriş Yap"
                    Accessible.name: "🚪 Giriş Yap"
                    theme: NorvikThemes.buttonTheme({
                            "textColor": "white",
                            "backgroundColor": NorvikPalette.blue500,
                            "borderColor": NorvikPalette.blueAccent200,
                            "fontSize": 12,
                            "padding": 3,
                            "elevation": 3
                        })
                    onPressed: root.girisYap()
                }
            }
        }
    }
}
