import QtQuick
import Norvik.Ui

// The application's own title bar: logo and horizontal menu at the left, the title in a
// blue label in the middle, the window buttons at the right. Logo and title label move
// the window.
Item {
    id: root
    objectName: "WindowsUygulamaBaslik"

    property string title
    property alias menuItems: menu.menuItems

    implicitWidth: 800
    implicitHeight: 28
    height: 28

    Accessible.role: Accessible.TitleBar
    Accessible.name: title

    // Shadows come from the kit's own box: a shader effect would make even the software
    // scene graph open an OpenGL context, which costs more memory than the whole window.
    readonly property var _shadow: [{
            "color": "#66000000",
            "offsetX": 1.1,
            "offsetY": 1.1,
            "blurRadius": 10
        }]

    NorvikBox {
        id: bar
        anchors.fill: parent
        color: "white"
        shadows: root._shadow
    }

    Row {
        id: leftRow
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        // Keeps the first entry's text off the logo.
        spacing: 6

        PencereSurukleAlani {
            objectName: "logoDragArea"
            width: logo.width
            height: parent.height
            Accessible.name: "Logo"

            Image {
                id: logo
                objectName: "logo"
                anchors.verticalCenter: parent.verticalCenter
                height: 22
                // Until the picture has loaded, keep a square place for it.
                width: status === Image.Ready && implicitHeight > 0 ? Math.round(implicitWidth * height / implicitHeight) : height
                // A copy at the shown size, and its @2x twin for 2x screens: the 512 px
                // original would cost the first page its decoding and a large texture,
                // and a scaled copy a mipmapped one, whose shaders a software OpenGL
                // builds afresh at every start (some 50 ms of the first frame). Through
                // the kit's provider of bundled pictures, which loads no image-format
                // plugin before the first frame; the source size picks the twin.
                source: "image://norvik/packages/norvik_ui/assets/core/icons/logo-22.png"
                sourceSize.width: 22
                sourceSize.height: 22
                fillMode: Image.PreserveAspectFit
                smooth: true
                asynchronous: false
            }
        }

        WindowsYatayMenu {
            id: menu
            objectName: "yatayMenu"
            // The menu takes the rest of the row, and never more than its own maximum.
            maksGenislik: Math.max(0, Math.min(550, root.width - logo.width - leftRow.spacing - buttons.width))
        }
    }

    NorvikBox {
        id: titleLabel
        objectName: "titleLabel"
        anchors.centerIn: parent
        height: 18
        width: Math.min(300, titleText.implicitWidth + 20)
        radii: 3
        color: NorvikPalette.blue500
        shadows: root._shadow

        Text {
            id: titleText
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            text: root.title
            color: "#FFFF00"
            font.pixelSize: 10
            font.weight: Font.Bold
            font.underline: false
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        PencereSurukleAlani {
            objectName: "titleDragArea"
            anchors.fill: parent
            Accessible.name: root.title
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter

        PencereButonu {
            objectName: "minimizeButton"
            kind: "minimize"
        }
        PencereButonu {
            objectName: "maximizeButton"
            kind: "maximize"
        }
        PencereButonu {
            objectName: "closeButton"
            kind: "close"
        }
    }
}
