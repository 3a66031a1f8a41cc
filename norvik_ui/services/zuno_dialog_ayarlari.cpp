/*
 * Turns the loosely typed settings from QML into a list of components in their given order;
 * missing settings or a missing key give an empty list.
 */
#include <services/zuno_dialog_ayarlari.h>

#include <QJSValue>

namespace norvik {

ZunoDialogAyarlari ZunoDialogAyarlari::fromVariant(const QVariant &value)
{
    QVariant plain = value;
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    ZunoDialogAyarlari ayarlar;
    const QVariantList ek = plain.toMap().value(QStringLiteral("ekIcerikler")).toList();
    for (const QVariant &item : ek) {
        // An unfit entry is skipped, not fatal: [a, 5, b] yields a and b with one warning.
        if (auto *component = qvariant_cast<QQmlComponent *>(item))
            ayarlar.ekIcerikler.append(component);
        else
            qWarning("dialogGoster: ekIcerikler holds something other than a Component: %s", item.typeName());
    }
    return ayarlar;
}

} // namespace norvik
