import QtQuick
import Norvik.Sistem

PanoSablonu {
    objectName: "Projeler"
    resim: "qrc:/assets/keral/projeler.png"
    baslik: "Proje Takip Sistemi"
    tekDurum: false
    enGenis: 1200
}
