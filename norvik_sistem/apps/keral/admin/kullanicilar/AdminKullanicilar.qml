import QtQuick
import Norvik.Sistem
import Norvik.Ui

// The users page: one scrolling view, the grid of user cards with the rest of the page
// (totals, list header, empty-list and progress cards) as its header, and the add-user
// dialog. The page owns its state (the list and the socket's totals) for as long as it
// shows. It scrolls by itself: the area's frame gives it its own height.
KendiKaydiranSayfa {
    id: sayfa
    objectName: "AdminKullanicilar"

    readonly property AdminKullanicilarDurumu durum: AdminKullanicilarDurumu {
    }

    Component.onDestruction: durum.bitir()

    function ekleDialogunuAc(): void {
        NorvikCoreService.dialogGoster(sayfa, ekleDialogu);
    }

    KullaniciIzgarasi {
        anchors.fill: parent
        kullaniciService: sayfa.durum.kullaniciService
        onEkleIstendi: sayfa.ekleDialogunuAc()

        // The header and the cards reach the grid through the attached view, typed, as
        // they are made outside this page's scope.
        header: KullanicilarUstKismi {
            izgara: GridView.view as KullaniciIzgarasi
        }
        delegate: KullaniciKarti {
            readonly property KullaniciIzgarasi izgara: GridView.view as KullaniciIzgarasi
            opacity: izgara.kartOpakligi
            visible: opacity > 0
            kartTemasi: izgara.kartTemasi
            resimTemasi: izgara.resimTemasi
            isimTemasi: izgara.isimTemasi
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
