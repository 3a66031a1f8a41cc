import QtQuick
import Norvik.Sistem
import Norvik.Ui
import Norvik.Router

// The administrator side menu: the home button and the kit's icon, the user card with
// the pulsing crown and the power button, the name and the "Süper Yönetici" label, the
// two entries of the administrator area, and the contact and settings buttons.
BaseSolMenu {
    id: menu
    objectName: "AdminSolMenu"

    readonly property KeralService keralService: KeralService
    readonly property var kullanici: keralService.aktifKullanici

    readonly property color mavi: NorvikPalette.blue500
    readonly property color kirmizi: NorvikPalette.red500
    readonly property color sari: "#FFEB3B"

    function metin(deger: var): string {
        return deger === undefined || deger === null ? "" : String(deger);
    }

    ustKisim: Item {
        width: menu.width
        height: logo.height + 16
        RotaButonu {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "🏠"
            erisimAdi: "Ana sayfa"
            onek: "/keral/uye/ana-sayfa"
            hedef: "/keral/uye/ana-sayfa"
            icBosluk: 3
        }
        Image {
            id: logo
            anchors.centerIn: parent
            source: "qrc:/packages/norvik_ui/assets/core/icons/norvik-4.png"
            height: 32
            fillMode: Image.PreserveAspectFit
            Accessible.role: Accessible.Graphic
            Accessible.name: "Norvik"
        }
    }

    ortaKisim: Column {
        width: parent ? parent.width : 250

        Item {
            width: 1
            height: 5
        }

        // The user card: the picture, with the crown and the power button over its
        // top corners.
        Item {
            width: parent.width
            height: resim.height
            NorvikOvalResim {
                id: resim
                objectName: "ProfilResmi"
                anchors.horizontalCenter: parent.horizontalCenter
                imageUrl: menu.keralService.profilResmiAdresi
                theme: NorvikThemes.ovalResimTheme({
                        "radius": 36,
                        "borderWidth": 7,
                        "borderColor": menu.mavi
                    })
            }
            TacButonu {
                anchors.left: parent.left
                anchors.top: parent.top
            }
            NorvikButton {
                objectName: "GucButonu"
                anchors.right: parent.right
                anchors.top: parent.top
                theme: NorvikThemes.buttonTheme({
                        "fontSize": 14,
                        "radius": 5,
                        "padding": 3
                    })
                Accessible.name: "Giriş sayfasına dön"
                Text {
                    text: "\ue8ac" // power_settings_new
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: menu.kirmizi
                }
                // Only navigates: the user stays logged in.
                onPressed: Router.go("/keral/kisi/ana-sayfa")
            }
        }

        NorvikButton {
            objectName: "IsimSatiri"
            anchors.horizontalCenter: parent.horizontalCenter
            text: menu.metin(menu.kullanici ? menu.kullanici.isim : null) + " " + menu.metin(menu.kullanici ? menu.kullanici.soyIsim : null)
            theme: NorvikThemes.buttonTheme({
                    "textColor": NorvikPalette.black87,
                    "backgroundColor": "transparent",
                    "fontSize": 12,
                    "fontWeight": 600,
                    "radius": 0,
                    "padding": 0
                })
        }
        NorvikButton {
            objectName: "YetkiEtiketi"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Süper Yönetici"
            theme: NorvikThemes.buttonTheme({
                    "textColor": menu.sari,
                    "outlineColor": "black",
                    "outlineWidth": 2,
                    "backgroundColor": "transparent",
                    "fontSize": 12,
                    "fontWeight": 700,
                    "radius": 0,
                    "padding": 0
                })
        }

        Item {
            width: parent.width
            height: 4
            Rectangle {
                anchors.centerIn: parent
                width: parent.width
                height: 1
                color: NorvikPalette.black12
            }
        }
        Item {
            width: 1
            height: 5
        }

        Repeater {
            model: [{
                    "icon": "\ue871",
                    "title": "Ana pencere",
                    "onek": "/keral/admin/ana-sayfa",
                    "hedef": "/keral/admin/ana-sayfa"
                }, {
                    "icon": "\ue7ff",
                    "title": "Kullanıcılar",
                    "onek": "/keral/admin/kullanicilar",
                    "hedef": "/keral/admin/kullanicilar"
                }]
            delegate: SolMenuItem {
                required property var modelData
                objectName: "SolMenuItem:" + modelData.title
                width: parent ? parent.width : 250
                icon: modelData.icon
                title: modelData.title
                isSelected: Router.currentPath.startsWith(modelData.onek)
                onTap: Router.go(modelData.hedef)
            }
        }
    }

    altKisim: Item {
        width: menu.width
        height: Math.max(iletisim.height, ayarlar.height) + 16
        RotaButonu {
            id: iletisim
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "🎧"
            erisimAdi: "İletişim"
            onek: "/keral/uye/iletisim"
            hedef: "/keral/uye/iletisim"
            boyut: 16
            icBosluk: 5
        }
        RotaButonu {
            id: ayarlar
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "⚙️"
            erisimAdi: "Ayarlar"
            onek: "/keral/uye/ayarlar"
            hedef: "/keral/uye/ayarlar/ana-sayfa"
            boyut: 16
            icBosluk: 5
        }
    }
}
