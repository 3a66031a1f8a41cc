#pragma once

namespace norvik {

// Gives every Qt Quick item with an accessible interface an AccessibleItem, which adds the
// busy and disabled states to Qt Quick's own interface.
class AccessibleItemFactory
{
public:
    // Puts the factory ahead of Qt Quick's. It must run before any item's interface is
    // asked for, since an item's interface is made once and kept. Later calls do nothing.
    static void install();
};

} // namespace norvik
