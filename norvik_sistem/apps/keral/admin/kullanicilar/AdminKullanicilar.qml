import QtQuick
import QtQuick.Controls.Basic as Basic
import Norvik.Accessibility
import Norvik.Sistem
import Norvik.Ui

// The users page: the live totals, the list header with reload and add, the empty-list
// card, and the list area, which cross-fades in a second between the progress card
// (while the list request is busy) and the user cards.
// One scrolling view: a grid view of the user cards whose header is the rest of the page
// (the administrator pages' column), so only the cards on screen, and a row above and
// below, exist. A hundred thousand users cost a few rows of cards. The page scrolls by
// itself: the area's frame gives it its own height.
KendiKaydiranSayfa {
    id: sayfa
    objectName: "AdminKullanicilar"

    readonly property AdminKullanicilarDurumu durum: AdminKullanicilarDurumu {
    }
    readonly property KullaniciService kullaniciService: durum.kullaniciService
    readonly property var toplamlar: kullaniciService.toplamlar
    readonly property bool mesgul: kullaniciService.listeIstek ? kullaniciService.listeIstek.busy : false
    readonly property int kullaniciSayisi: kullaniciService.kullaniciSayisi

    readonly property color mavi: "#2196F3"
    readonly property color koyuYazi: "#DD000000" // black at 87 %
    readonly property color griYazi: "#73000000"  // black at 45 %
    readonly property int gecis: 1000

    // The column of the administrator pages: centred, at most 760 wide, 16 of space
    // around it.
    readonly property real kenar: 16
    readonly property real sutunGenisligi: Math.max(0, Math.min(760, width) - 2 * kenar)
    readonly property real bosluk: 5

    // The user cards fade in when the list is in and out when it is asked for again; the
    // grid holds the model only while they show, so the progress card alone takes the
    // list area meanwhile.
    readonly property bool kartlarGorunsun: !mesgul && kullaniciSayisi > 0
    property real kartOpakligi: kartlarGorunsun ? 1 : 0
    Behavior on kartOpakligi  {
        NumberAnimation {
            duration: sayfa.gecis
        }
    }

    Component.onDestruction: durum.bitir()

    function sayi(anahtar: string): int {
        const n = toplamlar ? toplamlar[anahtar] : undefined;
        return typeof n === "number" ? n : 0;
    }

    function ekleDialogunuAc(): void {
        NorvikCoreService.dialogGoster(sayfa, ekleDialogu);
    }

    readonly property var kartTemasi: NorvikThemes.cardTheme({
            "backgroundColor": "white",
            "radius": 5,
            "shadowBlur": 4,
            "padding": 5,
            "constraints": {
                "maxWidth": 160,
                "minHeight": 150,
                "maxHeight": 170
            }
        })
    readonly property var resimTemasi: NorvikThemes.ovalResimTheme({
            "radius": 42,
            "borderWidth": 7,
            "borderColor": "#2196F3"
        })
    readonly property var isimTemasi: NorvikThemes.buttonTheme({
            "textColor": sayfa.koyuYazi,
            "backgroundColor": "transparent",
            "fontSize": 12,
            "fontWeight": 600,
            "radius": 0,
            "padding": 0
        })

    GridView {
        id: izgara
        objectName: "Izgara"
        anchors.fill: parent
        boundsBehavior: Flickable.DragAndOvershootBounds
        // The cells fill the column (and the 5 of space after its last card), centred.
        leftMargin: (width - sayfa.sutunGenisligi) / 2
        rightMargin: leftMargin - sayfa.bosluk
        // A margin that grows leaves the content where it was, at the old margin: the
        // column would sit at the left when the page is first laid out narrower than it
        // ends. The grid never scrolls sideways, so its content starts at the margin.
        onLeftMarginChanged: contentX = -leftMargin
        bottomMargin: sayfa.kenar
        cellWidth: 170 + sayfa.bosluk  // the card (160) with its margins
        cellHeight: 180 + sayfa.bosluk // the card (170) with its margins
        // A row above and one below what shows, made ahead of the scrolling.
        cacheBuffer: cellHeight
        model: sayfa.kartlarGorunsun || sayfa.kartOpakligi > 0 ? sayfa.kullaniciService.kullaniciModeli : null

        // The grid gives its current item the focus whenever cards come in, and so takes
        // it from the header's control a person is on (Return on "♻" would then reach a
        // card). The cards are reached with Tab, never as the current item: the focus
        // goes back to the control that had it, once the grid is done with its change.
        property Item sonOdak: null
        function icinde(item: Item): bool {
            for (let i = item; i; i = i.parent) {
                if (i === izgara)
                    return true;
            }
            return false;
        }
        function odakDegisti(odak: Item): void {
            if (!odak)
                return;
            if (odak !== currentItem) {
                if (icinde(odak))
                    sonOdak = odak;
                return;
            }
            const geri = sonOdak;
            Qt.callLater(() => {
                    if (geri && icinde(geri))
                        geri.forceActiveFocus();
                    izgara.currentIndex = -1;
                });
        }
        Connections {
            target: izgara.Window.window
            function onActiveFocusItemChanged() {
                izgara.odakDegisti(izgara.Window.activeFocusItem);
            }
        }

        header: Item {
            width: sayfa.sutunGenisligi
            // Without the column's space below: the cards follow the list area.
            height: ust.implicitHeight - sayfa.kenar
            // Over the cards, which the progress card overlaps while they cross-fade.
            z: 2
            // First among the grid's items, so that Tab reaches the page's controls before
            // the cards: the grid makes the cards of a list already in before its header.
            Component.onCompleted: {
                const first = parent ? parent.children[0] : null;
                if (first && first !== this)
                    stackBefore(first);
            }
            AdminSayfasi {
                id: ust
                x: -sayfa.kenar
                width: sayfa.sutunGenisligi + 2 * sayfa.kenar
                resim: "qrc:/assets/keral/arkadaslar.webp"
                baslik: "Kullanıcılar"
                durumlar: ["🟢 Her şey normal görünüyor", "💎 " + sayfa.sayi("soket_sayisi") + " adet bağlantı kanalı var var"]
                Flow {
                    width: parent.width
                    spacing: 5
                    ToplamKarti {
                        simge: "🧓  "
                        anahtar: "kullanici"
                        altYazi: "Toplam Kullanıcı"
                    }
                    ToplamKarti {
                        simge: "🛰️ "
                        anahtar: "aktif_kullanici"
                        altYazi: "Online Kullanıcı"
                    }
                    ToplamKarti {
                        simge: "🔌 "
                        anahtar: "deaktif_kullanici"
                        altYazi: "Deaktif Kullanıcı"
                    }
                    ToplamKarti {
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
                        readonly property var tema: NorvikThemes.buttonTheme({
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
                                    "backgroundColor": sayfa.mavi,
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
                            onPressed: sayfa.kullaniciService.kullanicilariAl()
                        }
                    }
                }

                // --- The list area: the progress card, which the user cards (the grid's
                // cells, right under it) overlap while the two cross-fade. It takes room
                // only while it shows alone.
                Item {
                    id: listeAlani
                    objectName: "ListeAlani"
                    width: parent.width
                    height: mesgulKatmani.opacity > 0 && sayfa.kartOpakligi === 0 ? mesgulKatmani.height : 0

                    Item {
                        id: mesgulKatmani
                        objectName: "MesgulKatmani"
                        width: parent.width
                        height: mesgulKarti.height
                        opacity: sayfa.mesgul ? 1 : 0
                        visible: opacity > 0
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: sayfa.gecis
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
        }

        delegate: KullaniciKarti {
            opacity: sayfa.kartOpakligi
            visible: opacity > 0
            kartTemasi: sayfa.kartTemasi
            resimTemasi: sayfa.resimTemasi
            isimTemasi: sayfa.isimTemasi
        }
    }

    // --- The totals cards.
    component ToplamKarti: NorvikCard {
        id: kart
        property string simge
        property string anahtar
        property string altYazi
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
            text: kart.simge + sayfa.sayi(kart.anahtar)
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
                    "textColor": sayfa.griYazi,
                    "borderColor": "transparent",
                    "radius": 3,
                    "padding": {
                        "horizontal": 10,
                        "vertical": 5
                    }
                })
        }
    }

    Component {
        id: ekleDialogu
        NorvikCard {
            objectName: "EkleDialogKarti"
            theme: NorvikThemes.cardTheme({
                    "backgroundColor": NorvikThemes.current.zuno?.cardColor ?? "white",
                    "border": {
                        "color": "#BDBDBD",
                        "width": 1
                    },
                    "shadowBlur": 0,
                    "radius": 5,
                    "padding": 10,
                    "margin": 10,
                    "constraints": {
                        "maxWidth": 320
                    }
                })
            KullaniciEkleForm {
                width: parent ? parent.width : 280
            }
        }
    }
}
