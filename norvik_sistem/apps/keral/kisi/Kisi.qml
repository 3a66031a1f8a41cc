import QtQuick
import Norvik.Sistem

// The person area: the content frame alone.
AlanCercevesi {
    objectName: "Kisi"
}
