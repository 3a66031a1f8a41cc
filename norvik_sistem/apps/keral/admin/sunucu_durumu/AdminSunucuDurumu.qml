pragma ComponentBehavior: Bound
import QtQuick
import Norvik.Sistem
import Norvik.Ui
import Norvik.Gauge

// The server status page: a fixed dashboard of six resource cards with radial gauges
// in two sections. It asks the server nothing; each gauge's value and its percentage
// text are separate constants. The gauges run their opening movement each time the
// page is put on screen.
AdminSayfasi {
    id: sayfa
    objectName: "AdminSunucuDurumu"

    resim: "qrc:/assets/keral/sunucu.png"
    baslik: "Sunucu Durumu"
    durumlar: ["🟢 Her şey normal görünüyor"]

    readonly property var genelDurum: [{
            "baslik": "CPU",
            "deger": 20,
            "yuzde": "54%",
            "ayrinti": "4.2Ghz"
        }, {
            "baslik": "GPU",
            "deger": 42,
            "yuzde": "54%",
            "ayrinti": "2.4Ghz"
        }, {
            "baslik": "Ram",
            "deger": 24,
            "yuzde": "24%",
            "ayrinti": "128Gb / 16Gb"
        }, {
            "baslik": "VRam",
            "deger": 4,
            "yuzde": "4%",
            "ayrinti": "24Gb / 6Gb"
        }]
    readonly property var disk: [{
            "baslik": "Disk C:",
            "deger": 4,
            "yuzde": "4%",
            "ayrinti": "5Tb / 720Gb"
        }, {
            "baslik": "Veritabanı",
            "deger": 1,
            "yuzde": "1%",
            "ayrinti": "15Tb / 120Gb"
        }]

    readonly property norvikCardTheme kartTemasi: NorvikThemes.cardTheme({
            "backgroundColor": "white",
            "radius": 5,
            "shadowBlur": 4,
            "padding": 5,
            "constraints": {
                "maxWidth": 160
            },
            "crossAxisAlignment": "center"
        })
    readonly property norvikButtonTheme kucukYazi: NorvikThemes.buttonTheme({
            "fontSize": 10,
            "fontWeight": 200
        })
    readonly property norvikButtonTheme baslikTemasi: NorvikThemes.buttonTheme({
            "fontSize": 14,
            "fontWeight": 700,
            "radius": 3,
            "borderColor": "transparent",
            "padding": {
                "horizontal": 10,
                "vertical": 5
            }
        })
    readonly property norvikButtonTheme bolumTemasi: NorvikThemes.buttonTheme({
            "fontSize": 18
        })

    component KaynakKarti: NorvikCard {
        id: kart
        required property var modelData
        objectName: "KaynakKarti:" + modelData.baslik
        theme: sayfa.kartTemasi
        RadialGauge {
            objectName: "gosterge"
            value: kart.modelData.deger
            Accessible.name: kart.modelData.baslik
        }
        NorvikButton {
            objectName: "yuzde"
            theme: sayfa.kucukYazi
            text: kart.modelData.yuzde
        }
        NorvikButton {
            objectName: "ayrinti"
            theme: sayfa.kucukYazi
            text: kart.modelData.ayrinti
        }
        NorvikButton {
            objectName: "baslik"
            theme: sayfa.baslikTemasi
            text: kart.modelData.baslik
        }
    }

    NorvikButton {
        objectName: "GenelDurumBasligi"
        theme: sayfa.bolumTemasi
        text: "Genel Durum"
    }
    Flow {
        width: parent.width
        spacing: 5
        Repeater {
            model: sayfa.genelDurum
            delegate: KaynakKarti {
            }
        }
    }
    NorvikButton {
        objectName: "DiskBasligi"
        theme: sayfa.bolumTemasi
        text: "Disk"
    }
    Flow {
        width: parent.width
        spacing: 5
        Repeater {
            model: sayfa.disk
            delegate: KaynakKarti {
            }
        }
    }
}
