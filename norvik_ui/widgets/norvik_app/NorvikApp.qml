import QtQuick
import Norvik.Router
import Norvik.Ui
import Norvik.Window

// The root view: a frameless window with a translucent background whose content is the
// router's chain of layouts and page, resizable from its edges. It stays hidden until the
// start-up shows it centred; the size here is what it asks for, and a smaller screen
// (or a high scale factor) gets a smaller window.
Window {
    id: window

    width: 1200
    height: 760
    // The member area's side menu and a page beside it still fit; the pages scroll.
    minimumWidth: 480
    minimumHeight: 360
    visible: false
    flags: shell.windowFlags
    color: "transparent"
    title: shell.title

    NorvikAppState {
        id: shell
    }

    RouteOutlet {
        id: outlet
        objectName: "rootOutlet"
        anchors.fill: parent
        depth: 0
    }

    WindowResizeFrame {
        objectName: "resizeFrame"
        anchors.fill: parent
        z: 1000
    }

    Component.onCompleted: shell.mount()
}
