import QtQuick
import Norvik.Ui

// The keyboard focus ring of a control drawn in QML: an outline in the theme's primary
// colour with a thin halo inside it, `offset` outside `target` (by default the parent;
// a negative offset draws it inside, where neighbours or a clipping frame would hide
// what lies outside), shown while the target has the active focus and the user works
// with the keyboard. Declare it as the control's last child; `radiusOfTarget` is the
// control's own corner radius.
Rectangle {
    id: ring
    objectName: "focusRing"

    property Item target: parent
    property real radiusOfTarget: 0
    property real offset: NorvikFocus.ringOffset

    x: (target && target !== parent ? target.x : 0) - offset
    y: (target && target !== parent ? target.y : 0) - offset
    width: (target ? target.width : 0) + 2 * offset
    height: (target ? target.height : 0) + 2 * offset
    radius: radiusOfTarget > 0 ? Math.max(0, radiusOfTarget + offset) : 0
    color: "transparent"
    border.width: NorvikFocus.ringWidth
    border.color: NorvikFocus.ringColor
    visible: target !== null && target.activeFocus && NorvikFocus.keyboard
    z: 1000
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        anchors.margins: NorvikFocus.ringWidth
        radius: Math.max(0, ring.radius - NorvikFocus.ringWidth)
        color: "transparent"
        border.width: 1
        border.color: NorvikFocus.haloColor
    }
}
