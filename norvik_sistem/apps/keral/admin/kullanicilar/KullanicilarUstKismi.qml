import QtQuick
import QtQuick.Controls.Basic as Basic
import Norvik.Accessibility
import Norvik.Sistem
import Norvik.Ui

// The top of the users page, the header of its grid: the page's title and status, the
// live totals, the list header with reload and add, the empty-list card, and the list
// area, which holds the progress card while the list request is busy (the user cards,
// right under it, cross-fade with it in a second).
Item {
    id: ust

    // The grid it heads, whose state it shows.
    required property KullaniciIzgarasi izgara

    width: izgara.sutunGenisligi
    // Without the column's space below: the cards follow the list area.
    height: sayfa.implicitHeight - izgara.kenar
    // Over the cards, which the progress card overlaps while they cross-fade.
    z: 2
    // First among the grid's items, so that Tab reaches the page's controls before the
    // cards: the grid makes the cards of a list already in before its header.
    Component.onCompleted: {
        const first = parent ? parent.children[0] : null;
        if (first && first !== this)
            stackBefore(first);
    }

    AdminSayfasi {
        id: sayfa
        x: -ust.izgara.kenar
        width: ust.izgara.sutunGenisligi + 2 * ust.izgara.kenar
        resim: "qrc:/assets/keral/arkadaslar.webp"
        baslik: "Kullanıcılar"
        durumlar: ["🟢 Her şey normal görünüyor", "💎 " + ust.izgara.sayi("soket_sayisi") + " adet bağlantı kanalı var var"]
        Flow {
            width: parent.width
            spacing: 5
            ToplamKarti {
                izgara: ust.izgara
                simge: "🧓  "
                anahtar: "kullanici"
                altYazi: "Toplam Kullanıcı"
            }
            ToplamKarti {
                izgara: ust.izgara
                simge: "🛰️ "
                anahtar: "aktif_kullanici"
                altYazi: "Online Kullanıcı"
            }
            ToplamKarti {
                izgara: ust.izgara
                simge: "🔌 "
                anahtar: "deaktif_kullanici"
                altYazi: "Deaktif Kullanıcı"
            }
            ToplamKarti {
                izgara: ust.izgara
                simge: "💎 "
                anahtar: "sistem_kullanici"
                altYazi: "Önemli Kullanıcı"
            }
        }

        Item {
            width: 1
            height: 10
        }

        // --- The list header.
        Item {
            width: parent.width
            height: Math.max(listeBasligi.height, dugmeler.height)
            NorvikButton {
                id: listeBasligi
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "Kullanıcı Listesi"
                theme: NorvikThemes.buttonTheme({
                        "fontSize": 18
                    })
            }
            Row {
                id: dugmeler
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                readonly property norvikButtonTheme tema: NorvikThemes.buttonTheme({
                        "backgroundColor": "white",
                        "fontSize": 14,
                        "radius": 15,
                        "padding": 3,
                        "elevation": 4
                    })
                NorvikButton {
                    objectName: "YenileDugmesi"
                    text: "♻"
                    theme: dugmeler.tema
                    Accessible.name: "Listeyi yenile"
                    // Busy while the list loads, as the progress card below shows.
                    AccessibleState.busy: ust.izgara.mesgul
                    onPressed: ust.izgara.kullaniciService.kullanicilariAl()
                }
                NorvikButton {
                    objectName: "EkleDugmesi"
                    text: "➕"
                    theme: dugmeler.tema
                    Accessible.name: "Kullanıcı ekle"
                    onPressed: ust.izgara.ekleIstendi()
                }
            }
        }

        // --- The empty-list card, while there is no user.
        Item {
            objectName: "BosListeAlani"
            width: parent.width
            height: bosKart.height
            visible: ust.izgara.kullaniciSayisi === 0
            NorvikCard {
                id: bosKart
                objectName: "BosListeKarti"
                anchors.horizontalCenter: parent.horizontalCenter
                theme: NorvikThemes.cardTheme({
                        "backgroundColor": "white",
                        "radius": 5,
                        "shadowBlur": 4,
                        "padding": 5,
                        "constraints": {
                            "maxWidth": 360
                        },
                        "crossAxisAlignment": "center"
                    })
                NorvikButton {
                    text: "👤"
                    theme: NorvikThemes.buttonTheme({
                            "fontSize": 64,
                            "fontWeight": 700
                        })
                }
                NorvikButton {
                    text: "Sisteminize Kayıtlı Hiç Kullanıcı Yok"
                    theme: NorvikThemes.buttonTheme({
                            "textColor": "black",
                            "fontSize": 16,
                            "fontWeight": 400
                        })
                }
                NorvikButton {
                    objectName: "HemenEkleDugmesi"
                    text: "➕ Hemen Ekle"
                    theme: NorvikThemes.buttonTheme({
                            "textColor": "white",
                            "backgroundColor": ust.izgara.mavi,
                            "borderColor": "transparent",
                            "fontSize": 14,
                            "radius": 3,
                            "padding": {
                                "horizontal": 10,
                                "vertical": 5
                            },
                            "fontWeight": 400,
                            "elevation": 3
                        })
                    // Reloads the list, like "♻".
                    onPressed: ust.izgara.kullaniciService.kullanicilariAl()
                }
            }
        }

        // --- The list area: the progress card, which the user cards (the grid's cells,
        // right under it) overlap while the two cross-fade. It takes room only while it
        // shows alone.
        Item {
            id: listeAlani
            objectName: "ListeAlani"
            width: parent.width
            height: mesgulKatmani.opacity > 0 && ust.izgara.kartOpakligi === 0 ? mesgulKatmani.height : 0

            Item {
                id: mesgulKatmani
                objectName: "MesgulKatmani"
                width: parent.width
                height: mesgulKarti.height
                opacity: ust.izgara.mesgul ? 1 : 0
                visible: opacity > 0
                Behavior on opacity  {
                    NumberAnimation {
                        duration: ust.izgara.gecis
                    }
                }
                NorvikCard {
                    id: mesgulKarti
                    objectName: "MesgulKarti"
                    anchors.horizontalCenter: parent.horizontalCenter
                    theme: NorvikThemes.cardTheme({
                            "backgroundColor": "transparent",
                            "shadowColor": "transparent",
                            "shadowBlur": 0,
                            "radius": 5,
                            "padding": 5,
                            "constraints": {
                                "maxWidth": 360
                            },
                            "crossAxisAlignment": "center"
                        })
                    Basic.BusyIndicator {
                        running: mesgulKatmani.visible
                        width: 40
                        height: 40
                    }
                    NorvikButton {
                        text: "Liste Alınıyor..."
                        theme: NorvikThemes.buttonTheme({
                                "textColor": "black",
                                "fontSize": 16,
                                "fontWeight": 400
                            })
                    }
                }
            }
        }
    }

    // --- A totals card: its prefix and the live count under its key, over its caption.
    component ToplamKarti: NorvikCard {
        id: kart
        property string simge
        property string anahtar
        property string altYazi
        // The totals come in with the socket's updates; the grid keeps them.
        required property KullaniciIzgarasi izgara
        objectName: "ToplamKarti:" + anahtar
        theme: NorvikThemes.cardTheme({
                "backgroundColor": "white",
                "radius": 5,
                "shadowBlur": 4,
                "padding": 5,
                "constraints": {
                    "maxWidth": 160
                },
                "crossAxisAlignment": "center"
            })
        NorvikButton {
            objectName: "sayi"
            text: kart.simge + kart.izgara.sayi(kart.anahtar)
            theme: NorvikThemes.buttonTheme({
                    "fontSize": 36,
                    "fontWeight": 700
                })
        }
        NorvikButton {
            objectName: "altYazi"
            text: kart.altYazi
            theme: NorvikThemes.buttonTheme({
                    "fontSize": 14,
                    "fontWeight": 700,
                    "textColor": kart.izgara.griYazi,
                    "borderColor": "transparent",
                    "radius": 3,
                    "padding": {
                        "horizontal": 10,
                        "vertical": 5
                    }
                })
        }
    }
}
