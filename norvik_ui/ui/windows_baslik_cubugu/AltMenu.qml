pragma ComponentBehavior: Bound
import QtQuick
import Norvik.Ui
import QtQuick.Templates as T
import Norvik.Router

// The horizontal menu's popup of sub-entries (`entries`, a list of MenuKalem), placed by
// the menu under the entry that opened it. A sub-entry with a route closes the popup and
// opens the route. From the keyboard: Up and Down move between the sub-entries, Enter or
// Space chooses one, Escape closes the popup; the focus goes back to the entry that
// opened it.
T.Popup {
    id: subMenu

    property var entries: []
    // Opened from the keyboard: the first sub-entry takes the focus.
    property bool focusFirst: false
    property Item _opener: null

    padding: 0
    margins: 0
    modal: false
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    focus: true

    onAboutToShow: _opener = parent ? parent.Window.activeFocusItem : null
    onOpened: {
        const first = repeater.itemAt(0);
        if (focusFirst && first)
            first.forceActiveFocus(Qt.TabFocusReason);
    }
    onClosed: {
        if (_opener && _opener.visible)
            _opener.forceActiveFocus(Qt.OtherFocusReason);
        _opener = null;
    }
    implicitWidth: Math.max(112, Math.min(280, column.implicitWidth))
    implicitHeight: column.implicitHeight

    background: Rectangle {
        color: "white"
        radius: 4
        border.color: NorvikPalette.black12
    }

    // A child of the popup's own content item, not its `contentItem`: the controls defer
    // creating that one, and an id inside it would undo the deferral.
    Column {
        id: column
        objectName: "altMenuKalemleri"
        anchors.fill: parent
        Accessible.role: Accessible.PopupMenu
        Accessible.name: "Alt menü"
        Repeater {
            id: repeater
            model: subMenu.entries
            T.ItemDelegate {
                id: item

                required property var modelData
                required property int index
                // Position of the sub-entry, as the popup's value.
                readonly property int value: index

                width: subMenu.width
                implicitWidth: implicitContentWidth + 24
                implicitHeight: 32
                padding: 0
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onUpPressed: repeater.itemAt(Math.max(0, index - 1)).forceActiveFocus(Qt.BacktabFocusReason)
                Keys.onDownPressed: repeater.itemAt(Math.min(repeater.count - 1, index + 1)).forceActiveFocus(Qt.TabFocusReason)

                Accessible.role: Accessible.MenuItem
                Accessible.name: modelData?.label ?? ""

                background: Rectangle {
                    color: item.pressed ? NorvikPalette.black12 : item.hovered ? "#0F000000" : "transparent"
                    border.width: item.visualFocus ? NorvikFocus.ringWidth : 0
                    border.color: NorvikFocus.ringColor
                }
                contentItem: Text {
                    text: item.modelData?.label ?? ""
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: NorvikPalette.grey900
                }

                onClicked: {
                    const route = modelData?.route ?? "";
                    subMenu.close();
                    if (route)
                        Router.go(route);
                }
            }
        }
    }
}
