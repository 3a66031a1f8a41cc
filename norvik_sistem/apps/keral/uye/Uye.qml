import QtQuick
import Norvik.Sistem

// The member area: the member side menu beside the content frame.
AlanCercevesi {
    objectName: "Uye"
    solMenu: Component {
        SolMenu {
        }
    }
}
