import QtQuick
import Norvik.Ui
import Norvik.Router
import Norvik.Sistem

// The settings home page: the header with one status line, and the card that leads to
// the update page. The card goes there as soon as the pointer goes down on it, even if
// it is then released elsewhere; nothing else on the page reacts.
AyarlarSayfasi {
    id: sayfa
    objectName: "AyarlarAnaSayfa"
    resim: "qrc:/assets/keral/ayarlar.png"
    baslik: "Ayarlar"
    durum: "🟢 Tüm Önerileri İncelediniz"

    readonly property string hedef: "/keral/uye/ayarlar/guncelleme"

    Item {
        width: parent.width
        height: kart.height

        NorvikCard {
            id: kart
            objectName: "guncellemeKarti"
            width: parent.width
            theme: NorvikThemes.cardTheme({
                    "shadowBlur": 0
                })

            NorvikButton {
                theme: NorvikThemes.buttonTheme({
                        "fontSize": 18
                    })
                text: "Güncelleme"
            }
            NorvikButton {
                theme: NorvikThemes.buttonTheme({
                        "fontSize": 12,
                        "fontWeight": 300
                    })
                text: "Sisteminizi Güncel Turun"
            }
        }

        // Inside the card's box (its margins are not the card).
        MouseArea {
            id: basma
            objectName: "guncellemeKartiBasma"
            x: kart.resolved.margin.left
            y: kart.resolved.margin.top
            width: kart.width - kart.resolved.margin.left - kart.resolved.margin.right
            height: kart.height - kart.resolved.margin.top - kart.resolved.margin.bottom
            cursorShape: Qt.PointingHandCursor
            activeFocusOnTab: true
            onPressed: Router.go(sayfa.hedef)
            Keys.onSpacePressed: Router.go(sayfa.hedef)
            Keys.onReturnPressed: Router.go(sayfa.hedef)
            Keys.onEnterPressed: Router.go(sayfa.hedef)

            Accessible.role: Accessible.Button
            Accessible.name: "Güncelleme"
            Accessible.description: "Sisteminizi Güncel Turun"
            Accessible.onPressAction: Router.go(sayfa.hedef)
        }
        NorvikFocusRing {
            target: basma
            radiusOfTarget: kart.resolved.radii.topLeft
        }
    }
}
