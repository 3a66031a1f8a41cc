import QtQuick
import Norvik.Ui

// The keyboard focus ring of a control drawn in QML: an outline in the theme's primary
// colour just outside `target` (by default the parent), shown while the target has the
// active focus and the user works with the keyboard. Declare it as the control's last
// child; `radius` is the control's own corner radius.
Rectangle {
    id: ring
    objectName: "focusRing"

    property Item target: parent
    property real radiusOfTarget: 0

    x: (target && target !== parent ? target.x : 0) - NorvikFocus.ringOffset
    y: (target && target !== parent ? target.y : 0) - NorvikFocus.ringOffset
    width: (target ? target.width : 0) + 2 * NorvikFocus.ringOffset
    height: (target ? target.height : 0) + 2 * NorvikFocus.ringOffset
    radius: radiusOfTarget > 0 ? radiusOfTarget + NorvikFocus.ringOffset : 0
    color: "transparent"
    border.width: NorvikFocus.ringWidth
    border.color: NorvikFocus.ringColor
    visible: target !== null && target.activeFocus && NorvikFocus.keyboard
    z: 1000
    Accessible.ignored: true
}
