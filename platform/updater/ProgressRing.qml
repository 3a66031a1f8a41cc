import QtQuick
import QtQuick.Shapes

// A circle that fills clockwise from the top as `value` goes from 0 to 1.
Item {
    id: ring

    property real value: 0
    property color color: "#0061A4"
    property real lineWidth: 3

    implicitWidth: 20
    implicitHeight: 20

    Accessible.role: Accessible.ProgressBar
    Accessible.name: Math.floor(ring.value * 100) + "%"

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Qt.rgba(ring.color.r, ring.color.g, ring.color.b, 0.25)
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.lineWidth) / 2
                radiusY: (ring.height - ring.lineWidth) / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: ring.color
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.lineWidth) / 2
                radiusY: (ring.height - ring.lineWidth) / 2
                startAngle: -90
                sweepAngle: 360 * Math.max(0, Math.min(1, ring.value))
            }
        }
    }
}
