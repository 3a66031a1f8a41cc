import QtQuick
import Norvik.Sistem
import Norvik.Ui

// One user's card: the profile picture, the name centred under it, and a row holding
// the crown for a super administrator (empty for anybody else). A delegate of the
// user model (roles isimSatiri, profilResmi, superYonetici).
NorvikCard {
    id: kart

    required property int index
    required property string isimSatiri
    required property string profilResmi
    required property bool superYonetici
    // Shared by every card, made once by the grid.
    property norvikCardTheme kartTemasi
    property norvikOvalResimTheme resimTemasi
    property norvikButtonTheme isimTemasi

    objectName: "KullaniciKarti:" + index
    theme: kartTemasi
    Accessible.role: Accessible.Grouping
    Accessible.name: isimSatiri

    NorvikOvalResim {
        objectName: "resim"
        imageUrl: kart.profilResmi
        theme: kart.resimTemasi
    }
    Item {
        width: parent ? parent.width : 150
        height: isim.height
        clip: true
        NorvikButton {
            id: isim
            objectName: "isim"
            anchors.horizontalCenter: parent.horizontalCenter
            text: kart.isimSatiri
            theme: kart.isimTemasi
        }
    }
    Item {
        objectName: "tacSatiri"
        width: parent ? parent.width : 150
        height: 36
        clip: true
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: kart.superYonetici
            sourceComponent: RotaButonu {
                text: "👑"
                erisimAdi: "Arkadaşlar"
                onek: "/keral/uye/kullanici/arkadaslar"
                hedef: "/keral/uye/kullanici/arkadaslar"
                icBosluk: 3
            }
        }
    }
}
