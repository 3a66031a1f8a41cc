import QtQuick
import Norvik.Ui

// The kit's single-line text box with a floating label and a small prefix.
//   label                 the floating label (also the box's accessible name)
//   value                 the text shown; undefined, null and "null" show an empty box
//   onChanged(text)       told the box's text after every edit, and again when the
//                         pointer goes down anywhere outside the box while it has focus
//   onAccepted()          Enter (or Return) was pressed in the box
//   prefix                a text (an emoji, drawn at prefixSize) or an item; 16 wide
//   prefixSize            size of a text prefix (14)
//   autofocus             take the keyboard focus when shown
//   gizli                 hide the typed characters, drawing obscuringCharacter ("*")
//   oneriOtomatikDoldurma autofill hints; kept for the platform, Qt has no autofill
//   yaziBoyutu            text size (12)
//   maksGenislik          maximum width (0: none); the box's width otherwise follows its parent
// The box does not keep typed text across a new `value`: a page keeps what onChanged
// reports and hands it back as value.
Item {
    id: root

    property string label
    property var value
    property var prefix
    property real prefixSize: 14
    property bool autofocus: false
    property bool gizli: false
    property string obscuringCharacter: "*"
    property var oneriOtomatikDoldurma: []
    property real yaziBoyutu: 12
    property real maksGenislik: 0 // none
    readonly property alias text: field.text
    readonly property alias field: field

    signal changed(string text)
    signal accepted

    readonly property norvikBaseTheme _base: NorvikThemes.current.base
    readonly property norvikInputDecorationTheme _input: _base.inputDecoration
    readonly property real _size: yaziBoyutu > 0 ? yaziBoyutu : 12
    readonly property bool _floated: field.activeFocus || field.text.length > 0
    readonly property color _borderColor: field.activeFocus ? _base.primaryColor : _input.borderColor
    readonly property real _borderWidth: field.activeFocus ? 2 : _input.borderWidth

    function _normalised(v: var): string {
        if (v === undefined || v === null)
            return "";
        const s = String(v);
        return s === "null" ? "" : s;
    }

    implicitWidth: maksGenislik > 0 ? maksGenislik : 200
    implicitHeight: field.implicitHeight

    Accessible.role: Accessible.EditableText
    Accessible.name: label

    // Fill, then the outline with a gap in its top edge where the floating label sits:
    // rounded rectangles clipped to the part below the top edge and to the top edge either
    // side of the gap. Plain items, as the text box is on the first page: a Shape would
    // load the Shapes module for it.
    Item {
        id: outline
        objectName: "outline"
        width: field.width
        height: field.height
        readonly property real r: root._input.borderRadius
        readonly property real h: root._borderWidth / 2
        // The top edge is drawn up to gapStart and from gapEnd on, its ends squared off.
        readonly property real gapStart: root._floated ? Math.max(r, floating.x - 4) : r
        readonly property real gapEnd: root._floated ? floating.x + floating.width * floating.scale + 4 : r

        Rectangle {
            objectName: "fill"
            anchors.fill: parent
            radius: outline.r
            color: root._input.hasFillColor ? root._input.fillColor : (NorvikThemes.isDark ? "#1AFFFFFF" : "#0A000000")
        }
        Item {
            y: root._borderWidth
            width: outline.width
            height: Math.max(0, outline.height - root._borderWidth)
            clip: true
            Rectangle {
                y: -parent.y
                width: outline.width
                height: outline.height
                radius: outline.r
                color: "transparent"
                border.width: root._borderWidth
                border.color: root._borderColor
            }
        }
        Item {
            width: Math.min(outline.width, outline.gapStart + outline.h)
            height: root._borderWidth
            clip: true
            Rectangle {
                y: -parent.y
                width: outline.width
                height: outline.height
                radius: outline.r
                color: "transparent"
                border.width: root._borderWidth
                border.color: root._borderColor
            }
        }
        Item {
            x: Math.max(0, outline.gapEnd - outline.h)
            width: Math.max(0, outline.width - x)
            height: root._borderWidth
            clip: true
            Rectangle {
                x: -parent.x
                y: -parent.y
                width: outline.width
                height: outline.height
                radius: outline.r
                color: "transparent"
                border.width: root._borderWidth
                border.color: root._borderColor
            }
        }
    }

    TextInput {
        id: field
        objectName: "field"
        width: root.maksGenislik > 0 ? Math.min(root.width, root.maksGenislik) : root.width
        text: root._normalised(root.value)
        color: NorvikThemes.current.zuno?.textColor ?? root._base.textColor
        selectionColor: root._base.primaryColor
        selectedTextColor: "white"
        selectByMouse: true
        font.pixelSize: root._size
        focus: root.autofocus
        echoMode: root.gizli ? TextInput.Password : TextInput.Normal
        passwordCharacter: root.obscuringCharacter.length > 0 ? root.obscuringCharacter : "*"
        passwordMaskDelay: 0
        verticalAlignment: TextInput.AlignVCenter
        leftPadding: 3 + (prefixHolder.visible ? 16 + 3 : 0)
        rightPadding: 3
        topPadding: 7
        bottomPadding: 7
        // Its implicit height is the text's plus the paddings, as a text field's.
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        // Hidden text is announced as a password by the text input itself, from its echo
        // mode; setting passwordEdit here as well left the box without its name.
        Accessible.name: root.label

        onTextEdited: root.changed(text)
        onAccepted: root.accepted()
    }

    Item {
        id: prefixHolder
        objectName: "prefix"
        x: 3
        width: 16
        height: field.height
        visible: root.prefix !== undefined && root.prefix !== null && root.prefix !== ""
        clip: false

        Text {
            anchors.centerIn: parent
            visible: typeof root.prefix === "string"
            text: typeof root.prefix === "string" ? root.prefix : ""
            font.pixelSize: root.prefixSize
            // A character asked for in its emoji form ("✏️", with U+FE0F) is drawn from the
            // text font by Qt 6.4 unless the colour emoji font is named.
            font.family: text.indexOf("\uFE0F") >= 0 ? "Noto Color Emoji" : Application.font.family
        }
    }

    // A prefix item is shown in the holder, centred.
    onPrefixChanged: {
        if (prefix && typeof prefix === "object" && "anchors" in prefix) {
            prefix.parent = prefixHolder;
            prefix.anchors.centerIn = prefixHolder;
        }
    }

    Text {
        id: floating
        objectName: "label"
        text: root.label
        transformOrigin: Item.TopLeft
        scale: root._floated ? 0.75 : 1
        x: root._floated ? 8 : field.leftPadding
        y: root._floated ? -height * scale / 2 : (field.height - height) / 2
        font.pixelSize: root._input.labelSize
        color: field.activeFocus ? root._base.primaryColor : root._input.hasLabelColor ? root._input.labelColor : (NorvikThemes.isDark ? NorvikPalette.white70 : "#99000000")
        Behavior on scale  {
            NumberAnimation {
                duration: 150
            }
        }
        Behavior on x  {
            NumberAnimation {
                duration: 150
            }
        }
        Behavior on y  {
            NumberAnimation {
                duration: 150
            }
        }
    }

    NorvikOutsidePress {
        target: field
        enabled: field.activeFocus
        onPressedOutside: root.changed(field.text)
    }
}
