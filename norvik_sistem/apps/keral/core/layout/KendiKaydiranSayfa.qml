import QtQuick

// A page with a scrolling view of its own. The area's frame gives such a page the frame's
// height and leaves the scrolling to it: two scrolling views in one would fight over
// every drag.
Item {
}
