pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Norvik.Ui
import Norvik.Router

// The kit's sign-up page: a new member's details and an optional profile picture, sent
// to the server as they are. Nothing is checked here; the server's answer goes to the
// console only.
KitSayfasi {
    id: root
    objectName: "NorvikSignUpScreen"
    ustBosluk: 100

    // The page's own form: made with the page and gone with it, so each visit starts afresh.
    readonly property SignUpController controller: SignUpController {
    }
    readonly property bool resimVar: controller.pickedImage !== ""

    readonly property color linkRengi: NorvikPalette.blueAccent200
    readonly property color linkKenari: NorvikPalette.lightBlue500

    // The six boxes: label (translated), form key, prefix, hidden.
    readonly property var kutular: [{
            "etiket": "İsmi",
            "anahtar": "isim",
            "onEk": "✏️",
            "gizli": false
        }, {
            "etiket": "Soy İsmi",
            "anahtar": "soyIsim",
            "onEk": "👨\u200D👩\u200D👧\u200D👦",
            "gizli": false
        }, {
            "etiket": "Kullanıcı Adı",
            "anahtar": "kullaniciAdi",
            "onEk": "👩🏻\u200D🤝\u200D👨🏽",
            "gizli": false
        }, {
            "etiket": "E-Posta",
            "anahtar": "ePosta",
            "onEk": "📧",
            "gizli": false
        }, {
            "etiket": "Parola",
            "anahtar": "parola",
            "onEk": "🔑",
            "gizli": true
        }, {
            "etiket": "Parola Tekrar",
            "anahtar": "parolaTekrar",
            "onEk": "🔑",
            "gizli": true
        }]

    // The picture buttons: white bold text on their colour.
    component ResimButonu: NorvikButton {
        property color renk
        property color kenar
        theme: NorvikThemes.buttonTheme({
                "textColor": "white",
                "backgroundColor": renk,
                "borderColor": kenar,
                "fontSize": 12,
                "padding": {
                    "left": 5,
                    "right": 5,
                    "top": 3,
                    "bottom": 3
                },
                "fontWeight": 700
            })
    }

    KitKarti {
        objectName: "UyeOlKarti"

        Image {
            objectName: "Logo"
            source: "qrc:/assets/core/icons/norvik-4.png"
            smooth: true
            mipmap: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "Norvik"
        }

        // The profile picture: a blue ring around a disc of the page's background.
        Rectangle {
            objectName: "ProfilResmi"
            width: 128
            height: 128
            radius: 64
            color: "#1976D2"   // blue 700
            Accessible.role: Accessible.Graphic
            Accessible.name: root.resimVar ? "Profil resmi" : "Profil resmi yok"

            Rectangle {
                anchors.centerIn: parent
                width: 108
                height: 108
                radius: 54
                color: NorvikThemes.current.zuno?.backgroundColor ?? NorvikPalette.grey200

                Text {
                    objectName: "ProfilEmojisi"
                    anchors.centerIn: parent
                    visible: !root.resimVar
                    text: "👨🏻\u200D💼"
                    font.pixelSize: 56
                }
                // At its natural size, centred, in a box reaching 3 beyond each edge of the
                // disc (at natural size the box only fixes the centre), clipped by the disc.
                NorvikOvalImage {
                    objectName: "ProfilResmiGorseli"
                    anchors.fill: parent
                    visible: root.resimVar
                    fillMode: NorvikOvalImage.Natural
                    source: root.resimVar ? "file:" + root.controller.pickedImage : ""
                }
            }
        }

        Row {
            objectName: "ResimButonlari"
            spacing: 0
            ResimButonu {
                objectName: "ResimSec"
                visible: !root.resimVar
                text: "📸 Resim Seç"
                renk: NorvikPalette.blue500
                kenar: "#90CAF9"   // blue 200
                onPressed: root.controller.profilResmiSec(root.Window.window)
            }
            ResimButonu {
                objectName: "ResimSil"
                visible: root.resimVar
                text: "📸 Resim Sil"
                renk: NorvikPalette.red500
                kenar: "#EF9A9A"   // red 200
                onPressed: root.controller.profilResmiSil()
            }
        }

        NorvikAlert {
            objectName: "Uyari"
            width: Math.min(implicitWidth, parent ? parent.width : implicitWidth)
            text: NorvikTranslationManager.tr("Üye Olmak İçin Bilgilerinizi Giriniz")
            emoji: "👫"
        }

        Repeater {
            model: root.kutular
            ZunoYaziKutusu {
                required property var modelData
                objectName: "Kutu:" + modelData.anahtar
                label: NorvikTranslationManager.tr(modelData.etiket)
                prefix: modelData.onEk
                prefixSize: 16
                gizli: modelData.gizli
                maksGenislik: 280
                onChanged: text => root.controller.setFormValue(modelData.anahtar, text)
                // The form's value when the page is built; typing changes the form only.
                Component.onCompleted: value = root.controller.form[modelData.anahtar]
            }
        }

        Item {
            width: parent ? parent.width : anlasmaSatiri.width
            height: anlasmaSatiri.height
            Row {
                id: anlasmaSatiri
                anchors.right: parent.right
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Lütfen Anlaşmayı Onaylayın"
                    font.pixelSize: 12
                    color: NorvikThemes.current.zuno?.textColor ?? "black"
                }
                CheckBox {
                    objectName: "Anlasma"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: root.controller.anlasma
                    onToggled: root.controller.setFormValue("anlasma", checked)
                    Accessible.name: "Lütfen Anlaşmayı Onaylayın"
                    NorvikFocusRing {
                        radiusOfTarget: 2
                    }
                }
            }
        }

        Item {
            width: parent ? parent.width : gonder.width
            height: gonder.height
            NorvikButton {
                id: gonder
                objectName: "Gonder"
                anchors.right: parent.right
                text: "📨 Gönder"
                theme: NorvikThemes.buttonTheme({
                        "textColor": root.linkRengi,
                        "borderColor": root.linkKenari,
                        "fontSize": 14,
                        "padding": {
                            "left": 5,
                            "right": 5,
                            "top": 2,
                            "bottom": 2
                        },
                        "fontWeight": 700
                    })
                onPressed: root.controller.sendForm()
            }
        }

        Item {
            width: parent ? parent.width : giris.width
            height: giris.height
            NorvikButton {
                id: giris
                objectName: "GirisYap"
                text: "👈 Giriş Yap"
                theme: NorvikThemes.buttonTheme({
                        "textColor": root.linkRengi,
                        "borderColor": "transparent",
                        "fontSize": 12,
                        "fontWeight": 700
                    })
                onPressed: Router.go("/norvik-login")
            }
        }
    }
}
