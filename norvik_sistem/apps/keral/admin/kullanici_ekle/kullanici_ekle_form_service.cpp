/*
 * Builds the request body as text arrives and sends it with an optional picture. degistir() edits
 * the JSON that degerler() reads back for the boxes, while the picker's result goes through
 * setSecilenResim(). gonder() starts the coroutine gonderimi(), which attaches the picture under a
 * fresh identifier and hands a copy of the body to the user service's request. A picture needs a
 * logged-in user with an "_id"; a form without a picture does not.
 */
#include <apps/keral/admin/kullanici_ekle/kullanici_ekle_form_service.h>

#include <apps/keral/core/services/keral_service.h>
#include <apps/keral/core/services/kullanici_service.h>
#include <core/coro/start_detached.h>
#include <device/object_id.h>
#include <picker/image_picker.h>
#include <services/norvik_core_service.h>

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcKullaniciEkle, "norvik.kullanici_ekle")

namespace norvik::sistem {

KullaniciEkleFormService::KullaniciEkleFormService(QObject *parent) : QObject(parent) {}

QString KullaniciEkleFormService::secilenResimAdresi() const
{
    return m_secilenResim.isEmpty() ? QString() : QUrl::fromLocalFile(m_secilenResim).toString();
}

QVariantMap KullaniciEkleFormService::degerler() const
{
    QVariantMap out;
    // Lists are left out: with the starting values "isim" comes out as "" and "uygulamalar" does
    // not appear.
    for (auto it = m_formVerisi.begin(); it != m_formVerisi.end(); ++it)
        if (it->is_string() || it->is_null())
            out.insert(QString::fromStdString(it.key()),
                       it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString());
    return out;
}

void KullaniciEkleFormService::degistir(const QString &anahtar, const QString &metin)
{
    // Indexing adds a null entry for an unknown key. Null differs from empty text here, so a first
    // "" is stored and signalled, while repeating the same text ends early without a signal.
    Json &deger = m_formVerisi[anahtar.toStdString()];
    const std::string yeni = metin.toStdString();
    if (deger.is_string() && deger.get_ref<const std::string &>() == yeni)
        return;
    deger = yeni;
    Q_EMIT degerlerChanged();
}

void KullaniciEkleFormService::profilResmiSec()
{
    // A cancelled pick arrives as no value and becomes the empty path, which also drops a picture
    // picked earlier.
    picker::ImagePicker::pick(NorvikCoreService::state()->navigatorWindow(), this,
                              [this](std::optional<QString> yol) { setSecilenResim(yol.value_or(QString())); });
}

void KullaniciEkleFormService::profilResmiSil()
{
    setSecilenResim({});
}

void KullaniciEkleFormService::setSecilenResim(const QString &yol)
{
    if (m_secilenResim == yol)
        return;
    m_secilenResim = yol;
    Q_EMIT secilenResimChanged();
}

void KullaniciEkleFormService::gonder()
{
    // Runs on by itself; it ends once the request is handed to the queue.
    startDetached(gonderimi());
}

QCoro::Task<> KullaniciEkleFormService::gonderimi()
{
    KullaniciService *kullanicilar = KeralService::instance()->kullaniciService();
    request_manager::NorvikRequestEngine *istek = kullanicilar->ekleIstek();
    // Tested before anything changes, so a refused send leaves the stored values alone.
    if (!istek || istek->busy())
        co_return;

    NorvikFormData form;
    // An earlier send may have left its picture identifier here; without this reset a form whose
    // picture was removed would still name it.
    m_formVerisi["profilResmi"] = nullptr;
    if (!m_secilenResim.isEmpty()) {
        const Json &aktif = KeralService::instance()->aktifKullanici();
        // A record that is not an object gives end() too, so both cases meet in the one test
        // below.
        const auto id = aktif.is_object() ? aktif.find("_id") : aktif.end();
        if (id == aktif.end() || id->is_null()) {
            // Nobody to name as the uploader: nothing is sent.
            qCWarning(lcKullaniciEkle) << "the user was not sent: nobody is logged in to upload the picture";
            co_return;
        }
        // A file that went away or became unreadable since it was picked is not sent as
        // an empty picture. The part's field is named once the identifier is made.
        QString neden;
        std::optional<NorvikFilePart> parca = NorvikFilePart::fromFile(m_secilenResim, {}, {}, &neden);
        if (!parca) {
            qCWarning(lcKullaniciEkle) << "the user was not sent: the picture" << m_secilenResim
                                       << "cannot be read:" << neden;
            co_return;
        }
        QString cihaz;
        try {
            cihaz = co_await NorvikCoreService::getDeviceID();
        } catch (const std::exception &) {
            cihaz.clear(); // no identifier: the empty text
        }
        // One identifier ties the two halves together: it names the file part and stands in the
        // body's "profilResmi".
        const QString resimKimlik = device::newObjectId();
        parca->field = resimKimlik;
        parca->headers = {
            {"realpath", QFileInfo(m_secilenResim).absoluteFilePath().toUtf8()},
            {"mime", QByteArray()},
            {"kullanici",
             (id->is_string() ? QString::fromStdString(id->get<std::string>()) : QString::fromStdString(id->dump()))
                 .toUtf8()},
            {"cihazid", cihaz.toUtf8()},
        };
        form.files.append(std::move(*parca));
        m_formVerisi["profilResmi"] = resimKimlik.toStdString();
    }
    // Copied after the wait above, so the body holds the new identifier and any edits made
    // meanwhile.
    form.reqBody = m_formVerisi;
    istek->data = std::move(form);
    istek->startWithQueue();
}

} // namespace norvik::sistem
