import QtQuick
import Norvik.Ui

// A framed message with a large emoji over its top-left corner. A fixed look: no theme.
//   text   the message
//   emoji  one emoji (or a short text) shown at size 40
Item {
    id: root

    property string text
    property string emoji

    // Read out as its message; the emoji only decorates it.
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    implicitWidth: message.implicitWidth + 46 + 16
    implicitHeight: 20 + message.implicitHeight + 12 + 12

    NorvikBox {
        id: box
        objectName: "box"
        y: 20
        width: root.width
        height: root.height - 20
        color: "#3382B1FF"   // blue accent 100 at opacity 0.2
        radii: 8
        border: ({
                "color": NorvikPalette.blueAccent200,
                "width": 1
            })
        shadows: [{
                "color": "#339E9E9E",
                "offsetX": 3,
                "offsetY": 3,
                "blurRadius": 10,
                "spreadRadius": 5
            }]

        Text {
            id: message
            objectName: "message"
            x: 46
            y: 12
            width: Math.max(0, box.width - 46 - 16)
            text: root.text
            color: "#2962FF"
            font.pixelSize: 12
            font.weight: 500
            font.letterSpacing: 0
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
    }

    // Over the corner, not clipped.
    Item {
        objectName: "emojiArea"
        x: 0
        y: -10
        width: 80
        height: 80

        Text {
            objectName: "emoji"
            text: root.emoji
            font.pixelSize: 40
        }
    }
}
