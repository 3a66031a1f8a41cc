import QtQuick
import Norvik.Sistem
import Norvik.Ui
import Norvik.Router

// The member side menu: who is logged in, quick buttons, the live status strip, the
// member area's entries and the footer buttons.
BaseSolMenu {
    id: menu
    objectName: "SolMenu"

    readonly property SolMenuState menuState: SolMenuState {
    }
    readonly property var kullanici: menuState.keralService.aktifKullanici

    // Removal ends the subscription before the object itself goes.
    Component.onDestruction: menuState.bitir()

    function metin(deger) {
        return deger === undefined || deger === null ? "" : String(deger);
    }
    function sayi(tur) {
        const n = menu.menuState.deviceCounts[tur];
        return n === undefined ? 0 : n;
    }

    // A status chip: an icon, then a second icon or a short text, white on its colour.
    component Cip: NorvikButton {
        id: cip
        property string simge
        property string isaret
        property string yazi
        property color renk
        // Only the size and the colour: the shape is the button's own (radius 15).
        theme: NorvikThemes.buttonTheme({
                "backgroundColor": cip.renk,
                "fontSize": 11
            })
        Row {
            spacing: 1
            Text {
                text: cip.simge
                font.family: "Material Icons"
                font.pixelSize: 13
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                visible: cip.isaret !== ""
                text: cip.isaret
                font.family: "Material Icons"
                font.pixelSize: 13
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                visible: cip.yazi !== ""
                text: cip.yazi
                font.pixelSize: 11
                font.bold: true
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    readonly property color yesil: NorvikPalette.green500
    readonly property color kirmizi: NorvikPalette.red500
    readonly property color mavi: NorvikPalette.blue500

    ustKisim: Image {
        source: "qrc:/packages/norvik_ui/assets/core/icons/norvik-4.png"
        height: 32
        fillMode: Image.PreserveAspectFit
    }

    ortaKisim: Column {
        width: parent ? parent.width : 250

        // The user card.
        Item {
            width: parent.width
            height: resim.height + 8
            NorvikOvalResim {
                id: resim
                objectName: "ProfilResmi"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: 4
                imageUrl: menu.menuState.keralService.profilResmiAdresi
                Accessible.role: Accessible.Graphic
                Accessible.name: "Profil resmi"
                theme: NorvikThemes.ovalResimTheme({
                        "radius": 36,
                        "borderColor": menu.mavi,
                        "borderWidth": 7
                    })
            }
            RotaButonu {
                anchors.left: parent.left
                anchors.top: parent.top
                text: "👑"
                Accessible.name: "Yönetim"
                onek: "/keral/admin"
                hedef: "/keral/admin/ana-sayfa"
            }
            NorvikButton {
                objectName: "CikisButonu"
                anchors.right: parent.right
                anchors.top: parent.top
                theme: NorvikThemes.buttonTheme({
                        "backgroundColor": "transparent"
                    })
                Accessible.name: "Çıkış"
                Text {
                    text: "\ue879"
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: menu.kirmizi
                }
                onPressed: menu.menuState.keralService.cikisYap()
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
                    "fontWeight": 600
                })
        }

        Flickable {
            width: parent.width
            height: 36
            contentWidth: hizli.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: hizli
                x: Math.max(0, (parent.parent.width - width) / 2)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                RotaButonu {
                    text: "👬"
                    onek: "/keral/uye/kullanici/arkadaslar"
                    hedef: onek
                    Accessible.name: "Arkadaşlar"
                }
                RotaButonu {
                    text: "💬"
                    onek: "/keral/uye/kullanici/mesajlar"
                    hedef: onek
                    Accessible.name: "Mesajlar"
                }
                RotaButonu {
                    text: "🔔"
                    onek: "/keral/uye/kullanici/bildirimler"
                    hedef: onek
                    Accessible.name: "Bildirimler"
                }
            }
        }

        Item {
            width: parent.width
            height: 24
            Row {
                objectName: "DurumSeridi"
                anchors.centerIn: parent
                spacing: 3
                // Six chips outgrow the menu once counts reach two digits: the strip
                // shrinks as a whole rather than losing its last chip off the edge.
                scale: Math.min(1, (parent.width - 4) / Math.max(1, implicitWidth))
                Cip {
                    objectName: "Cip1"
                    simge: "\ue63e"
                    isaret: NorvikCoreService.internetBagli ? "\ue5ca" : "\ue5cd"
                    renk: NorvikCoreService.internetBagli ? menu.yesil : menu.kirmizi
                    Accessible.name: NorvikCoreService.internetBagli ? "İnternet bağlı" : "İnternet bağlı değil"
                }
                Cip {
                    objectName: "Cip2"
                    simge: "\uea0b"
                    isaret: NorvikCoreService.wsBagli ? "\ue5ca" : "\ue5cd"
                    renk: NorvikCoreService.wsBagli ? menu.yesil : menu.kirmizi
                    Accessible.name: NorvikCoreService.wsBagli ? "Sunucu bağlantısı var" : "Sunucu bağlantısı yok"
                }
                Cip {
                    objectName: "Cip3"
                    simge: "\uef5b"
                    yazi: " (" + menu.sayi("desktop") + ")"
                    renk: menu.mavi
                    Accessible.name: "Bağlı masaüstü cihazlar" + yazi
                }
                Cip {
                    objectName: "Cip4"
                    simge: "\ue32c"
                    yazi: " (" + menu.sayi("mobile") + ")"
                    renk: menu.mavi
                    Accessible.name: "Bağlı mobil cihazlar" + yazi
                }
                Cip {
                    objectName: "Cip5"
                    simge: "\ue322"
                    yazi: " (0)"
                    renk: menu.mavi
                    Accessible.name: "Bağlı gömülü cihazlar" + yazi
                }
                Cip {
                    objectName: "Cip6"
                    simge: "\uf049"
                    yazi: " (0)"
                    renk: menu.mavi
                    Accessible.name: "Bağlı makineler" + yazi
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(0, 0, 0, 0.12)
        }

        Repeater {
            model: [{
                    "icon": "\uef3d",
                    "title": "Admin Paneli",
                    "onek": "/keral/uye/admin",
                    "hedef": "/keral/uye/admin/ana-sayfa",
                    "yonetici": true
                }, {
                    "icon": "\ue871",
                    "title": "Ana pencere",
                    "onek": "/keral/uye/ana-sayfa",
                    "hedef": "/keral/uye/ana-sayfa"
                }, {
                    "icon": "\ueb88",
                    "title": "Stoklar",
                    "onek": "/keral/uye/stoklar",
                    "hedef": "/keral/uye/stoklar/ana-sayfa"
                }, {
                    "icon": "\ue7fd",
                    "title": "Pdks",
                    "onek": "/keral/uye/pdks",
                    "hedef": "/keral/uye/pdks"
                }, {
                    "icon": "\ue8ab",
                    "title": "Projeler",
                    "onek": "/keral/uye/projeler",
                    "hedef": "/keral/uye/projeler"
                }]
            delegate: SolMenuItem {
                required property var modelData
                objectName: "SolMenuItem:" + modelData.title
                width: parent ? parent.width : 250
                readonly property bool gosterilir: !modelData.yonetici || menu.menuState.keralService.superYonetici
                visible: gosterilir
                height: gosterilir ? implicitHeight : 0
                icon: modelData.icon
                title: modelData.title
                isSelected: Router.currentPath.startsWith(modelData.onek)
                onTap: Router.go(modelData.hedef)
            }
        }
    }

    altKisim: Item {
        width: menu.width
        height: 40
        RotaButonu {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "🎧"
            onek: "/keral/uye/iletisim"
            hedef: onek
            boyut: 16
            Accessible.name: "İletişim"
        }
        RotaButonu {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "⚙️"
            onek: "/keral/uye/ayarlar"
            hedef: "/keral/uye/ayarlar/ana-sayfa"
            boyut: 16
            Accessible.name: "Ayarlar"
        }
    }
}
