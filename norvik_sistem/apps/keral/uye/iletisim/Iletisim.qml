import QtQuick
import Norvik.Sistem

PanoSablonu {
    objectName: "Iletisim"
    resim: "qrc:/assets/keral/iletisim.png"
    baslik: "İletişim"
    tekDurum: false
    enGenis: 760
}
