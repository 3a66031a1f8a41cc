pragma ComponentBehavior: Bound
import QtQuick
import Norvik.Router
import Norvik.Ui

// The title bar's horizontal menu: entries as wide as their labels, left-aligned, at most
// `maksGenislik` wide and scrolling sideways beyond that. An entry without sub-entries
// opens its route; one with sub-entries opens a popup of them under itself. From the
// keyboard each entry is a Tab stop: Enter, Space or Down chooses it, Left and Right
// move to the entry beside it.
// The menu is on the first frame and a popup is not: the popup (AltMenu.qml, which needs
// the Templates module) is built when an entry first opens it.
Flickable {
    id: menu

    property list<MenuKalem> menuItems
    property real maksGenislik: 550
    // The popup of sub-entries; until an entry first opens one, a closed stand-in.
    readonly property QtObject popup: _popup !== null ? _popup : closedPopup
    property QtObject _popup: null

    QtObject {
        id: closedPopup
        readonly property bool opened: false
        readonly property bool visible: false
        function close() {
        }
    }

    implicitHeight: 28
    height: 28
    width: Math.min(maksGenislik, contentWidth)
    contentWidth: row.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    // The entry at `index`, as a list view gives it.
    function itemAtIndex(index: int): Item {
        return tiles.itemAt(index);
    }
    // Lays the entries out now rather than at the next polish.
    function forceLayout(): void {
        row.forceLayout();
    }

    Accessible.role: Accessible.MenuBar
    Accessible.name: "Menü"

    // `fromKeyboard`: the popup of sub-entries opens with the focus on its first entry.
    function choose(entry, tile, fromKeyboard) {
        if (!entry)
            return;
        const subs = entry.subItems ?? [];
        if (subs.length === 0) {
            if (entry.route)
                Router.go(entry.route);
            return;
        }
        if (!_popup) {
            const component = Qt.createComponent("AltMenu.qml");
            if (component.status !== Component.Ready) {
                console.warn("sub-menu:", component.errorString());
                return;
            }
            _popup = component.createObject(menu);
        }
        _popup.entries = subs;
        _popup.parent = tile;
        _popup.x = 0;
        _popup.y = tile.height;
        _popup.focusFirst = fromKeyboard === true;
        _popup.open();
    }

    Row {
        id: row
        height: menu.height
        spacing: 12

        Repeater {
            id: tiles
            model: menu.menuItems

            delegate: Item {
                id: tile

                required property var modelData
                required property int index

                readonly property var entry: modelData
                readonly property alias contentItem: tileText
                // Pressed only while the pointer stays over the entry, as a button shows it.
                readonly property bool pressed: tileArea.containsPress
                readonly property bool hovered: tileArea.containsMouse

                // As wide as the label, but never wider than the menu may grow.
                width: Math.min(tileText.implicitWidth, menu.maksGenislik)
                height: menu.height
                activeFocusOnTab: true

                function beside(step: int): void {
                    const next = menu.itemAtIndex(tile.index + step);
                    if (next)
                        next.forceActiveFocus(step > 0 ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                }
                Keys.onReturnPressed: menu.choose(tile.entry, tile, true)
                Keys.onEnterPressed: menu.choose(tile.entry, tile, true)
                Keys.onSpacePressed: menu.choose(tile.entry, tile, true)
                Keys.onDownPressed: menu.choose(tile.entry, tile, true)
                Keys.onLeftPressed: beside(-1)
                Keys.onRightPressed: beside(1)

                Accessible.role: (entry?.subItems?.length ?? 0) > 0 ? Accessible.ButtonMenu : Accessible.MenuItem
                Accessible.name: entry?.label ?? ""
                Accessible.onPressAction: menu.choose(entry, tile)

                Text {
                    id: tileText
                    anchors.fill: parent
                    text: tile.entry?.label ?? ""
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    verticalAlignment: Text.AlignVCenter
                    color: tile.pressed ? "#805306" : NorvikPalette.grey900
                }
                MouseArea {
                    id: tileArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: menu.choose(tile.entry, tile)
                }
                // Within the bar's height, and at the menu's left edge within the menu: the menu
                // clips what lies outside it.
                NorvikFocusRing {
                    x: tile.index === 0 ? 0 : -NorvikFocus.ringOffset
                    y: 2
                    width: tile.width + NorvikFocus.ringOffset - x
                    height: tile.height - 4
                    radiusOfTarget: 1
                }
            }
        }
    }

    // Mouse wheels turn vertically; the menu scrolls sideways.
    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => {
            const step = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x;
            const maxX = Math.max(0, menu.contentWidth - menu.width);
            menu.contentX = Math.max(0, Math.min(maxX, menu.contentX - step / 2));
        }
    }
}
