#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariant>
#include <qqmlregistration.h>

namespace norvik {

class NorvikDialogSonucu;

// What an item inside a dialog of dialogGoster reaches as `NorvikDialog`:
// NorvikDialog.kapat(deger) closes the dialog that holds the item with that value
// (none when left out). Outside a dialog it does nothing.
// NorvikDialog.bariyerEtiketi is what screen readers say for the modal barrier that
// dismisses a dialog: the platform's standard "Close", in the language Qt's own
// translations give it (untranslated, Qt's English).
class NorvikDialogAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString bariyerEtiketi READ bariyerEtiketi CONSTANT FINAL)
public:
    explicit NorvikDialogAttached(QObject *attachee);

    [[nodiscard]] static QString bariyerEtiketi();

    Q_INVOKABLE void kapat(const QVariant &deger = {});

    // The pending result of the dialog that holds `item`, or null.
    [[nodiscard]] static NorvikDialogSonucu *sonucuOf(const QQuickItem *item);
};

class NorvikDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("NorvikDialog only offers the attached NorvikDialog.kapat()")
    QML_ATTACHED(norvik::NorvikDialogAttached)
public:
    static NorvikDialogAttached *qmlAttachedProperties(QObject *object) { return new NorvikDialogAttached(object); }
};

} // namespace norvik
