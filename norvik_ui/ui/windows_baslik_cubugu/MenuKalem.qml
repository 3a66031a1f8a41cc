import QtQml
import Norvik.Ui

// One entry of the horizontal menu: a route to open, or, when it has sub-entries, a
// popup of those entries.
QtObject {
    property string label
    property string route
    property list<MenuKalem> subItems
}
