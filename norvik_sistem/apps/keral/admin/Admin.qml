import QtQuick
import Norvik.Sistem

// The administrator area: the administrator side menu beside the content frame.
AlanCercevesi {
    objectName: "Admin"
    solMenu: Component {
        AdminSolMenu {
        }
    }
}
