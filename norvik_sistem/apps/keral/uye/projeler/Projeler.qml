import QtQuick
import Norvik.Sistem

BosSayfa { sinifAdi: "Projeler" }
