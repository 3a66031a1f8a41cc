import QtQuick
import Norvik.Ui

// The kit's samples: two buttons that react to the pointer and do nothing else.
NorvikScaffold {
    objectName: "NorvikUiOrnekler"

    Column {
        Row {
            NorvikButton {
                objectName: "Ornek1"
                text: "ZunoButton.1"
                theme: NorvikThemes.buttonTheme({
                        "backgroundColor": "#FFC107"
                    })   // amber 500
                onPressed: {
                }
            }
            NorvikButton {
                objectName: "Ornek2"
                text: "ZunoButton.1"
                theme: NorvikThemes.buttonTheme({
                        "backgroundColor": "transparent",
                        "borderColor": "#FFD740"
                    }) // amber accent 200
                onPressed: {
                }
            }
        }
    }
}
