import QtQuick
import QtQuick.Controls.Basic as Basic
import Norvik.Accessibility
import Norvik.Sistem
import Norvik.Ui

// The users page: the live totals, the list header with reload and add, the empty-list
// card, and the list area, which cross-fades in a second between the progress card
// (while the list request is busy) and the user cards.
//
// The page scrolls as one column inside the area's frame, but only the user cards on
// screen, and a row above and below, exist: the cards sit in a grid view that is kept
// over the visible part of the list's place and shown scrolled to match. A hundred
// thousand users cost a few rows of cards.
AdminSayfasi {
    id: sayfa
    objectName: "AdminKullanicilar"

    readonly property AdminKullanicilarDurumu durum: AdminKullanicilarDurumu {}
    readonly property KullaniciService kullaniciService: durum.kullaniciService
    readonly property var toplamlar: kullaniciService.toplamlar
    readonly property bool mesgul: kullaniciService.listeIstek ? kullaniciService.listeIstek.busy : false
    readonly property int kullaniciSayisi: kullaniciService.kullaniciSayisi

    readonly property color mavi: "#2196F3"
    readonly property color griYazi: "#73000000"  // black at 45 %
    readonly property int gecis: 1000

    resim: "qrc:/assets/keral/arkadaslar.webp"
    baslik: "Kullanıcılar"
    durumlar: ["🟢 Her şey normal görünüyor", "💎 " + sayi("soket_sayisi") + " adet bağlantı kanalı var var"]

    Component.onDestruction: durum.bitir()

    function sayi(anahtar: string): int {
        const n = toplamlar ? toplamlar[anahtar] : undefined
        return typeof n === "number" ? n : 0
    }

    function ekleDialogunuAc(): void {
        NorvikCoreService.dialogGoster(sayfa, ekleDialogu)
    }

    readonly property var beyazKart: NorvikThemes.cardTheme({ backgroundColor: "white", radius: 5, shadowBlur: 4, padding: 5 })

    // --- The totals cards.
    component ToplamKarti: NorvikCard {
        id: kart
        property string onEk
        property string anahtar
        property string altYazi
        objectName: "ToplamKarti:" + anahtar
        theme: NorvikThemes.cardTheme({ backgroundColor: "white", radius: 5, shadowBlur: 4, padding: 5,
                                        constraints: { maxWidth: 160 }, crossAxisAlignment: "center" })
        NorvikButton {
            objectName: "sayi"
            text: kart.onEk + sayfa.sayi(kart.anahtar)
            theme: NorvikThemes.buttonTheme({ fontSize: 36, fontWeight: 700 })
        }
        NorvikButton {
            objectName: "altYazi"
            text: kart.altYazi
            theme: NorvikThemes.buttonTheme({ fontSize: 14, fontWeight: 700, textColor: sayfa.griYazi,
                                               borderColor: "transparent", radius: 3,
                                               padding: { horizontal: 10, vertical: 5 } })
        }
    }

    Flow {
        width: parent.width
        spacing: 5
        ToplamKarti { onEk: "🧓  "; anahtar: "kullanici"; altYazi: "Toplam Kullanıcı" }
        ToplamKarti { onEk: "🛰️ "; anahtar: "aktif_kullanici"; altYazi: "Online Kullanıcı" }
        ToplamKarti { onEk: "🔌 "; anahtar: "deaktif_kullanici"; altYazi: "Deaktif Kullanıcı" }
        ToplamKarti { onEk: "💎 "; anahtar: "sistem_kullanici"; altYazi: "Önemli Kullanıcı" }
    }

    Item { width: 1; height: 10 }

    // --- The list header.
    Item {
        width: parent.width
        height: Math.max(listeBasligi.height, dugmeler.height)
        NorvikButton {
            id: listeBasligi
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Kullanıcı Listesi"
            theme: NorvikThemes.buttonTheme({ fontSize: 18 })
        }
        Row {
            id: dugmeler
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            readonly property var tema: NorvikThemes.buttonTheme({ backgroundColor: "white", fontSize: 14, radius: 15,
                                                                   padding: 3, elevation: 4 })
            NorvikButton {
                objectName: "YenileDugmesi"
                text: "♻"
                theme: dugmeler.tema
                Accessible.name: "Listeyi yenile"
                // Busy while the list loads, as the progress card below shows.
                AccessibleState.busy: sayfa.mesgul
                onPressed: sayfa.kullaniciService.kullanicilariAl()
            }
            NorvikButton {
                objectName: "EkleDugmesi"
                text: "➕"
                theme: dugmeler.tema
                Accessible.name: "Kullanıcı ekle"
                onPressed: sayfa.ekleDialogunuAc()
            }
        }
    }

    // --- The empty-list card, while there is no user.
    Item {
        objectName: "BosListeAlani"
        width: parent.width
        height: bosKart.height
        visible: sayfa.kullaniciSayisi === 0
        NorvikCard {
            id: bosKart
            objectName: "BosListeKarti"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: NorvikThemes.cardTheme({ backgroundColor: "white", radius: 5, shadowBlur: 4, padding: 5,
                                            constraints: { maxWidth: 360 }, crossAxisAlignment: "center" })
            NorvikButton { text: "👤"; theme: NorvikThemes.buttonTheme({ fontSize: 64, fontWeight: 700 }) }
            NorvikButton {
                text: "Sisteminize Kayıtlı Hiç Kullanıcı Yok"
                theme: NorvikThemes.buttonTheme({ textColor: "black", fontSize: 16, fontWeight: 400 })
            }
            NorvikButton {
                objectName: "HemenEkleDugmesi"
                text: "➕ Hemen Ekle"
                theme: NorvikThemes.buttonTheme({ textColor: "white", backgroundColor: sayfa.mavi,
                                                   borderColor: "transparent", fontSize: 14, radius: 3,
                                                   padding: { horizontal: 10, vertical: 5 }, fontWeight: 400,
                                                   elevation: 3 })
                // Reloads the list, like "♻".
                onPressed: sayfa.kullaniciService.kullanicilariAl()
            }
        }
    }

    // --- The list area: the progress card or the user cards, cross-fading.
    Item {
        id: listeAlani
        objectName: "ListeAlani"
        width: parent.width
        height: Math.max(mesgulKatmani.opacity > 0 ? mesgulKatmani.height : 0,
                         izgaraKatmani.opacity > 0 ? izgaraKatmani.height : 0)

        Item {
            id: mesgulKatmani
            objectName: "MesgulKatmani"
            width: parent.width
            height: mesgulKarti.height
            opacity: sayfa.mesgul ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: sayfa.gecis } }
            NorvikCard {
                id: mesgulKarti
                objectName: "MesgulKarti"
                anchors.horizontalCenter: parent.horizontalCenter
                theme: NorvikThemes.cardTheme({ backgroundColor: "transparent", shadowColor: "transparent",
                                                shadowBlur: 0, radius: 5, padding: 5,
                                                constraints: { maxWidth: 360 }, crossAxisAlignment: "center" })
                Basic.BusyIndicator { running: mesgulKatmani.visible; width: 40; height: 40 }
                NorvikButton {
                    text: "Liste Alınıyor..."
                    theme: NorvikThemes.buttonTheme({ textColor: "black", fontSize: 16, fontWeight: 400 })
                }
            }
        }

        KullaniciIzgarasi {
            id: izgaraKatmani
            objectName: "IzgaraKatmani"
            width: parent.width
            model: sayfa.kullaniciService.kullaniciModeli
            sayi: sayfa.kullaniciSayisi
            opacity: !sayfa.mesgul && sayfa.kullaniciSayisi > 0 ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: sayfa.gecis } }
        }
    }

    Component {
        id: ekleDialogu
        NorvikCard {
            objectName: "EkleDialogKarti"
            theme: NorvikThemes.cardTheme({
                backgroundColor: NorvikThemes.current.zuno?.cardColor ?? "white",
                border: { color: "#BDBDBD", width: 1 },
                shadowBlur: 0,
                radius: 5,
                padding: 10,
                margin: 10,
                constraints: { maxWidth: 320 }
            })
            KullaniciEkleForm { width: parent ? parent.width : 280 }
        }
    }
}
