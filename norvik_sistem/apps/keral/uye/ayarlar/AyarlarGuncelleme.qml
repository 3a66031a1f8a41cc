import QtQuick
import Norvik.Ui
import Norvik.Sistem
import Norvik.Updater

// The update page. Its controller runs its own check of the update-info address as soon
// as the page starts; the check button runs the page's check of the same address with
// "/" appended. While that check has found no offer the button shows; once it has, the
// update card takes the button's place for good (leaving the page starts over).
// A copy that does not update itself (installed by the system's package manager, or
// run from a folder our install did not make) fetches nothing: the page says so in
// place of the button.
AyarlarSayfasi {
    id: sayfa
    objectName: "AyarlarGuncelleme"
    resim: "qrc:/assets/keral/guncelleme.png"
    baslik: "Güncelleme"
    baslikAltiBosluk: 20

    property url guncellemeAdresi: GuncellemeAdresi.bilgi
    property bool _updateAvailable: false

    readonly property UpdateController _updaterController: UpdateController {
        address: sayfa.guncellemeAdresi
        texts.cardTitle: "Güncelleme Mevcut"
        texts.versionLine: "{} {} Mevcut"
        texts.explanation: "Yeni Versiyon İndirilmeye Hazır, İndirme Tuşuna Basarak İndirebilirsiniz."
        texts.download: "İndir"
        texts.skip: "Bu Versiyonu Atla"
        texts.restart: "Yeniden Başlat"
        texts.questionTitle: "Eminmisiniz?"
        texts.questionText: "Yeniden Başlatılacaktır. Yeniden baslatmak istediginizden emin misiniz?"
        texts.questionRefuse: "Şimdi Değil"
        texts.questionConfirm: "Başlat"
        texts.releaseNotes: "Release notes"
        texts.close: "Close"
        texts.failureUnwritable: "İndirilemedi: {} klasörüne yazma izniniz yok."
        texts.failureNoSpace: "İndirilemedi: diskte yeterli boş yer yok."
        texts.failureNetwork: "İndirme yarıda kaldı. Yeniden İndir'e basınca kaldığı yerden sürer."
        texts.failureRefused: "İndirme başarısız oldu: güncelleme uygulama klasörünün dışına yazmak istiyor."
        texts.failureVerification: "İndirme başarısız oldu: indirilen dosyalar doğrulanamadı."
        texts.failureNotUpdatable: "Bu kopya kendini güncelleyemez."
        texts.failureBusy: "Güncelleme, programın açık olan başka bir kopyasında sürüyor."
        texts.failureUnresolved: "Yarım kalan önceki kurulum tamamlanamadı ve geri alınamadı; o çözülene kadar yeni kurulum yapılamaz."
        texts.refusalMissing: "Güncelleme reddedildi: sunucu imzalı sürüm bildirimini (release.json, release.json.sig) vermiyor."
        texts.refusalTooLarge: "Güncelleme reddedildi: sürüm bildirimi izin verilenden büyük."
        texts.refusalMalformed: "Güncelleme reddedildi: sürüm bildirimi okunamadı."
        texts.refusalSignature: "Güncelleme reddedildi: sürüm bildiriminin imzası bu programın anahtarıyla doğrulanamadı."
        texts.refusalOtherVersion: "Güncelleme reddedildi: imzalı sürüm numarası sunulan sürümle aynı değil."
        texts.refusalOtherPlatform: "Güncelleme reddedildi: imzalı sürüm başka bir platform için."
        texts.refusalExpired: "Güncelleme reddedildi: sürüm bildiriminin süresi dolmuş."
        texts.refusalOtherHashes: "Güncelleme reddedildi: dosya listesi (hashes.json) imzalı bildirimle uyuşmuyor."
    }

    UpdateCheck {
        id: kontrol
        onChecked: updateFound => {
            sayfa._updateAvailable = updateFound;
        }
        onFailed: error => {
            console.log("Güncelleme kontrolü sırasında bir hata oluştu: " + error);
        }
    }

    // Who updates this copy, when it is not the updater.
    Text {
        objectName: "kurulumSatiri"
        visible: sayfa._updaterController.installKind !== UpdateController.SelfUpdate
        width: parent.width
        height: visible ? implicitHeight : 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: NorvikThemes.current.base.textColor
        text: sayfa._updaterController.installKind === UpdateController.Package ? "Bu kopyayı sistemin paket yöneticisi günceller." : "Bu kopya kendini güncelleyemez: güncelleyicinin kurduğu bir klasörde çalışmıyor."
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Item {
        objectName: "kontrolSatiri"
        visible: !sayfa._updateAvailable && sayfa._updaterController.installKind === UpdateController.SelfUpdate
        width: parent.width
        height: visible ? kontrolButonu.height : 0

        NorvikButton {
            id: kontrolButonu
            objectName: "kontrolButonu"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: NorvikThemes.buttonTheme({
                    "textColor": "white",
                    "backgroundColor": NorvikPalette.green500,
                    "fontSize": 12,
                    "fontWeight": 600
                })
            text: "💡 Güncellemeleri Kontrol Et"
            // Stays enabled while a check runs: each press starts a new one.
            onPressed: kontrol.check(String(sayfa.guncellemeAdresi) + "/")
        }
    }

    // Another running copy holds the update lock: this one waits for it.
    Text {
        objectName: "baskaKopyaSatiri"
        visible: sayfa._updaterController.busyElsewhere && !sayfa._updateAvailable
        width: parent.width
        height: visible ? implicitHeight : 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: NorvikThemes.current.base.textColor
        text: sayfa._updaterController.texts.failureBusy
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A build without an update key says what that means.
    Text {
        objectName: "imzasizGuncelleme"
        visible: !sayfa._updaterController.signaturesChecked
        width: parent.width
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: "Bu sürüm güncellemelerin imzasını denetlemiyor: güncellemelere sunucunun sözüyle güvenilir."
        color: NorvikThemes.current.base.textColor
        font.pixelSize: 12
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    // The card in a scheme derived from blue, with the current theme's text, primary
    // and surface colours; the sheet and the question on the theme's bottom-sheet colour,
    // made opaque so that the card does not show through them.
    UpdateCard {
        objectName: "guncellemeKarti"
        visible: (sayfa._updateAvailable || refused) && shown
        width: parent.width
        controller: sayfa._updaterController
        colors: {
            const base = NorvikThemes.current.base;
            const yazi = base.textColor;
            const sayfa = base.bottomSheetBackgroundColor;
            return UpdateColors.scheme(NorvikThemes.isDark, {
                    "onSurface": yazi,
                    "onSurfaceVariant": Qt.rgba(yazi.r, yazi.g, yazi.b, 0.7),
                    "primary": base.primaryColor,
                    "surfaceContainerLowest": base.cardColor,
                    "surfaceContainerLow": Qt.rgba(sayfa.r, sayfa.g, sayfa.b, 1),
                    "surfaceContainerHighest": base.scaffoldBackgroundColor
                });
        }
    }
}
