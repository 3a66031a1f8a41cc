import QtQuick
import Norvik.Ui
import Norvik.Router

// The kit's log-in page: a demonstration whose buttons only navigate; nothing typed
// here is kept or sent (the application's own log-in form is elsewhere).
KitSayfasi {
    id: root
    objectName: "NorvikLoginScreen"
    ustBosluk: 150

    readonly property color linkRengi: NorvikPalette.blueAccent200
    readonly property norvikButtonTheme linkTemasi: NorvikThemes.buttonTheme({
            "textColor": root.linkRengi
        })

    // The button and Enter in either box: no route answers "/", the unknown-route page shows.
    function girisYap(): void {
        Router.go("/");
    }

    KitKarti {
        objectName: "GirisKarti"

        Image {
            objectName: "Logo"
            source: "qrc:/assets/core/icons/norvik-4.png"
            smooth: true
            mipmap: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "Norvik"
        }

        NorvikAlert {
            objectName: "Uyari"
            width: Math.min(implicitWidth, parent ? parent.width : implicitWidth)
            text: NorvikTranslationManager.tr("Giriş Yapmak İçin Bilgilerinizi Giriniz")
            emoji: "🔐"
        }

        ZunoYaziKutusu {
            objectName: "KullaniciAdiKutusu"
            label: NorvikTranslationManager.tr("Kullanıcı Adı")
            value: ""
            prefix: "👩🏻\u200D🤝\u200D👨🏽"
            prefixSize: 16
            maksGenislik: 280
            onAccepted: root.girisYap()
        }

        ZunoYaziKutusu {
            objectName: "ParolaKutusu"
            label: NorvikTranslationManager.tr("Parola")
            value: ""
            prefix: "🔐"
            prefixSize: 16
            gizli: true
            maksGenislik: 280
            onAccepted: root.girisYap()
        }

        Item {
            width: parent ? parent.width : girisButonu.implicitWidth
            height: girisButonu.height
            NorvikButton {
                id: girisButonu
                objectName: "GirisButonu"
                anchors.right: parent.right
                text: "🔓 Giriş Yap"
                theme: NorvikThemes.buttonTheme({
                        "textColor": root.linkRengi,
                        "borderColor": NorvikPalette.lightBlue500,
                        "fontSize": 14,
                        "padding": {
                            "left": 5,
                            "right": 5,
                            "top": 2,
                            "bottom": 2
                        },
                        "fontWeight": 700
                    })
                onPressed: root.girisYap()
            }
        }

        NorvikButton {
            objectName: "UyeOlButonu"
            text: NorvikTranslationManager.tr("Aramıza Katılmaya Ne Dersin?")
            theme: root.linkTemasi
            onPressed: Router.go("/norvik-signup")
        }
    }

    NorvikButton {
        objectName: "KioskButonu"
        anchors.horizontalCenter: parent.horizontalCenter
        text: NorvikTranslationManager.tr("Kiosk Paneli Olarak Ayarla")
        theme: root.linkTemasi
        onPressed: Router.go("/screen-1/intro")
    }
}
