import QtQuick
import Norvik.Sistem

PanoSablonu {
    objectName: "StoklarAnaSayfa"
    resim: "qrc:/assets/keral/stoklar.png"
    baslik: "Stoklar"
    enGenis: 760
}
