import QtQuick
import Norvik.Ui

// One navigation entry of a side menu: its icon and title, white while its page is
// shown, otherwise shaded while pressed or hovered. From the keyboard: a Tab stop that
// Enter or Space opens, and Up and Down move to the entry above or below.
Item {
    id: root

    property string icon        // a Material Icons glyph
    property string title
    property bool isSelected: false
    signal tap
    // Marks the entries among their siblings, for the arrow keys.
    readonly property bool solMenuGirdisi: true

    // A tap in progress, and the pointer over the entry.
    readonly property bool isPressed: tapHandler.pressed
    readonly property bool isHovered: hoverHandler.hovered

    readonly property color arkaPlan: isSelected ? "white" : isPressed ? Qt.rgba(0, 0, 0, 0.05) : isHovered ? Qt.rgba(1, 1, 1, 0.15) : "transparent"

    implicitWidth: 250
    implicitHeight: 44
    activeFocusOnTab: true

    // The next shown entry below (or above) this one, or null.
    function komsu(asagi: bool): Item {
        const kardesler = parent ? parent.children : [];
        let i = 0;
        while (i < kardesler.length && kardesler[i] !== root)
            ++i;
        for (let j = i + (asagi ? 1 : -1); j >= 0 && j < kardesler.length; j += asagi ? 1 : -1) {
            const k = kardesler[j];
            if (k.solMenuGirdisi === true && k.visible)
                return k;
        }
        return null;
    }

    Keys.onReturnPressed: root.tap()
    Keys.onEnterPressed: root.tap()
    Keys.onSpacePressed: root.tap()
    Keys.onUpPressed: event => {
        const k = komsu(false);
        if (k)
            k.forceActiveFocus(Qt.BacktabFocusReason);
        event.accepted = k !== null;
    }
    Keys.onDownPressed: event => {
        const k = komsu(true);
        if (k)
            k.forceActiveFocus(Qt.TabFocusReason);
        event.accepted = k !== null;
    }

    Accessible.role: Accessible.MenuItem
    Accessible.name: title
    Accessible.selected: isSelected
    Accessible.onPressAction: root.tap()

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 6
        color: root.arkaPlan
        Behavior on color  {
            ColorAnimation {
                duration: 100
            }
        }
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 12
        spacing: 12
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.icon
            font.family: "Material Icons"
            font.pixelSize: 24
            color: NorvikPalette.black87
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font.pixelSize: 14
            font.weight: Font.Medium
            color: NorvikPalette.black87
        }
    }

    HoverHandler {
        id: hoverHandler
        cursorShape: Qt.PointingHandCursor
    }
    // Dragging past the threshold cancels the tap: the shade goes and tap() is not sent.
    TapHandler {
        id: tapHandler
        gesturePolicy: TapHandler.DragThreshold
        onTapped: root.tap()
    }

    // Inside the entry: the one below covers what would lie outside it.
    NorvikFocusRing {
        radiusOfTarget: background.radius
        offset: -2
    }
}
