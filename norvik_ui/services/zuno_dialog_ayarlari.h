#pragma once

#include <QList>
#include <QPointer>
#include <QQmlComponent>
#include <QVariant>
#include <qqmlregistration.h>

namespace norvik {

// The settings of a dialog of dialogGoster: the views shown below its content, in order.
// Made with its defaults, the list is empty. In QML the settings are a plain object,
// { ekIcerikler: [component, ...] }, or nothing.
struct ZunoDialogAyarlari
{
    QList<QPointer<QQmlComponent>> ekIcerikler;

    // From what QML hands over: a plain object with "ekIcerikler" (components), or nothing.
    [[nodiscard]] static ZunoDialogAyarlari fromVariant(const QVariant &value);
};

} // namespace norvik
