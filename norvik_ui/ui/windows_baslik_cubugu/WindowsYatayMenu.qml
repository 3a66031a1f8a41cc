import QtQuick
import QtQuick.Templates as T
import Norvik.Router
import Norvik.Ui

// The title bar's horizontal menu: entries as wide as their labels, left-aligned, at most
// `maksGenislik` wide and scrolling sideways beyond that. An entry without sub-entries
// opens its route; one with sub-entries opens a popup of them under itself.
ListView {
    id: menu

    property list<MenuKalem> menuItems
    property real maksGenislik: 550
    // The popup of sub-entries currently open, if any (null otherwise).
    readonly property alias popup: subMenu

    implicitHeight: 28
    height: 28
    width: Math.min(maksGenislik, contentWidth)
    orientation: ListView.Horizontal
    spacing: 12
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: menuItems

    Accessible.role: Accessible.MenuBar
    Accessible.name: "Menü"

    function choose(entry, tile) {
        if (!entry)
            return
        const subs = entry.subItems ?? []
        if (subs.length === 0) {
            if (entry.route)
                Router.go(entry.route)
            return
        }
        subMenu.entries = subs
        subMenu.parent = tile
        subMenu.x = 0
        subMenu.y = tile.height
        subMenu.open()
    }

    delegate: T.AbstractButton {
        id: tile

        required property var modelData
        required property int index

        readonly property var entry: modelData

        // As wide as the label, but never wider than the menu may grow.
        width: Math.min(tileText.implicitWidth, menu.maksGenislik)
        height: menu.height
        padding: 0
        hoverEnabled: true
        focusPolicy: Qt.NoFocus

        Accessible.role: (entry?.subItems?.length ?? 0) > 0 ? Accessible.ButtonMenu : Accessible.MenuItem
        Accessible.name: entry?.label ?? ""

        contentItem: Text {
            id: tileText
            text: tile.entry?.label ?? ""
            font.pixelSize: 12
            font.weight: Font.Medium
            elide: Text.ElideRight
            maximumLineCount: 1
            verticalAlignment: Text.AlignVCenter
            color: tile.pressed ? "#805306" : "#212121"
        }
        background: Item {}

        onClicked: menu.choose(entry, tile)
    }

    // Mouse wheels turn vertically; the menu scrolls sideways.
    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => {
            const step = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
            const maxX = Math.max(0, menu.contentWidth - menu.width)
            menu.contentX = Math.max(0, Math.min(maxX, menu.contentX - step / 2))
        }
    }

    T.Popup {
        id: subMenu

        property var entries: []

        padding: 0
        margins: 0
        modal: false
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        implicitWidth: Math.max(112, Math.min(280, column.implicitWidth))
        implicitHeight: column.implicitHeight

        background: Rectangle {
            color: "white"
            radius: 4
            border.color: "#1F000000"
        }

        contentItem: Column {
            id: column
            Accessible.role: Accessible.PopupMenu
            Accessible.name: "Alt menü"
            Repeater {
                model: subMenu.entries
                T.ItemDelegate {
                    id: item

                    required property var modelData
                    required property int index
                    // Position of the sub-entry, as the popup's value.
                    readonly property int value: index

                    width: subMenu.width
                    implicitWidth: itemText.implicitWidth + 24
                    implicitHeight: 32
                    padding: 0
                    hoverEnabled: true
                    focusPolicy: Qt.NoFocus

                    Accessible.role: Accessible.MenuItem
                    Accessible.name: modelData?.label ?? ""

                    background: Rectangle {
                        color: item.pressed ? "#1F000000" : item.hovered ? "#0F000000" : "transparent"
                    }
                    contentItem: Text {
                        id: itemText
                        text: item.modelData?.label ?? ""
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: "#212121"
                    }

                    onClicked: {
                        const route = modelData?.route ?? ""
                        subMenu.close()
                        if (route)
                            Router.go(route)
                    }
                }
            }
        }
    }
}
