import QtQuick
import Norvik.Window

// A part of the title bar that moves the window: press and move drags it, a double
// click maximises it or restores it.
MouseArea {
    id: area

    property point pressPoint
    property bool moving: false

    Accessible.role: Accessible.TitleBar
    Accessible.name: "Pencereyi taşı"

    onPressed: mouse => {
        pressPoint = Qt.point(mouse.x, mouse.y);
        moving = false;
    }
    onPositionChanged: mouse => {
        if (!pressed || moving)
            return;
        // A small jitter of a double click must not start a move.
        const threshold = Qt.styleHints.startDragDistance;
        if (Math.abs(mouse.x - pressPoint.x) < threshold && Math.abs(mouse.y - pressPoint.y) < threshold)
            return;
        moving = WindowControl.startSystemMove();
    }
    onReleased: moving = false
    onCanceled: moving = false
    onDoubleClicked: WindowControl.maximizeOrRestore()
}
