import QtQuick
import Norvik.Sistem

PanoSablonu {
    objectName: "Arkadaslar"
    resim: "qrc:/assets/keral/arkadaslar.webp"
    baslik: "Arkadaşlar"
    tekDurum: true
    enGenis: 1200
}
