import QtQuick
import QtTest
import Norvik.Ui

// The test case itself is invisible: widgets are made on a visible stage.
Item {
    id: stage
    width: 400
    height: 300

    TestCase {
        id: testCase
        name: "NorvikButton"
        when: windowShown

        Component {
            id: plainButton
            NorvikButton {
                text: "Etiket"
            }
        }
        Component {
            id: ghost
            Text {
                text: "👻😡"
                font.pixelSize: 30
            }
        }
        Component {
            id: actionButton
            NorvikButton {
                property int presses: 0
                text: "Basın"
                onPressed: presses++
            }
        }
        Component {
            id: childButton
            NorvikButton {
                theme: NorvikThemes.buttonTheme({
                        "padding": 20,
                        "textColor": "red",
                        "backgroundColor": "#2196F3",
                        "radius": 3
                    })
                Rectangle {
                    objectName: "own"
                    width: 30
                    height: 12
                    color: "green"
                }
            }
        }

        function cleanup() {
            NorvikThemes.useDark(false);
        }

        function near(a, b) {
            return Math.abs(a - b) < 0.002;
        }

        Component {
            id: bareLabel
            NorvikOutlinedLabel {
            }
        }

        // The label lays itself out once QML has set its properties, and again on every
        // later change of its text or font.
        function test_labelSizeFollowsTextAndFont() {
            const empty = createTemporaryObject(bareLabel, stage);
            compare(empty.implicitWidth, 0);
            verify(empty.implicitHeight > 0, "an empty label keeps a line's height");
            const small = createTemporaryObject(bareLabel, stage, {
                    "text": "Giriş",
                    "fontSize": 12
                });
            const big = createTemporaryObject(bareLabel, stage, {
                    "text": "Giriş",
                    "fontSize": 24
                });
            verify(small.implicitWidth > 0);
            verify(big.implicitWidth > small.implicitWidth * 1.5, big.implicitWidth + " vs " + small.implicitWidth);
            verify(big.implicitHeight > small.implicitHeight * 1.5, big.implicitHeight + " vs " + small.implicitHeight);
            const narrow = small.implicitWidth;
            small.text = "Giriş Yap";
            verify(small.implicitWidth > narrow);
            small.fontSize = 24;
            compare(small.implicitHeight, big.implicitHeight);
        }

        function test_noThemeUsesZunoAndFixedValues() {
            const b = createTemporaryObject(plainButton, stage);
            const label = findChild(b, "label");
            verify(Qt.colorEqual(label.color, "black"));
            compare(label.fontSize, 16);
            compare(label.fontWeight, 600);
            compare(label.outlineWidth, 0.8);
            verify(near(label.outlineColor.a, 128 / 255) && label.outlineColor.r === 0);
            // The ambient button theme (centred text) is not read.
            compare(label.textAlign, "");
            const bg = findChild(b, "background");
            compare(bg.radii.topLeft, 15);
            compare(bg.radii.bottomRight, 15);
            compare(bg.border, undefined); // transparent border line
            verify(Qt.colorEqual(bg.color, "transparent"));
            compare(bg.shadows.length, 0);
            // Style padding 5 across, nothing up and down.
            compare(findChild(b, "labelArea").x, 5);
            compare(b.implicitWidth, label.implicitWidth + 10);
            compare(b.implicitHeight, label.implicitHeight);
        }

        function test_fallbacksFollowTheAmbientTheme() {
            NorvikThemes.useDark(true);
            const b = createTemporaryObject(plainButton, stage);
            verify(Qt.colorEqual(findChild(b, "label").color, "white"));
            NorvikThemes.current = NorvikThemes.light().withoutExtension("ZunoTheme");
            verify(Qt.colorEqual(findChild(b, "label").color, "white"), "no ZunoTheme: white");
            NorvikThemes.useDark(false);
            verify(Qt.colorEqual(findChild(b, "label").color, "black"));
        }

        function test_elevation_data() {
            return [{
                    "tag": "exactly 1 is flat",
                    "elevation": 1,
                    "raised": false
                }, {
                    "tag": "1.5 is raised",
                    "elevation": 1.5,
                    "raised": true
                }, {
                    "tag": "3 is raised",
                    "elevation": 3,
                    "raised": true
                },];
        }
        function test_elevation(data) {
            const b = createTemporaryObject(plainButton, stage, {
                    "theme": NorvikThemes.buttonTheme({
                            "elevation": data.elevation
                        })
                });
            compare(b.resolved.elevation, data.raised ? data.elevation : 0);
            compare(findChild(b, "background").shadows.length, data.raised ? 1 : 0);
            if (data.raised)
                verify(Qt.colorEqual(b.resolved.shadowColor, "#96000000"));
        }

        function test_givenThemeAndPlainObject() {
            const b = createTemporaryObject(plainButton, stage, {
                    "theme": {
                        "textColor": "white",
                        "backgroundColor": "#2196F3",
                        "borderColor": "#448AFF",
                        "fontSize": 12,
                        "padding": 3,
                        "elevation": 3,
                        "fontWeight": 700,
                        "outlineColor": "black",
                        "outlineWidth": 2
                    }
                });
            const label = findChild(b, "label");
            verify(Qt.colorEqual(label.color, "white"));
            verify(Qt.colorEqual(label.outlineColor, "black"));
            compare(label.outlineWidth, 2);
            compare(label.fontSize, 12);
            compare(label.fontWeight, 700);
            const bg = findChild(b, "background");
            verify(Qt.colorEqual(bg.color, "#2196F3"));
            verify(Qt.colorEqual(bg.border.top.color, "#448AFF"));
            // The theme's padding lies around the label, inside the style's.
            compare(label.x, 3);
            compare(b.implicitWidth, label.implicitWidth + 6 + 10);
            compare(b.implicitHeight, label.implicitHeight + 6);
        }

        function test_childIsShownUnchanged() {
            const b = createTemporaryObject(childButton, stage);
            const own = findChild(b, "own");
            verify(own.visible);
            compare(own.width, 30);
            verify(Qt.colorEqual(own.color, "green"));
            verify(!findChild(b, "labelArea").visible);
            // Padding and label colours do not apply to it; the style does.
            compare(own.mapToItem(b, 0, 0).x, 5);
            compare(b.implicitWidth, 30 + 10);
            const bg = findChild(b, "background");
            verify(Qt.colorEqual(bg.color, "#2196F3"));
            compare(bg.radii.topLeft, 3);
        }

        function test_withoutActionIgnoresPointer() {
            const label = createTemporaryObject(plainButton, stage, {
                    "x": 10,
                    "y": 10
                });
            const button = createTemporaryObject(actionButton, stage, {
                    "x": 10,
                    "y": 100
                });
            verify(!label.etkin);
            verify(button.etkin);
            mouseMove(label, 10, 5);
            const none = findChild(label, "highlight");
            verify(!none || !none.visible);
            mouseClick(label);
            mouseMove(button, 10, 5);
            tryVerify(() => findChild(button, "highlight").visible);
            mouseClick(button);
            compare(button.presses, 1);
            // Same colours with or without an action.
            verify(Qt.colorEqual(findChild(label, "label").color, findChild(button, "label").color));
            verify(Qt.colorEqual(findChild(label, "label").outlineColor, findChild(button, "label").outlineColor));
        }

        function test_actionConnectedLater() {
            const b = createTemporaryObject(plainButton, stage);
            verify(!b.etkin);
            let pressed = 0;
            const f = () => pressed++;
            b.pressed.connect(f);
            tryVerify(() => b.etkin);
            mouseClick(b);
            compare(pressed, 1);
            b.pressed.disconnect(f);
            tryVerify(() => !b.etkin);
        }

        function test_outlineLiesUnderTheFill() {
            // A big bar-like glyph: across its middle the row must run outline, fill, outline.
            const b = createTemporaryObject(plainButton, stage, {
                    "text": "I",
                    "theme": NorvikThemes.buttonTheme({
                            "fontSize": 80,
                            "fontWeight": 900,
                            "textColor": "#00FF00",
                            "outlineColor": "#FF0000",
                            "outlineWidth": 6
                        })
                });
            waitForRendering(b);
            const image = grabImage(b);
            const y = Math.round(b.height / 2);
            let seq = [];
            for (let x = 0; x < image.width; ++x) {
                const c = image.pixel(x, y);
                const kind = c.g > 0.8 && c.r < 0.2 ? "fill" : (c.r > 0.8 && c.g < 0.2 ? "outline" : "");
                if (kind && seq[seq.length - 1] !== kind)
                    seq.push(kind);
            }
            compare(seq.join(","), "outline,fill,outline");
        }

        function test_emojiSurviveOutlinedLabels() {
            // Stroking a label that holds an emoji must not break colour glyphs for the
            // texts drawn after it.
            const b = createTemporaryObject(plainButton, stage, {
                    "text": "🚪 Giriş Yap"
                });
            waitForRendering(b);
            const t = createTemporaryObject(ghost, stage, {
                    "y": 100
                });
            waitForRendering(t);
            const img = grabImage(t);
            let coloured = 0;
            for (let x = 0; x < img.width; ++x)
                for (let y = 0; y < img.height; ++y) {
                    const c = img.pixel(x, y);
                    if (c.a > 0.5 && Math.max(c.r, c.g, c.b) - Math.min(c.r, c.g, c.b) > 0.3)
                        ++coloured;
                }
            verify(coloured > 20, "coloured pixels of the emoji: " + coloured);
        }
    }
}
