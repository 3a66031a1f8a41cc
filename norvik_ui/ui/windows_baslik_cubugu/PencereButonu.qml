pragma ComponentBehavior: Bound
import QtQuick
import Norvik.Window
import Norvik.Ui

// A window button of the title bar: minimise, maximise or close, drawn as a dash, a
// square or a cross in the colours of its pointer state. A plain item with a mouse
// area: the title bar is on the first frame, and the Templates module would be loaded
// for it alone. A Tab stop that Enter or Space presses.
Item {
    id: control

    // "minimize", "maximize" or "close"
    property string kind: "minimize"
    property var colors: kind === "close" ? WindowButtonColors.closeButtonColors : WindowButtonColors.buttonColors
    // Pressed only while the pointer stays over the button, as a button shows it.
    readonly property bool pressed: area.containsPress
    readonly property bool hovered: area.containsMouse
    readonly property color backgroundColor: colors.background(hovered, pressed)
    readonly property color iconColor: colors.icon(hovered, pressed)

    signal clicked

    implicitWidth: WindowControl.buttonSize.width
    implicitHeight: WindowControl.buttonSize.height
    activeFocusOnTab: true
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Keys.onSpacePressed: control.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: kind === "minimize" ? "Küçült" : kind === "close" ? "Kapat" : WindowControl.maximized ? "Geri Yükle" : "Büyüt"
    Accessible.onPressAction: control.clicked()

    onClicked: {
        if (kind === "minimize")
            WindowControl.minimize();
        else if (kind === "maximize")
            WindowControl.maximizeOrRestore();
        else
            WindowControl.close();
    }

    Rectangle {
        anchors.fill: parent
        color: control.backgroundColor
    }

    // Icons 10 px across on whole pixels, so the 1 px strokes stay sharp.
    Item {
        anchors.fill: parent
        Rectangle {
            objectName: "dash"
            visible: control.kind === "minimize"
            x: Math.round((parent.width - width) / 2)
            y: Math.round(parent.height / 2)
            width: 10
            height: 1
            color: control.iconColor
        }
        Rectangle {
            objectName: "square"
            visible: control.kind === "maximize"
            x: Math.round((parent.width - width) / 2)
            y: Math.round((parent.height - height) / 2)
            width: 10
            height: 10
            color: "transparent"
            border.width: 1
            border.color: control.iconColor
        }
        Item {
            objectName: "cross"
            visible: control.kind === "close"
            x: Math.round((parent.width - width) / 2)
            y: Math.round((parent.height - height) / 2)
            width: 10
            height: 10
            Rectangle {
                anchors.centerIn: parent
                width: 13
                height: 1
                rotation: 45
                antialiasing: true
                color: control.iconColor
            }
            Rectangle {
                anchors.centerIn: parent
                width: 13
                height: 1
                rotation: -45
                antialiasing: true
                color: control.iconColor
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: control.clicked()
    }

    // Inside the button: the bar ends at the window's edges.
    NorvikFocusRing {
        x: 1
        y: 1
        width: control.width - 2
        height: control.height - 2
    }
}
