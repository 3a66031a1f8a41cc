import QtQuick
import Norvik.Sistem
import Norvik.Ui

// The users page's one scrolling view: the grid of user cards, whose header (the page's
// top: totals, list header, empty-list and progress cards) and cards the page sets. It
// holds what they read, typed, so that they reach it through the grid's attached
// `GridView.view` and not through the page's ids.
// Only the cards on screen, and a row above and below, exist: a hundred thousand users
// cost a few rows of cards.
GridView {
    id: izgara

    required property KullaniciService kullaniciService
    // A person asked to add a user (the "➕" of the list header).
    signal ekleIstendi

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
            duration: izgara.gecis
        }
    }

    function sayi(anahtar: string): int {
        const n = toplamlar ? toplamlar[anahtar] : undefined;
        return typeof n === "number" ? n : 0;
    }

    // Shared by every card, made once.
    readonly property norvikCardTheme kartTemasi: NorvikThemes.cardTheme({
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
    readonly property norvikOvalResimTheme resimTemasi: NorvikThemes.ovalResimTheme({
            "radius": 42,
            "borderWidth": 7,
            "borderColor": "#2196F3"
        })
    readonly property norvikButtonTheme isimTemasi: NorvikThemes.buttonTheme({
            "textColor": izgara.koyuYazi,
            "backgroundColor": "transparent",
            "fontSize": 12,
            "fontWeight": 600,
            "radius": 0,
            "padding": 0
        })

    objectName: "Izgara"
    boundsBehavior: Flickable.DragAndOvershootBounds
    // The cells fill the column (and the 5 of space after its last card), centred.
    leftMargin: (width - sutunGenisligi) / 2
    rightMargin: leftMargin - bosluk
    // A margin that grows leaves the content where it was, at the old margin: the
    // column would sit at the left when the page is first laid out narrower than it
    // ends. The grid never scrolls sideways, so its content starts at the margin.
    onLeftMarginChanged: contentX = -leftMargin
    bottomMargin: kenar
    cellWidth: 170 + bosluk  // the card (160) with its margins
    cellHeight: 180 + bosluk // the card (170) with its margins
    // A row above and one below what shows, made ahead of the scrolling.
    cacheBuffer: cellHeight
    model: kartlarGorunsun || kartOpakligi > 0 ? kullaniciService.kullaniciModeli : null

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
}
