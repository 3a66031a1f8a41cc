import QtQuick
import Norvik.Ui

// The page of an address that no route matches.
Rectangle {
    objectName: "BilinmeyenRota"
    color: "transparent"

    NorvikAlert {
        anchors.centerIn: parent
        text: "Sayfaya Ulaşılamadı"
        emoji: "👻"
    }
}
