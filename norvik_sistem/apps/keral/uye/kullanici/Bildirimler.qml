import QtQuick
import Norvik.Sistem

PanoSablonu {
    objectName: "Bildirimler"
    resim: "qrc:/assets/keral/bildirimler.png"
    baslik: "Bildirimler"
    tekDurum: true
    enGenis: 1200
}
