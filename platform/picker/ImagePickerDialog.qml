import QtQuick
import QtQuick.Dialogs

// Qt's standard file dialog for opening one image file. Where the platform has no
// native dialog of its own (no platform theme), Qt Quick Dialogs draws its own inside
// the parent window, above the window's content; keyboard and mouse work as in any
// dialog: the file list takes the arrow keys and Enter, the path field takes a typed
// path, Escape cancels. See image_picker.h for the module's API.
FileDialog {
    title: "Resim Seç"
    fileMode: FileDialog.OpenFile
    nameFilters: ["Resimler (*.png *.jpg *.jpeg *.webp *.gif *.PNG *.JPG *.JPEG *.WEBP *.GIF)"]
}
