import QtQuick
import Norvik.Accessibility
import Norvik.Ui

// The controls of durumlar_fixture.cpp. They start busy and disabled.
Window {
    id: window
    width: 400
    height: 300
    visible: true
    title: "Durumlar"

    property bool mesgul: true
    property bool acik: false

    Column {
        focus: true
        spacing: 8
        Keys.onPressed: event => {
            if (event.key === Qt.Key_B)
                window.mesgul = !window.mesgul;
            else if (event.key === Qt.Key_E)
                window.acik = !window.acik;
        }

        NorvikButton {
            text: "Bekleyen"
            AccessibleState.busy: window.mesgul
            onPressed: {
            }
        }
        NorvikButton {
            text: "Kapalı"
            enabled: window.acik
            onPressed: {
            }
        }
        Item {
            enabled: window.acik
            width: icteki.width
            height: icteki.height
            NorvikButton {
                id: icteki
                text: "İçteki"
                onPressed: {
                }
            }
        }
        NorvikButton {
            text: "Sıradan"
            onPressed: {
            }
        }
    }

    Component.onCompleted: requestActivate()
}
