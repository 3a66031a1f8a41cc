#include <ui/dialogs/norvik_dialog.h>

#include <services/norvik_dialog_sonucu.h>

#include <QCoreApplication>

namespace norvik {

NorvikDialogAttached::NorvikDialogAttached(QObject *attachee) : QObject(attachee) {}

void NorvikDialogAttached::kapat(const QVariant &deger)
{
    if (NorvikDialogSonucu *sonuc = sonucuOf(qobject_cast<QQuickItem *>(parent())))
        sonuc->kapat(deger);
}

QString NorvikDialogAttached::bariyerEtiketi()
{
    // The text and context under which Qt's platform theme names its standard Close
    // button, so that whichever translation of Qt is loaded names the barrier too.
    return QCoreApplication::translate("QPlatformTheme", "Close");
}

NorvikDialogSonucu *NorvikDialogAttached::sonucuOf(const QQuickItem *item)
{
    // The dialog's content holder carries its pending result; the content sits below it.
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (auto *sonuc = qvariant_cast<NorvikDialogSonucu *>(i->property("norvikDialogSonucu")))
            return sonuc;
    return nullptr;
}

} // namespace norvik
