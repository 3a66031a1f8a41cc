import QtQuick
import Norvik.Ui

// A boxed column: the items declared inside are stacked top to bottom, each but the
// last followed by the theme's spacing, over a card with one soft outer shadow.
//   theme   a NorvikCardTheme (NorvikThemes.cardTheme({...})), a plain object of its
//           fields, or undefined: then the ambient NorvikCardTheme, else the fixed
//           fallbacks (white, corners 5, shadow 0x42000000 blurred 5, margin and
//           padding 5, spacing 3, children at the top left).
// With a finite maximum width (or height) in the theme's constraints the card takes
// that size, as a box that aligns its content does; otherwise it wraps its content.
Item {
    id: root

    property var theme
    default property alias content: column.data

    readonly property var resolved: NorvikThemes.resolveCard(root.theme, NorvikThemes.current)
    readonly property var _c: resolved.constraints
    readonly property real _padW: resolved.padding.left + resolved.padding.right
    readonly property real _padH: resolved.padding.top + resolved.padding.bottom
    readonly property real _marW: resolved.margin.left + resolved.margin.right
    readonly property real _marH: resolved.margin.top + resolved.margin.bottom

    function _clamp(v: real, lo: real, hi: real): real {
        return Math.max(lo, Math.min(hi, v));
    }

    implicitWidth: _marW + (isFinite(_c.maxWidth) ? Math.max(_c.minWidth, _c.maxWidth) : Math.max(_c.minWidth, column.implicitWidth + _padW))
    implicitHeight: _marH + (isFinite(_c.maxHeight) ? Math.max(_c.minHeight, _c.maxHeight) : Math.max(_c.minHeight, column.implicitHeight + _padH))

    NorvikBox {
        id: box
        objectName: "box"
        x: root.resolved.margin.left
        y: root.resolved.margin.top
        width: root._clamp(root.width - root._marW, root._c.minWidth, root._c.maxWidth)
        height: root._clamp(root.height - root._marH, root._c.minHeight, root._c.maxHeight)
        color: root.resolved.backgroundColor
        radii: root.resolved.radii
        border: root.resolved.border
        shadows: [{
                "color": root.resolved.shadowColor,
                "blurRadius": root.resolved.shadowBlur,
                "spreadRadius": -1,
                "blurStyle": "outer"
            }]

        Item {
            id: inner
            x: root.resolved.padding.left
            y: root.resolved.padding.top
            width: Math.max(0, box.width - root._padW)
            height: Math.max(0, box.height - root._padH)

            Column {
                id: column
                objectName: "column"
                width: inner.width
                readonly property int _shown: {
                    let n = 0;
                    for (let i = 0; i < children.length; ++i)
                        if (children[i].visible)
                            ++n;
                    return n;
                }
                readonly property real _free: Math.max(0, inner.height - root.resolved.spacing * Math.max(0, _shown - 1) - _contentHeight)
                readonly property real _contentHeight: {
                    let h = 0;
                    for (let i = 0; i < children.length; ++i)
                        if (children[i].visible)
                            h += children[i].height;
                    return h;
                }
                readonly property string _main: root.resolved.mainAxisAlignment
                spacing: root.resolved.spacing + (_shown > 1 ? (_main === "spaceBetween" ? _free / (_shown - 1) : _main === "spaceAround" ? _free / _shown : _main === "spaceEvenly" ? _free / (_shown + 1) : 0) : 0)
                y: _main === "center" ? _free / 2 : _main === "end" ? _free : _main === "spaceAround" && _shown > 0 ? _free / _shown / 2 : _main === "spaceEvenly" ? _free / (_shown + 1) : _main === "spaceBetween" && _shown === 1 ? 0 : 0

                // Horizontal placement of each child by the cross-axis alignment.
                function place() {
                    for (let i = 0; i < children.length; ++i) {
                        const child = children[i];
                        child.x = Qt.binding(() => {
                                const cross = root.resolved.crossAxisAlignment;
                                return cross === "center" ? (column.width - child.width) / 2 : cross === "end" ? column.width - child.width : 0;
                            });
                        if (root.resolved.crossAxisAlignment === "stretch")
                            child.width = Qt.binding(() => column.width);
                    }
                }
                onChildrenChanged: place()
                Component.onCompleted: place()
                Connections {
                    target: root
                    function onResolvedChanged() {
                        column.place();
                    }
                }
            }
        }
    }
}
