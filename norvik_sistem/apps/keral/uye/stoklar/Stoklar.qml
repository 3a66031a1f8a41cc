import QtQuick
import Norvik.Sistem

BosAltDuzen { sinifAdi: "Stoklar" }
