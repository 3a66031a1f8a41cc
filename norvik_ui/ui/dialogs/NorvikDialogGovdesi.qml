pragma ComponentBehavior: Bound
import QtQuick
import Norvik.Ui

// The body of a NorvikDialogRotasi: its content and the extra contents below it in one
// column, scrolling with overshoot when taller than the dialog. A file of its own so that
// the dialog's contentItem holds no ids and stays deferred.
Flickable {
    id: kaydirma

    // NorvikDialog.kapat() in the content finds its dialog through this.
    required property NorvikDialogSonucu norvikDialogSonucu
    property Component icerik
    property var ekIcerikler: []
    // The column of contents: the dialog takes its size from it.
    readonly property Column kolon: kolon

    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    contentWidth: width
    contentHeight: kolon.implicitHeight
    interactive: contentHeight > height

    // Presses on the dialog's own empty parts stay in the dialog.
    MouseArea {
        width: kaydirma.width
        height: Math.max(kaydirma.height, kolon.implicitHeight)
    }

    Column {
        id: kolon
        Loader {
            objectName: "dialogIcerik"
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: kaydirma.icerik
        }
        Repeater {
            model: kaydirma.ekIcerikler.length
            Loader {
                required property int index
                anchors.horizontalCenter: parent.horizontalCenter
                sourceComponent: kaydirma.ekIcerikler[index]
            }
        }
    }
}
