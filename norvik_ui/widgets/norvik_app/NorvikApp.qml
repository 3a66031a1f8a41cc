import QtQuick
import Norvik.Router
import Norvik.Ui

// The root view: a frameless window with a translucent background whose content is the
// router's chain of layouts and page. It stays hidden until the start-up shows it centred.
Window {
    id: window

    width: 1200
    height: 760
    minimumWidth: 720
    minimumHeight: 480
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

    Component.onCompleted: shell.mount()
}
