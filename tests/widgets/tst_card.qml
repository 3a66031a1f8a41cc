import QtQuick
import QtTest
import Norvik.Ui

// The test case itself is invisible: widgets are made on a visible stage.
Item {
    id: stage
    width: 500
    height: 500

    TestCase {
        id: testCase
        name: "NorvikCard"
        when: windowShown

        Component {
            id: oneChild
            NorvikCard {
                Rectangle {
                    objectName: "a"
                    width: 40
                    height: 20
                }
            }
        }
        Component {
            id: threeChildren
            NorvikCard {
                Rectangle {
                    objectName: "a"
                    width: 40
                    height: 20
                }
                Rectangle {
                    objectName: "b"
                    width: 60
                    height: 10
                }
                Rectangle {
                    objectName: "c"
                    width: 20
                    height: 30
                }
            }
        }

        function cleanup() {
            NorvikThemes.useDark(false);
        }

        function test_spacingOnlyBetweenChildren() {
            const one = createTemporaryObject(oneChild, stage);
            compare(findChild(one, "column").height, 20);
            compare(one.implicitHeight, 20 + 10 + 10); // padding and margin 5 each side
            const three = createTemporaryObject(threeChildren, stage);
            compare(findChild(three, "a").y, 0);
            compare(findChild(three, "b").y, 23);
            compare(findChild(three, "c").y, 36);
            compare(findChild(three, "column").height, 66);
            compare(three.implicitWidth, 60 + 20);
        }

        function test_noThemeAnywhere() {
            NorvikThemes.current = NorvikThemes.light().withoutExtension("NorvikCardTheme");
            const card = createTemporaryObject(oneChild, stage);
            const box = findChild(card, "box");
            verify(Qt.colorEqual(box.color, "white"));
            compare(box.radii.topLeft, 5);
            compare(box.shadows.length, 1);
            verify(Qt.colorEqual(box.shadows[0].color, "#42000000"));
            compare(box.shadows[0].blurRadius, 5);
            compare(box.shadows[0].spreadRadius, -1);
            compare(box.shadows[0].blurStyle, "outer");
            // Margin 5, padding 5, child at the top left.
            const p = findChild(card, "a").mapToItem(card, 0, 0);
            compare(p.x, 10);
            compare(p.y, 10);
        }

        function test_ambientCardTheme() {
            const card = createTemporaryObject(oneChild, stage);
            verify(Qt.colorEqual(findChild(card, "box").shadows[0].color, "black"));
            NorvikThemes.useDark(true);
            verify(Qt.colorEqual(findChild(card, "box").color, "#46009688"));
        }

        function test_borderRadiusWinsOverRadius() {
            const card = createTemporaryObject(oneChild, stage, {
                    "theme": NorvikThemes.cardTheme({
                            "radius": 15,
                            "borderRadius": 5
                        })
                });
            compare(findChild(card, "box").radii.topLeft, 5);
            card.theme = NorvikThemes.cardTheme({
                    "radius": 15
                });
            compare(findChild(card, "box").radii.topLeft, 15);
        }

        function test_kitPageCard() {
            // As the login page builds it from the ambient card theme.
            const theme = NorvikThemes.current.card.copyWith({
                    "constraints": {
                        "maxWidth": 300
                    },
                    "padding": 5,
                    "radius": 15,
                    "spacing": 10,
                    "shadowBlur": 5,
                    "mainAxisAlignment": "center",
                    "crossAxisAlignment": "center"
                });
            const card = createTemporaryObject(threeChildren, stage, {
                    "theme": theme
                });
            compare(card.implicitWidth, 310);
            card.width = card.implicitWidth;
            const b = findChild(card, "b");
            compare(b.x, (290 - 60) / 2);
            compare(findChild(card, "b").y, 30);
            compare(findChild(card, "box").radii.topLeft, 5);
        }

        function test_mainAxisCentreInATallCard() {
            const card = createTemporaryObject(oneChild, stage, {
                    "theme": {
                        "constraints": {
                            "minHeight": 100,
                            "maxHeight": 100
                        },
                        "mainAxisAlignment": "center"
                    }
                });
            compare(card.implicitHeight, 110);
            card.height = card.implicitHeight;
            // 100 high box, 90 inside, a 20-high child in the middle.
            compare(findChild(card, "column").y, 35);
        }

        function test_shadowShowsOnlyOutside() {
            const card = createTemporaryObject(oneChild, stage, {
                    "x": 50,
                    "y": 50,
                    "theme": {
                        "backgroundColor": "#00000000",
                        "shadowColor": "red",
                        "shadowBlur": 5
                    }
                });
            card.width = 100;
            card.height = 100;
            waitForRendering(card);
            const img = grabImage(stage);
            const inside = img.pixel(100, 100);
            const outside = img.pixel(53, 100); // two pixels left of the box edge
            verify(inside.g > 0.9 && inside.b > 0.9, "no shadow inside the box: " + inside);
            verify(outside.r > 0.3, "shadow outside the box: " + outside);
        }
    }
}
