#pragma once
// Norvik.Picker: the image picker. It is Qt's standard file dialog (Qt Quick Dialogs)
// for opening one image file (PNG, JPEG, WebP or GIF).
//
// C++:  ImagePicker::pick(window, context, done) opens the dialog over `window`; once it
//       closes, done() gets the chosen file's local path, or nothing when the person
//       cancelled (or the dialog could not be opened). done() always runs later, never
//       inside pick(), and never once `context` is gone. The dialog deletes itself.
// QML:  import Norvik.Picker; ImagePickerDialog { onAccepted: use(selectedFile) } is the
//       same dialog, a FileDialog with the image filter.
//
// pick() keeps one dialog per window: it opens first in the Pictures folder (else the
// home folder), later where the last pick was made. Where the platform offers no native
// file dialog (no platform theme, as on a bare X display), Qt Quick Dialogs draws its own
// inside the window, over the window's content: the file list takes the arrow keys and
// Enter (a folder opens, a file is picked), a click selects a file and "Open" picks it,
// Ctrl+L shows a location field where a typed path and Enter pick that file (Qt's
// shortcuts need the window to be the focus window), Escape cancels. A pick asked for
// while the dialog is open for another gets nothing.

#include <QObject>
#include <QQuickWindow>
#include <QString>

#include <functional>
#include <optional>

namespace norvik::picker {

class ImagePicker
{
public:
    ImagePicker() = delete;

    using Done = std::function<void(std::optional<QString> path)>;
    static void pick(QQuickWindow *window, QObject *context, Done done);
};

} // namespace norvik::picker
