import QtQuick
import Norvik.Sistem

BosAltDuzen { sinifAdi: "Ayarlar" }
