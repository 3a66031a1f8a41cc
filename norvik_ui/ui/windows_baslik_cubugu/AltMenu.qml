import QtQuick
import Norvik.Ui
import QtQuick.Templates as T
import Norvik.Router

// The horizontal menu's popup of sub-entries (`entries`, a list of MenuKalem), placed by
// the menu under the entry that opened it. A sub-entry with a route closes the popup and
// opens the route.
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
        border.color: NorvikPalette.black12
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
                    color: item.pressed ? NorvikPalette.black12 : item.hovered ? "#0F000000" : "transparent"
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
                    color: NorvikPalette.grey900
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
