import QtQuick
import Norvik.Sistem

// The member home: the kit's logo, turning and swinging in size while shown.
PanoSablonu {
    objectName: "AnaSayfa"
    anaSayfaBicimi: true
    resim: "qrc:/packages/norvik_ui/assets/core/icons/logo.png"
    baslik: "Sizin için çalışıyoruz"
    enGenis: 760
}
