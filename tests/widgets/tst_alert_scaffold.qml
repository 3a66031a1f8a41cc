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
        name: "NorvikAlertScaffold"
        when: windowShown

        Component {
            id: alert
            NorvikAlert {
                text: "Sayfaya Ulaşılamadı"
                emoji: "👻"
            }
        }
        Component {
            id: scaffold
            NorvikScaffold {
                width: 200
                height: 100
                Rectangle {
                    objectName: "page"
                    anchors.fill: parent
                }
            }
        }

        function test_alertLayout() {
            const a = createTemporaryObject(alert, stage, {
                    "x": 20,
                    "y": 40
                });
            const box = findChild(a, "box");
            compare(box.y, 20);
            verify(Qt.colorEqual(box.color, "#3382B1FF"));
            verify(Qt.colorEqual(box.border.left.color, "#448AFF"));
            compare(box.border.left.width, 1);
            compare(box.radii.topLeft, 8);
            compare(box.shadows[0].offsetX, 3);
            compare(box.shadows[0].blurRadius, 10);
            compare(box.shadows[0].spreadRadius, 5);
            const message = findChild(a, "message");
            compare(message.x, 46);
            compare(message.y, 12);
            verify(Qt.colorEqual(message.color, "#2962FF"));
            compare(message.font.pixelSize, 12);
            compare(message.font.weight, 500);
            const area = findChild(a, "emojiArea");
            compare(area.x, 0);
            compare(area.y, -10);
            compare(area.width, 80);
            compare(findChild(a, "emoji").font.pixelSize, 40);
            compare(a.implicitHeight, 20 + message.implicitHeight + 24);
            compare(a.implicitWidth, message.implicitWidth + 62);
        }

        function test_scaffold() {
            const s = createTemporaryObject(scaffold, stage);
            verify(Qt.colorEqual(s.color, "#EEEEEE"));
            compare(findChild(s, "page").width, 200);
            NorvikThemes.useDark(true);
            verify(Qt.colorEqual(s.color, "black"));
            NorvikThemes.useDark(false);
        }
    }
}
