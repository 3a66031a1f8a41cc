import QtQuick
import QtQuick.Templates as T
import Norvik.Window
import Norvik.Ui

// A window button of the title bar: minimise, maximise or close, drawn as a dash, a
// square or a cross in the colours of its pointer state.
T.AbstractButton {
    id: control

    // "minimize", "maximize" or "close"
    property string kind: "minimize"
    property var colors: kind === "close" ? WindowButtonColors.closeButtonColors
                                                           : WindowButtonColors.buttonColors
    readonly property color backgroundColor: colors.background(hovered, pressed)
    readonly property color iconColor: colors.icon(hovered, pressed)

    implicitWidth: WindowControl.buttonSize.width
    implicitHeight: WindowControl.buttonSize.height
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    Accessible.role: Accessible.Button
    Accessible.name: kind === "minimize" ? "Küçült"
                   : kind === "close" ? "Kapat"
                   : WindowControl.maximized ? "Geri Yükle" : "Büyüt"

    onClicked: {
        if (kind === "minimize")
            WindowControl.minimize()
        else if (kind === "maximize")
            WindowControl.maximizeOrRestore()
        else
            WindowControl.close()
    }

    background: Rectangle {
        color: control.backgroundColor
    }

    // Icons 10 px across on whole pixels, so the 1 px strokes stay sharp.
    contentItem: Item {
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
            Repeater {
                model: [45, -45]
                Rectangle {
                    required property int modelData
                    anchors.centerIn: parent
                    width: 13
                    height: 1
                    rotation: modelData
                    antialiasing: true
                    color: control.iconColor
                }
            }
        }
    }
}
