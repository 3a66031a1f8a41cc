#include <picker/image_picker.h>

#include <QDir>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStandardPaths>
#include <QUrl>

Q_LOGGING_CATEGORY(lcNorvikPicker, "norvik.picker")

namespace norvik::picker {

namespace {

// The engine that built the window's content: the dialog's own items come from it.
QQmlEngine *engineOf(QQuickWindow *window)
{
    if (QQmlEngine *engine = qmlEngine(window))
        return engine;
    QQuickItem *content = window->contentItem();
    if (QQmlEngine *engine = qmlEngine(content))
        return engine;
    const auto children = content->childItems();
    for (QQuickItem *child : children)
        if (QQmlEngine *engine = qmlEngine(child))
            return engine;
    return nullptr;
}

// Hears how the dialog closed for one pick and answers once, then goes. The dialog's
// signals belong to Qt Quick Dialogs' private class: they are connected by name.
class Answer : public QObject
{
    Q_OBJECT
public:
    Answer(QObject *dialog, QObject *context, ImagePicker::Done done)
        : QObject(dialog), m_dialog(dialog), m_context(context), m_done(std::move(done))
    {
        connect(dialog, SIGNAL(accepted()), this, SLOT(accepted()));
        connect(dialog, SIGNAL(rejected()), this, SLOT(rejected()));
    }
    // A window that goes while its dialog is open answers "nothing".
    ~Answer() override { give(std::nullopt); }

public Q_SLOTS:
    void accepted()
    {
        const QUrl url = m_dialog->property("selectedFile").toUrl();
        give(url.isLocalFile() ? std::optional<QString>(url.toLocalFile()) : std::nullopt);
    }
    void rejected() { give(std::nullopt); }

private:
    void give(std::optional<QString> path)
    {
        if (!m_done)
            return;
        ImagePicker::Done done = std::exchange(m_done, nullptr);
        disconnect(m_dialog, nullptr, this, nullptr);
        deleteLater();
        if (m_context)
            done(std::move(path));
    }

    QObject *m_dialog;
    QPointer<QObject> m_context;
    ImagePicker::Done m_done;
};

// Where pictures are kept, rather than wherever the program happened to be started.
QUrl startFolder()
{
    for (const auto location : {QStandardPaths::PicturesLocation, QStandardPaths::HomeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QDir(folder).exists())
            return QUrl::fromLocalFile(folder);
    }
    return {};
}

// One dialog per window, made at the first pick and kept: Qt Quick Dialogs leaves the
// inner parts of a destroyed dialog behind in its window, and a kept dialog also opens
// again in the folder the person last picked from.
QObject *dialogOf(QQuickWindow *window)
{
    static const char *const kKey = "_norvikImagePicker";
    if (auto *dialog = window->property(kKey).value<QObject *>())
        return dialog;
    QQmlEngine *engine = engineOf(window);
    if (!engine) {
        qCWarning(lcNorvikPicker) << "no window with a QML engine to show the file dialog in";
        return nullptr;
    }
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Picker/ImagePickerDialog.qml")));
    QVariantMap properties{{QStringLiteral("parentWindow"), QVariant::fromValue<QWindow *>(window)}};
    if (const QUrl folder = startFolder(); !folder.isEmpty())
        properties.insert(QStringLiteral("currentFolder"), folder);
    QObject *dialog = component.createWithInitialProperties(properties);
    if (!dialog) {
        qCWarning(lcNorvikPicker) << "cannot make the file dialog:" << component.errorString();
        return nullptr;
    }
    dialog->setParent(window); // goes with the window
    QJSEngine::setObjectOwnership(dialog, QJSEngine::CppOwnership);
    window->setProperty(kKey, QVariant::fromValue<QObject *>(dialog));
    return dialog;
}

} // namespace

void ImagePicker::pick(QQuickWindow *window, QObject *context, Done done)
{
    QObject *dialog = window ? dialogOf(window) : nullptr;
    if (!window)
        qCWarning(lcNorvikPicker) << "no window to show the file dialog in";
    // Already open for another pick: this one gets nothing rather than taking it over.
    if (!dialog || dialog->property("visible").toBool()) {
        QPointer<QObject> guard(context);
        QMetaObject::invokeMethod(
            qApp,
            [guard, done = std::move(done)] {
                if (guard)
                    done(std::nullopt);
            },
            Qt::QueuedConnection);
        return;
    }
    new Answer(dialog, context, std::move(done));
    QMetaObject::invokeMethod(dialog, "open");
}

} // namespace norvik::picker

#include "image_picker.moc"
