#pragma once

#include <QtQuick/private/qaccessiblequickitem_p.h>

namespace norvik {

// The accessible interface of every Qt Quick item that has one: Qt Quick's own, plus the
// states it leaves out in Qt 6.4. A disabled item (its own `enabled` or a parent's) is
// announced disabled, and an item with `AccessibleState.busy` set is announced busy.
// AccessibleItemFactory makes it for every item.
class AccessibleItem : public QAccessibleQuickItem
{
public:
    explicit AccessibleItem(QQuickItem *item);

    QAccessible::State state() const override;
};

} // namespace norvik
