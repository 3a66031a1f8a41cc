import QtQuick
import Norvik.Sistem

PanoSablonu {
    objectName: "PDKS"
    resim: "qrc:/assets/keral/pdks.png"
    baslik: "Personel Takip Sistemi"
    tekDurum: false
    enGenis: 1200
}
