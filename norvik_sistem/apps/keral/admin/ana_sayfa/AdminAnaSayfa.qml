pragma ComponentBehavior: Bound
import QtQuick
import Norvik.Sistem
import Norvik.Ui
import Norvik.Router

// The administrator home: the header, and two cards leading to the users page (with
// the total number of users) and to the server status page. Asks for new totals each
// time it is put on screen; until they arrive it shows the last known total.
AdminSayfasi {
    id: sayfa
    objectName: "AdminAnaSayfa"

    readonly property KullaniciService kullaniciService: KeralService.kullaniciService
    readonly property var toplamlar: kullaniciService.toplamlar

    resim: "qrc:/assets/keral/admin.png"
    baslik: "Yönetici Paneli"
    durumlar: ["🟢 Her şey normal görünüyor", "🟢 Tüm sistemler şu an stabil"]

    Component.onCompleted: kullaniciService.toplamlariAl()

    function sayi(anahtar: string): int {
        const n = toplamlar ? toplamlar[anahtar] : undefined;
        return typeof n === "number" ? n : 0;
    }

    readonly property norvikCardTheme kartTemasi: NorvikThemes.cardTheme({
            "backgroundColor": "white",
            "radius": 5,
            "shadowBlur": 4,
            "padding": 5,
            "constraints": {
                "maxWidth": 160,
                "minHeight": 150,
                "maxHeight": 160
            },
            "mainAxisAlignment": "center",
            "crossAxisAlignment": "center"
        })
    readonly property norvikButtonTheme yaziTemasi: NorvikThemes.buttonTheme({
            "fontSize": 10,
            "fontWeight": 200
        })
    readonly property norvikButtonTheme dugmeTemasi: NorvikThemes.buttonTheme({
            "fontSize": 14,
            "radius": 3,
            "padding": {
                "horizontal": 10,
                "vertical": 5
            },
            "fontWeight": 700,
            "borderColor": "transparent"
        })

    component GecisKarti: NorvikCard {
        id: kart
        property url resim
        property string yazi
        property string dugme
        property string hedef
        theme: sayfa.kartTemasi
        Image {
            source: kart.resim
            height: 96
            width: 96
            sourceSize.width: 192
            sourceSize.height: 192
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }
        NorvikButton {
            objectName: "kartYazisi"
            theme: sayfa.yaziTemasi
            text: kart.yazi
        }
        NorvikButton {
            objectName: "kartDugmesi"
            theme: sayfa.dugmeTemasi
            text: kart.dugme
            onPressed: Router.go(kart.hedef)
        }
    }

    Flow {
        width: parent.width
        spacing: 5
        GecisKarti {
            objectName: "KullanicilarKarti"
            resim: "qrc:/assets/keral/arkadaslar.webp"
            yazi: "Toplam " + sayfa.sayi("kullanici") + " Kullanıcı"
            dugme: "Kullanıcılar"
            hedef: "/keral/uye/admin/kullanicilar"
        }
        GecisKarti {
            objectName: "SunucuKarti"
            resim: "qrc:/assets/keral/sunucu.png"
            yazi: "🟢 Sunucu Stabil Görünüyor"
            dugme: "Sunucu Durumu"
            hedef: "/keral/uye/admin/sunucu-durumu"
        }
    }
}
