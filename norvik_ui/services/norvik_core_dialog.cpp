#include <services/norvik_core_service.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace norvik {

NorvikDialogSonucu *NorvikCoreService::dialogAc(QQuickItem *context, QQmlComponent *icerik,
                                                const ZunoDialogAyarlari &ayarlar)
{
    // The dialog covers the window of the calling view (the root window when there is no view).
    QQuickWindow *window = context && context->window() ? context->window() : state()->navigatorWindow();
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine && icerik)
        engine = icerik->engine();
    if (!engine && window)
        engine = qmlEngine(window);

    QVariantList ek;
    for (const QPointer<QQmlComponent> &c : ayarlar.ekIcerikler)
        if (c)
            ek.append(QVariant::fromValue<QObject *>(c.data()));

    QObject *dialog = nullptr;
    auto *sonuc = new NorvikDialogSonucu;
    QJSEngine::setObjectOwnership(sonuc, QJSEngine::CppOwnership);
    if (window && engine) {
        QQmlComponent component(engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/ui/dialogs/NorvikDialogRotasi.qml")));
        dialog = component.createWithInitialProperties(
            {{QStringLiteral("sonuc"), QVariant::fromValue<QObject *>(sonuc)},
             {QStringLiteral("icerik"), QVariant::fromValue<QObject *>(icerik)},
             {QStringLiteral("ekIcerikler"), ek},
             {QStringLiteral("parent"), QVariant::fromValue<QObject *>(window->contentItem())}});
        if (!dialog)
            qWarning("dialogGoster: %s", qPrintable(component.errorString()));
    } else {
        qWarning("dialogGoster: no window to show the dialog in");
    }
    if (!dialog) {
        // Nothing to wait for: complete with none on the next turn, as a dialog would.
        QMetaObject::invokeMethod(
            sonuc,
            [sonuc] {
                sonuc->tamamla({});
                sonuc->deleteLater();
            },
            Qt::QueuedConnection);
        return sonuc;
    }
    // The result lives as long as the dialog; the dialog goes once it has closed.
    QJSEngine::setObjectOwnership(dialog, QJSEngine::CppOwnership);
    dialog->setParent(window);
    sonuc->setParent(dialog);
    QObject::connect(dialog, SIGNAL(closed()), dialog, SLOT(deleteLater()));
    QMetaObject::invokeMethod(dialog, "open");
    return sonuc;
}

NorvikDialogSonucu *NorvikCoreState::dialogGoster(QQuickItem *context, QQmlComponent *icerik, const QVariant &ayarlar)
{
    return NorvikCoreService::dialogAc(context, icerik, ZunoDialogAyarlari::fromVariant(ayarlar));
}

} // namespace norvik
