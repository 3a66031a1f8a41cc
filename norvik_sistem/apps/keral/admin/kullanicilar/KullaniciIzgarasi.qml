import QtQuick
import Norvik.Sistem
import Norvik.Ui

// The user cards, in rows that wrap, 5 apart: as tall as all their rows, while only the
// cards on screen (and a row above and below) exist. A grid view is kept over the part
// of this item that the enclosing scrolling frame shows, scrolled to match, so the page
// still scrolls as one column; the view makes and drops cards as they come and go.
Item {
    id: root

    property alias model: izgara.model
    // The number of users (rows of the model).
    property int sayi: 0

    readonly property real bosluk: 5
    readonly property real kartGenisligi: 170  // the card (160) with its margins
    readonly property real kartYuksekligi: 180 // the card (170) with its margins
    readonly property int sutunSayisi: Math.max(1, Math.floor((width + bosluk) / izgara.cellWidth))
    readonly property int satirSayisi: Math.ceil(sayi / sutunSayisi)

    readonly property var kartTemasi: NorvikThemes.cardTheme({
        backgroundColor: "white", radius: 5, shadowBlur: 4, padding: 5,
        constraints: { maxWidth: 160, minHeight: 150, maxHeight: 170 } })
    readonly property var resimTemasi: NorvikThemes.ovalResimTheme({ radius: 42, borderWidth: 7, borderColor: "#2196F3" })
    readonly property var isimTemasi: NorvikThemes.buttonTheme({ textColor: "#DD000000", backgroundColor: "transparent",
                                                                 fontSize: 12, fontWeight: 600, radius: 0, padding: 0 })

    implicitHeight: satirSayisi > 0 ? satirSayisi * izgara.cellHeight - bosluk : 0
    height: implicitHeight

    // The nearest scrolling frame around the page, if any.
    readonly property Item kaydirma: {
        for (let p = root.parent; p; p = p.parent)
            if (p.contentItem !== undefined && p.contentY !== undefined && p.flickableDirection !== undefined)
                return p
        return null
    }
    // Where this item's top lies in the frame's content. Reading each ancestor's y keeps
    // it right while the page moves in or the column above changes.
    readonly property real ustKenar: {
        if (!kaydirma)
            return 0
        let y = 0
        for (let p = root; p && p !== kaydirma.contentItem; p = p.parent)
            y += p.y
        return y
    }
    // The part of this item on screen, in its own coordinates.
    readonly property real gorunurUst: kaydirma ? Math.max(0, Math.min(height, kaydirma.contentY - ustKenar)) : 0
    readonly property real gorunurAlt: kaydirma ? Math.max(0, Math.min(height, kaydirma.contentY + kaydirma.height - ustKenar))
                                                : Math.min(height, 2000)

    // The view follows the part on screen. A long jump (a scroll bar dragged, End pressed)
    // starts the view afresh at the first row on screen: a view filling from the last row
    // it showed would make, and at once drop, every card in between.
    function izle(): void {
        const ust = root.gorunurUst
        const uzak = 2 * izgara.height + izgara.cellHeight
        if (root.sayi > 0 && Math.abs(izgara.originY + ust - izgara.contentY) > uzak) {
            const satir = Math.floor(ust / izgara.cellHeight)
            izgara.positionViewAtIndex(Math.min(root.sayi - 1, satir * root.sutunSayisi), GridView.Beginning)
        }
        izgara.contentY = izgara.originY + ust
    }
    onGorunurUstChanged: izle()

    GridView {
        id: izgara
        objectName: "Izgara"
        y: root.gorunurUst
        width: root.width + root.bosluk
        height: Math.max(1, root.gorunurAlt - root.gorunurUst)
        visible: root.gorunurAlt > root.gorunurUst
        interactive: false
        cellWidth: root.kartGenisligi + root.bosluk
        cellHeight: root.kartYuksekligi + root.bosluk
        // A row above and one below what shows, made ahead of the scrolling.
        cacheBuffer: cellHeight
        boundsBehavior: Flickable.StopAtBounds
        onOriginYChanged: root.izle()
        onCountChanged: root.izle()

        delegate: KullaniciKarti {
            kartTemasi: root.kartTemasi
            resimTemasi: root.resimTemasi
            isimTemasi: root.isimTemasi
        }
    }
}
