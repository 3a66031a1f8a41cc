import QtQuick
import QtQuick.Templates as T
import Norvik.Updater

// The update card for a controller: an update icon, the title, the version line and the
// explanation, the buttons of the download's state and the release notes. It shows
// the offer the controller knows of while the member has not skipped it, and nothing
// otherwise. Its texts are the page's (controller.texts); its colours `colors`.
Item {
    id: card

    property UpdateController controller: null
    property updateColorScheme colors: UpdateColors.scheme(false)

    // A release refused by its signed statement shows the card with the reason alone.
    readonly property bool refused: controller !== null && controller.refused
    readonly property bool shown: controller !== null && (controller.shown || refused)
    readonly property int downloadState: controller ? controller.downloadState : UpdateController.NotStarted

    visible: shown
    implicitWidth: 560
    implicitHeight: shown ? frame.implicitHeight : 0

    Rectangle {
        id: frame
        objectName: "updateCardFrame"
        width: card.width
        implicitHeight: body.implicitHeight + 2 * 20
        height: implicitHeight
        radius: 12
        color: card.colors.surfaceContainerLowest
        border.width: 1
        border.color: card.colors.outlineVariant

        Rectangle {
            id: icon
            x: 20
            y: 20
            width: 40
            height: 40
            radius: 20
            color: card.colors.primary
            Text {
                anchors.centerIn: parent
                text: "\ue923" // Material Icons "update"
                font.family: "Material Icons"
                font.pixelSize: 24
                color: card.colors.onPrimary
            }
        }

        Column {
            id: body
            x: icon.x + icon.width + 16
            y: 20
            width: frame.width - x - 20
            spacing: 4

            Item {
                width: body.width
                height: Math.max(title.implicitHeight, notes.height)
                Text {
                    id: title
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    objectName: "updateCardTitle"
                    anchors.left: parent.left
                    anchors.right: notes.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.controller ? card.controller.texts.cardTitle : ""
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: card.colors.onSurface
                    elide: Text.ElideRight
                }
                // The release notes button, an icon with a tooltip (shown under the pointer
                // and with the keyboard focus). Enter opens the notes as Space does.
                T.Button {
                    id: notes
                    objectName: "releaseNotesButton"
                    visible: !card.refused
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: card.controller ? card.controller.texts.releaseNotes : ""
                    focusPolicy: Qt.StrongFocus
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    contentItem: Text {
                        text: "\ue873" // Material Icons "description"
                        font.family: "Material Icons"
                        font.pixelSize: 22
                        color: card.colors.onSurfaceVariant
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: card.colors.onSurfaceVariant
                            opacity: notes.down ? 0.12 : notes.hovered ? 0.08 : 0
                        }
                        Rectangle {
                            objectName: "focusRing"
                            anchors.fill: parent
                            radius: width / 2
                            color: "transparent"
                            border.width: 2
                            border.color: card.colors.primary
                            visible: notes.visualFocus
                        }
                    }
                    onClicked: sheet.open()

                    T.ToolTip {
                        objectName: "releaseNotesTip"
                        visible: notes.hovered || notes.visualFocus
                        delay: 500
                        text: notes.Accessible.name
                        y: notes.height + 4
                        x: (notes.width - width) / 2
                        padding: 6
                        contentItem: Text {
                            text: notes.Accessible.name
                            font.pixelSize: 12
                            color: card.colors.surfaceContainerHighest
                        }
                        background: Rectangle {
                            radius: 4
                            color: card.colors.onSurface
                        }
                    }
                }
            }

            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                objectName: "updateCardVersion"
                width: body.width
                text: card.controller ? card.controller.versionLine : ""
                font.pixelSize: 14
                font.weight: Font.Medium
                color: card.colors.onSurface
                wrapMode: Text.Wrap
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                objectName: "updateCardExplanation"
                visible: !card.refused
                width: body.width
                text: card.controller ? card.controller.texts.explanation : ""
                font.pixelSize: 13
                color: card.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }

            Item {
                width: 1
                height: 8
            }

            Flow {
                objectName: "updateCardButtons"
                visible: !card.refused
                width: body.width
                spacing: 8

                UpdateButton {
                    objectName: "downloadButton"
                    visible: card.downloadState === UpdateController.NotStarted
                    colors: card.colors
                    filled: true
                    text: card.controller ? card.controller.texts.download : ""
                    onClicked: card.controller.download()
                }
                UpdateButton {
                    objectName: "skipButton"
                    visible: card.downloadState === UpdateController.NotStarted && card.controller !== null && !card.controller.mandatory
                    colors: card.colors
                    text: card.controller ? card.controller.texts.skip : ""
                    onClicked: card.controller.skip()
                }
                UpdateButton {
                    id: progress
                    objectName: "progressButton"
                    visible: card.downloadState === UpdateController.Running
                    enabled: false
                    colors: card.colors
                    leftPadding: 16
                    text: card.controller ? card.controller.progressText : ""
                    contentItem: Row {
                        spacing: 10
                        ProgressRing {
                            anchors.verticalCenter: parent.verticalCenter
                            value: card.controller ? card.controller.fraction : 0
                            color: card.colors.primary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: progress.text
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: card.colors.onSurfaceVariant
                        }
                    }
                }
                UpdateButton {
                    objectName: "restartButton"
                    visible: card.downloadState === UpdateController.Finished || card.downloadState === UpdateController.Restarting
                    enabled: card.downloadState === UpdateController.Finished
                    colors: card.colors
                    filled: true
                    text: card.controller ? card.controller.texts.restart : ""
                    onClicked: question.open()
                }
            }

            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                objectName: "updateCardFailure"
                visible: text !== ""
                width: body.width
                text: card.refused ? card.controller.refusal : card.controller ? card.controller.failureText : ""
                font.pixelSize: 13
                font.weight: Font.Medium
                color: card.colors.error
                wrapMode: Text.Wrap
            }
        }
    }

    ReleaseNotesSheet {
        id: sheet
        objectName: "releaseNotesSheet"
        colors: card.colors
        title: card.controller ? card.controller.texts.releaseNotes : ""
        closeText: card.controller ? card.controller.texts.close : ""
        notes: card.controller ? card.controller.releaseNotes : []
    }

    RestartQuestion {
        id: question
        objectName: "restartQuestion"
        colors: card.colors
        title: card.controller ? card.controller.texts.questionTitle : ""
        text: card.controller ? card.controller.texts.questionText : ""
        refuseText: card.controller ? card.controller.texts.questionRefuse : ""
        confirmText: card.controller ? card.controller.texts.questionConfirm : ""
        onAccepted: card.controller.restart()
    }
}
