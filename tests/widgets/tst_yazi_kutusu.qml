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
        name: "ZunoYaziKutusu"
        when: windowShown

        Component {
            id: box
            ZunoYaziKutusu {
                property var reports: []
                label: "Kullanıcı Adı"
                prefix: "👩🏻"
                onChanged: text => reports.push(text)
            }
        }

        function cleanup() {
            NorvikThemes.useDark(false);
        }

        function test_value_data() {
            return [{
                    "tag": "null text",
                    "value": "null",
                    "shown": ""
                }, {
                    "tag": "absent",
                    "value": undefined,
                    "shown": ""
                }, {
                    "tag": "null",
                    "value": null,
                    "shown": ""
                }, {
                    "tag": "text",
                    "value": "ayşe",
                    "shown": "ayşe"
                }, {
                    "tag": "nullable",
                    "value": "nullx",
                    "shown": "nullx"
                },];
        }
        function test_value(data) {
            const b = createTemporaryObject(box, stage, {
                    "value": data.value
                });
            compare(b.text, data.shown);
        }

        function test_hiddenText_data() {
            return [{
                    "tag": "default character",
                    "props": {
                        "gizli": true
                    },
                    "shown": "***"
                }, {
                    "tag": "heart",
                    "props": {
                        "gizli": true,
                        "obscuringCharacter": "♥"
                    },
                    "shown": "♥♥♥"
                }, {
                    "tag": "shown",
                    "props": {
                        "gizli": false
                    },
                    "shown": "abc"
                }, {
                    "tag": "absent flag",
                    "props": {
                        "gizli": undefined
                    },
                    "shown": "abc"
                },];
        }
        function test_hiddenText(data) {
            const props = Object.assign({
                    "value": "abc"
                }, data.props);
            const b = createTemporaryObject(box, stage, props);
            compare(b.field.displayText, data.shown);
        }

        function test_reportsEditsAndClickOutside() {
            const b = createTemporaryObject(box, stage, {
                    "x": 10,
                    "y": 10,
                    "width": 200
                });
            mouseClick(b.field);
            verify(b.field.activeFocus);
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_B);
            keyClick(Qt.Key_C);
            compare(b.reports, ["a", "ab", "abc"]);
            // A press outside the box tells the text once more.
            mouseClick(stage, 300, 250);
            compare(b.reports, ["a", "ab", "abc", "abc"]);
            // A press inside does not.
            mouseClick(b.field);
            compare(b.reports.length, 4);
        }

        function test_noReportWhenNotFocused() {
            const b = createTemporaryObject(box, stage, {
                    "value": "x"
                });
            verify(!b.field.activeFocus);
            mouseClick(stage, 300, 250);
            compare(b.reports.length, 0);
            // A new value is shown and is not an edit.
            b.value = "yeni";
            compare(b.text, "yeni");
            compare(b.reports.length, 0);
        }

        function test_accessibleNameAndFocus() {
            const b = createTemporaryObject(box, stage, {
                    "autofocus": true
                });
            compare(b.Accessible.name, "Kullanıcı Adı");
            compare(b.field.Accessible.name, "Kullanıcı Adı");
            tryVerify(() => b.field.activeFocus);
            const c = createTemporaryObject(box, stage, {
                    "autofocus": undefined
                });
            verify(!c.field.activeFocus);
        }

        function test_lookFollowsTheme() {
            const b = createTemporaryObject(box, stage, {
                    "yaziBoyutu": 12,
                    "maksGenislik": 280
                });
            compare(b.field.font.pixelSize, 12);
            compare(b.implicitWidth, 280);
            b.width = 400;
            compare(b.field.width, 280);
            verify(Qt.colorEqual(b.field.color, "black"));
            NorvikThemes.useDark(true);
            verify(Qt.colorEqual(b.field.color, "white"));
            compare(findChild(b, "prefix").width, 16);
        }

        // A colour the theme sets is the box's (the light theme's white fill, the dark
        // theme's white label); one it leaves unset is the box's own.
        function test_themeColourOrTheBoxsOwn_data() {
            return [{
                    "tag": "light",
                    "dark": false,
                    "fill": "white",
                    "label": "#99000000"
                }, {
                    "tag": "dark",
                    "dark": true,
                    "fill": "#1AFFFFFF",
                    "label": "white"
                },];
        }
        function test_themeColourOrTheBoxsOwn(data) {
            NorvikThemes.useDark(data.dark);
            const b = createTemporaryObject(box, stage);
            const fill = findChild(b, "fill");
            verify(fill);
            verify(Qt.colorEqual(fill.color, data.fill), "fill " + fill.color);
            const label = findChild(b, "label");
            verify(Qt.colorEqual(label.color, data.label), "label " + label.color);
        }

        function test_tabMovesToTheNextBox() {
            const first = createTemporaryObject(box, stage, {
                    "autofocus": true
                });
            const second = createTemporaryObject(box, stage, {
                    "y": 60
                });
            tryVerify(() => first.field.activeFocus);
            keyClick(Qt.Key_Tab);
            verify(second.field.activeFocus);
            verify(!first.field.activeFocus);
        }

        // The outline's top edge is whole while the label sits inside the box, and opens
        // where the label floats on it.
        function test_outlineOpensUnderTheFloatingLabel() {
            const b = createTemporaryObject(box, stage, {
                    "x": 20,
                    "y": 40,
                    "width": 200
                });
            const outline = findChild(b, "outline");
            verify(outline);
            const topEdge = x => {
                const p = outline.mapToItem(stage, x, 0);
                return grabImage(stage).pixel(Math.floor(p.x), Math.floor(p.y));
            };
            // Left of where the label's text will start, right of the corner.
            const inGap = 7;
            verify(Qt.colorEqual(topEdge(inGap), "black"), "idle edge " + topEdge(inGap));
            mouseClick(b.field);
            const blue = NorvikThemes.current.base.primaryColor;
            // The label floats in 150 ms, and the gap follows it.
            const label = findChild(b, "label");
            tryVerify(() => label.scale === 0.75 && label.x === 8, 2000, "label floated");
            tryVerify(() => Qt.colorEqual(topEdge(outline.gapEnd + 3), blue), 2000, "edge right of the label");
            const gapped = topEdge(inGap);
            verify(!Qt.colorEqual(gapped, blue) && !Qt.colorEqual(gapped, "black"), "gap " + gapped);
            verify(Qt.colorEqual(topEdge(outline.width - 10), blue));
        }
    }
}
