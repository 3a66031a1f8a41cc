pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Norvik.Ui

// A round picture in a coloured ring.
//   imageUrl  a text or a picked file. Texts, tested in this order (prefixes, case
//             matters): "https..." a web picture, shown one second after it arrived;
//             "packages..." / "assets..." a packaged picture (qrc:/...);
//             "file..." / "/data..." a local file; anything else is drawn as text at
//             size R (an emoji, initials). A picked file is a url (file:...) or an
//             object with a `path` (or `localPath`) string.
//   theme     a NorvikOvalResimTheme (NorvikThemes.ovalResimTheme({radius, borderWidth,
//             borderColor})) or a plain object of the same fields. R = radius; the ring
//             is borderWidth wide, else the ambient theme's, else 10.
// A new imageUrl fades the picture out with a spinner, switches after 300 ms and fades
// the new one in (500 ms). A picture that cannot be loaded leaves the grey disc.
Item {
    id: root

    property var imageUrl
    property var theme

    readonly property var resolved: NorvikThemes.resolveOvalResim(root.theme, NorvikThemes.current)
    readonly property real radius: resolved.radius
    readonly property real ringWidth: resolved.ringWidth

    property var _currentImageUrl
    property bool _shown: true
    property string _lastKey
    property bool _ready: false
    readonly property var _picture: _classify(_currentImageUrl)

    implicitWidth: 2 * (radius + ringWidth)
    implicitHeight: implicitWidth

    function _key(v: var): string {
        if (v === undefined || v === null)
            return "";
        if (typeof v === "string")
            return "s:" + v;
        if (typeof v === "object" && typeof v.path === "string")
            return "p:" + v.path;
        if (typeof v === "object" && typeof v.localPath === "string")
            return "p:" + v.localPath;
        return "u:" + String(v);
    }

    function _fileUrl(path: string): string {
        if (path.startsWith("file:"))
            return path;
        return path.startsWith("/") ? "file://" + path : "file:" + path;
    }

    // { kind: "web" | "asset" | "file" | "text" | "none", url, text }
    function _classify(v: var): var {
        if (v === undefined || v === null)
            return {
                "kind": "none",
                "url": "",
                "text": ""
            };
        if (typeof v === "string") {
            if (v.startsWith("https"))
                return {
                    "kind": "web",
                    "url": v,
                    "text": ""
                };
            if (v.startsWith("packages") || v.startsWith("assets"))
                return {
                    "kind": "asset",
                    "url": "qrc:/" + v,
                    "text": ""
                };
            if (v.startsWith("file") || v.startsWith("/data"))
                return {
                    "kind": "file",
                    "url": _fileUrl(v),
                    "text": ""
                };
            return {
                "kind": "text",
                "url": "",
                "text": v
            };
        }
        // A picked file.
        if (typeof v === "object" && typeof v.path === "string")
            return {
                "kind": "file",
                "url": _fileUrl(v.path),
                "text": ""
            };
        if (typeof v === "object" && typeof v.localPath === "string")
            return {
                "kind": "file",
                "url": _fileUrl(v.localPath),
                "text": ""
            };
        const s = String(v);
        if (s.startsWith("file:"))
            return {
                "kind": "file",
                "url": s,
                "text": ""
            };
        return _classify(s);
    }

    function _loadNewImage(source) {
        root._shown = false;
        switcher.createObject(root, {
                "source": source
            });
    }

    Component.onCompleted: {
        _lastKey = _key(imageUrl);
        _currentImageUrl = imageUrl;
        _ready = true;
    }

    onImageUrlChanged: {
        if (!_ready)
            // the first source is shown as it is, without a fade
            return;
        const k = _key(imageUrl);
        if (k === _lastKey)
            return;
        _lastKey = k;
        _loadNewImage(imageUrl);
    }

    // One timer per change, as each change asks for its own switch; they go with the widget.
    Component {
        id: switcher
        Timer {
            property var source
            interval: 300
            running: true
            onTriggered: {
                root._currentImageUrl = source;
                root._shown = true;
                destroy();
            }
        }
    }

    Timer {
        id: webDelay
        objectName: "webDelay"
        interval: 1000
        onTriggered: root._shown = true
    }

    Rectangle {
        id: ring
        objectName: "ring"
        anchors.centerIn: parent
        width: 2 * (root.radius + root.ringWidth)
        height: width
        radius: width / 2
        color: root.resolved.ringColor
    }

    Rectangle {
        id: disc
        objectName: "disc"
        anchors.centerIn: parent
        width: 2 * root.radius
        height: width
        radius: width / 2
        color: NorvikPalette.grey200
        Behavior on width  {
            NumberAnimation {
                duration: 500
            }
        }

        NorvikOvalImage {
            id: picture
            objectName: "picture"
            anchors.fill: parent
            visible: root._picture.kind !== "text" && root._picture.kind !== "none"
            source: visible ? root._picture.url : ""
            opacity: root._shown ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 500
                }
            }
            onStatusChanged: {
                if (status === NorvikOvalImage.Ready && root._picture.kind === "web")
                    webDelay.restart();
            }
        }

        Text {
            id: textPicture
            objectName: "textPicture"
            anchors.centerIn: parent
            visible: root._picture.kind === "text"
            text: root._picture.text
            font.pixelSize: Math.max(1, root.radius)
            color: NorvikThemes.current.base.textColor
            opacity: root._shown ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 500
                }
            }
        }

        BusyIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            width: Math.min(48, parent.width)
            height: width
            running: !root._shown
            visible: !root._shown
        }
    }
}
