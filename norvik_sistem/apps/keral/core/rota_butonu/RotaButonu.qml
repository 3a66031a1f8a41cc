import QtQuick
import Norvik.Ui
import Norvik.Router

// A route button of the side menus, the user cards and the section strips: its text on
// `vurguRengi` (white) while the current address starts with `onek`, on none otherwise,
// corner radius `yaricap` (5).
// Pressing it opens `hedef`; without a `hedef` it has no action and is a label.
// `erisimAdi` is what screen readers say: for an emoji alone, what the button does.
NorvikButton {
    id: buton

    property string onek
    property string hedef
    property int boyut: 14
    property real icBosluk: 0
    property color vurguRengi: "white"
    property real yaricap: 5
    property string erisimAdi: text

    readonly property bool vurgulu: Router.currentPath.startsWith(onek)

    objectName: "RotaButonu:" + text
    theme: NorvikThemes.buttonTheme({
            "backgroundColor": vurgulu ? vurguRengi : "transparent",
            "radius": yaricap,
            "fontSize": boyut,
            "padding": icBosluk
        })
    Accessible.name: erisimAdi

    function git(): void {
        Router.go(hedef);
    }
    // Connected only with a target: a button nobody listens to is a label.
    Component.onCompleted: if (hedef !== "")
        pressed.connect(git)
}
