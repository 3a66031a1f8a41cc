import QtQuick
import Norvik.Ui

// A page: the theme's page background with the content over it. The content (`child`,
// or items declared inside) lies in an area as large as the scaffold and places
// itself there (anchors.fill: parent to take it all).
Rectangle {
    id: root

    property Item child: null
    default property alias content: body.data

    color: NorvikThemes.current.base.scaffoldBackgroundColor

    onChildChanged: if (child) {
        child.parent = body;
        child.anchors.fill = body;
    }

    Item {
        id: body
        objectName: "body"
        anchors.fill: parent
    }
}
