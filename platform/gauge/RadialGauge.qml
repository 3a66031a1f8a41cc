import QtQuick
import Norvik.Gauge

// The radial gauge with its opening movement: once made, the dial moves from the
// minimum to `value` in one second along an elastic ease-out (overshooting and
// settling); later changes of `value` show at once. See radial_gauge.h.
Item {
    id: gauge

    property real value: 0
    property alias minimum: dial.minimum
    property alias maximum: dial.maximum
    property alias radius: dial.radius
    property alias trackThickness: dial.trackThickness
    property alias trackColor: dial.trackColor
    property alias barColor: dial.barColor
    property alias needleColor: dial.needleColor
    property alias needleLength: dial.needleLength
    property alias needleWidth: dial.needleWidth
    property alias needleCornerRadius: dial.needleCornerRadius
    // The value drawn now: `value` once the opening has ended.
    readonly property alias shownValue: dial.value
    readonly property int openingDuration: 1000

    implicitWidth: dial.implicitWidth
    implicitHeight: dial.implicitHeight
    Accessible.role: Accessible.ProgressBar
    Accessible.name: String(Math.round(value))

    RadialGaugeItem {
        id: dial
        objectName: "dial"
        anchors.fill: parent
        value: gauge.minimum
    }

    NumberAnimation {
        id: opening
        target: dial
        property: "value"
        from: gauge.minimum
        to: gauge.value
        duration: gauge.openingDuration
        // Period 0.4: the elastic ease-out of the usual toolkits, settling after three swings.
        easing.type: Easing.OutElastic
        easing.amplitude: 1
        easing.period: 0.4
        onFinished: dial.value = Qt.binding(() => gauge.value)
    }
    Component.onCompleted: opening.start()
}
