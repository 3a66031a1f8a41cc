pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import Norvik.Accessibility
import Norvik.Sistem
import Norvik.Ui

// The add-user form: the picture with its choose or remove button, seven text boxes and
// the submit button, which shows a spinner while the add-user request is busy. Its
// values live in a KullaniciEkleFormService of its own, made with the form and gone with
// it, so every opening starts empty; the form checks nothing itself, the server decides.
Column {
    id: form
    objectName: "KullaniciEkleForm"

    readonly property KullaniciEkleFormService formService: KullaniciEkleFormService {
    }
    readonly property var ekleIstek: KeralService.kullaniciService.ekleIstek
    readonly property bool mesgul: ekleIstek ? ekleIstek.busy : false

    readonly property color mavi: NorvikPalette.blue500
    readonly property color maviAcik: "#90CAF9"
    readonly property color maviVurgu: NorvikPalette.blueAccent200
    readonly property color kirmizi: NorvikPalette.red500
    readonly property color kirmiziAcik: "#EF9A9A"
    readonly property int gecis: 500

    spacing: 5
    width: 280

    component ResimDugmesi: NorvikButton {
        property bool gorunur
        property color renk
        property color kenarRengi
        anchors.centerIn: parent
        opacity: gorunur ? 1 : 0
        visible: opacity > 0
        enabled: gorunur
        theme: NorvikThemes.buttonTheme({
                "textColor": "white",
                "backgroundColor": renk,
                "borderColor": kenarRengi,
                "fontSize": 12,
                "fontWeight": 700,
                "padding": {
                    "horizontal": 5,
                    "vertical": 3
                }
            })
        Behavior on opacity  {
            NumberAnimation {
                duration: form.gecis
            }
        }
    }

    component Kutu: ZunoYaziKutusu {
        property string anahtar
        objectName: "Kutu:" + anahtar
        width: form.width
        prefixSize: 14
        yaziBoyutu: 12
        value: form.formService.degerler[anahtar]
        onChanged: text => form.formService.degistir(anahtar, text)
    }

    NorvikButton {
        objectName: "FormBasligi"
        text: "👤 Kullanıcı Ekle"
    }

    Rectangle {
        width: form.width
        height: 1
        color: "#E0E0E0"
    }

    NorvikOvalResim {
        objectName: "FormResmi"
        anchors.horizontalCenter: parent.horizontalCenter
        imageUrl: form.formService.secilenResimAdresi !== "" ? form.formService.secilenResimAdresi : "👨🏻‍💼"
        theme: NorvikThemes.ovalResimTheme({
                "radius": 42,
                "borderWidth": 7,
                "borderColor": form.mavi
            })
    }

    Item {
        width: form.width
        height: Math.max(sec.height, sil.height)
        ResimDugmesi {
            id: sec
            objectName: "ResimSec"
            text: "📸 Resim Seç"
            gorunur: form.formService.secilenResim === ""
            renk: form.mavi
            kenarRengi: form.maviAcik
            onPressed: form.formService.profilResmiSec()
        }
        ResimDugmesi {
            id: sil
            objectName: "ResimSil"
            text: "📸 Resim Sil"
            gorunur: form.formService.secilenResim !== ""
            renk: form.kirmizi
            kenarRengi: form.kirmiziAcik
            onPressed: form.formService.profilResmiSil()
        }
    }

    Kutu {
        label: "İsim"
        prefix: "🖋"
        anahtar: "isim"
        oneriOtomatikDoldurma: ["name", "givenName"]
    }
    Kutu {
        label: "Soyisim"
        prefix: "👪"
        anahtar: "soyisim"
        oneriOtomatikDoldurma: ["familyName"]
    }
    Kutu {
        label: "Kullanıcı Adı"
        prefix: "👩🏻"
        anahtar: "kullaniciAdi"
        oneriOtomatikDoldurma: ["newUsername", "username"]
    }
    Kutu {
        label: "E-Posta"
        prefix: "📧"
        anahtar: "eposta"
        oneriOtomatikDoldurma: ["email"]
    }
    Kutu {
        label: "Parola"
        prefix: "🔐"
        anahtar: "parola"
        gizli: true
        obscuringCharacter: "♥"
        oneriOtomatikDoldurma: ["newPassword", "password"]
    }
    Kutu {
        label: "Parola Tekrar"
        prefix: "🔐"
        anahtar: "parolaTekrar"
        gizli: true
        obscuringCharacter: "♥"
        oneriOtomatikDoldurma: ["newPassword", "password"]
    }
    Kutu {
        label: "Telefon"
        prefix: "📱"
        anahtar: "telefon"
        oneriOtomatikDoldurma: ["telephoneNumber"]
    }

    Item {
        width: 1
        height: 5
    }

    Item {
        width: form.width
        height: ekle.height
        NorvikButton {
            id: ekle
            objectName: "GonderDugmesi"
            anchors.right: parent.right
            theme: NorvikThemes.buttonTheme({
                    "textColor": "white",
                    "backgroundColor": form.mavi,
                    "borderColor": form.maviVurgu,
                    "fontSize": 12,
                    "padding": 3,
                    "elevation": 3
                })
            Accessible.name: "Ekle"
            // What the spinner shows, for a screen reader.
            Accessible.description: form.mesgul ? "Gönderiliyor" : ""
            AccessibleState.busy: form.mesgul
            onPressed: form.formService.gonder()

            Row {
                // "➕" or, while the request is busy, a white spinner; the two swap in
                // half a second, fading and growing.
                Item {
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "EkleIsareti"
                        anchors.centerIn: parent
                        text: "➕"
                        font.pixelSize: 12
                        color: "white"
                        opacity: form.mesgul ? 0 : 1
                        visible: opacity > 0
                        // Grows from half its size as it fades in: a glyph drawn at no
                        // size at all is not something to ask of the renderer.
                        scale: 0.5 + 0.5 * opacity
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: form.gecis
                            }
                        }
                    }
                    Basic.BusyIndicator {
                        objectName: "EkleBekleniyor"
                        anchors.fill: parent
                        running: form.mesgul
                        opacity: form.mesgul ? 1 : 0
                        visible: opacity > 0
                        scale: 0.5 + 0.5 * opacity
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: form.gecis
                            }
                        }
                        palette.dark: "white"
                    }
                }
                NorvikButton {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Ekle"
                    theme: NorvikThemes.buttonTheme({
                            "textColor": "white",
                            "backgroundColor": "transparent",
                            "borderColor": "transparent",
                            "fontSize": 12,
                            "padding": 3
                        })
                }
            }
        }
    }
}
