import QtQuick
import Norvik.Sistem

// The stock list: the dashboard header with its one fixed line and no details button,
// then the list's heading. It lists nothing yet and reacts to nothing.
PanoSablonu {
    objectName: "StoklarListe"
    resim: "qrc:/assets/keral/stok-liste.png"
    baslik: "Stok Listesi"
    durumlar: ["🔴 5 Adet Azalan Stoğuuz Mevcuttur"]
    ayrintiButonu: false
    bolumBasligi: "Stok Listesi"
    oneriKarti: false
    enGenis: 760
}
