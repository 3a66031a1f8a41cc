import QtQuick
import Norvik.Sistem

PanoSablonu {
    objectName: "Mesajlar"
    resim: "qrc:/assets/keral/mesajlar.png"
    baslik: "Mesajlar"
    tekDurum: true
    enGenis: 1200
}
