pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Norvik.Ui

// The dialog of NorvikCoreService.dialogGoster, over the whole window: a modal barrier
// that closes it on a press (and for screen readers, a button that does), the content
// and the `ekIcerikler` below it in a box at most 90 % of the window's height that
// scrolls with overshoot when they are taller. Opening and closing take a second: the
// dialog fades and grows from 0.7 to 1.0 along the ease-out-back curve, and shrinks back
// along the same curve run backwards. Escape closes it like a press on the barrier.
// The keyboard focus moves to the dialog's first control when it opens, Tab stays
// inside the dialog, and the focus goes back to the control that opened it once it has
// closed. Made from C++ (norvik_core_dialog.cpp), which destroys it once it has closed.
T.Popup {
    id: dialog

    // The pending result; completed when the dialog starts closing.
    required property NorvikDialogSonucu sonuc
    property Component icerik
    // Components, made below the content in this order.
    property var ekIcerikler: []

    readonly property int sure: 1000
    // What had the focus when the dialog opened.
    property Item _acan: null
    readonly property color bariyerRengi: "#8A000000" // black at 54 %

    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    padding: 0
    margins: 0
    width: Math.min(parent ? parent.width : 0, _kolon ? _kolon.implicitWidth : 0)
    height: Math.min(_kolon ? _kolon.implicitHeight : 0, 0.9 * (parent ? parent.height : 0))

    T.Overlay.modal: Rectangle {
        objectName: "bariyer"
        color: dialog.bariyerRengi
        Accessible.role: Accessible.Button
        Accessible.name: NorvikDialog.bariyerEtiketi
        Accessible.onPressAction: dialog.close()
        Behavior on opacity  {
            NumberAnimation {
                duration: dialog.sure
            }
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: dialog.sure
        }
        NumberAnimation {
            property: "scale"
            from: 0.7
            to: 1
            duration: dialog.sure
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
        }
    }
    // The same curve run backwards: at each moment the size it had at that point of the
    // opening (the curve point-mirrored, as an easing for the falling value).
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: dialog.sure
        }
        NumberAnimation {
            property: "scale"
            from: 1
            to: 0.7
            duration: dialog.sure
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.68, -0.275, 0.825, 0.115, 1, 1]
        }
    }

    background: Item {
    }

    contentItem: NorvikDialogGovdesi {
        norvikDialogSonucu: dialog.sonuc
        icerik: dialog.icerik
        ekIcerikler: dialog.ekIcerikler
    }
    readonly property Column _kolon: (contentItem as NorvikDialogGovdesi)?.kolon ?? null

    onAboutToShow: {
        _acan = parent ? parent.Window.activeFocusItem : null;
        // As soon as the dialog is on screen: what is typed during its opening goes in.
        ilkKontrolSonra.restart();
    }
    Timer {
        id: ilkKontrolSonra
        interval: 0
        onTriggered: dialog._ilkKontroleGec()
    }
    function _ilkKontroleGec(): void {
        const ilk = NorvikFocus.firstControl(dialog._kolon);
        if (ilk)
            ilk.forceActiveFocus(Qt.TabFocusReason);
    }
    onClosed: {
        if (_acan && _acan.visible)
            _acan.forceActiveFocus(Qt.OtherFocusReason);
        _acan = null;
    }

    onAboutToHide: dialog.sonuc.tamamla(undefined)
    Connections {
        target: dialog.sonuc
        function onKapatmaIstendi(deger: var) {
            dialog.sonuc.tamamla(deger);
            dialog.close();
        }
    }
}
